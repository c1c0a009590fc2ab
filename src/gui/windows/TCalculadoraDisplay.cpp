#include "gui/windows/TCalculadoraDisplay.h"

#include <QPainter>

namespace {
constexpr int MenorFonte = 8;
}

TCalculadoraDisplay::TCalculadoraDisplay(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xA8, 0xBA, 0x7C));
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);
    QFont fonte;
    fonte.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    fonte.setPixelSize(21);
    setFont(fonte);
}

void TCalculadoraDisplay::setText(const QString& texto)
{
    if (texto == m_texto)
        return;
    m_texto = texto;
    // Painted, not a label: a screen reader reads the number here.
    setAccessibleDescription(texto);
    update();
}

QRect TCalculadoraDisplay::areaTexto() const
{
    return contentsRect().adjusted(3, 0, -4, 0);
}

int TCalculadoraDisplay::tamanhoFonteMostrado() const
{
    QFont fonte = font();
    const int largura = areaTexto().width();
    while (fonte.pixelSize() > MenorFonte && QFontMetrics(fonte).horizontalAdvance(m_texto) > largura)
        fonte.setPixelSize(fonte.pixelSize() - 1);
    return fonte.pixelSize();
}

void TCalculadoraDisplay::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    QFont fonte = font();
    fonte.setPixelSize(tamanhoFonteMostrado());
    painter.setFont(fonte);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(areaTexto(), Qt::AlignRight | Qt::AlignVCenter, m_texto);
}
