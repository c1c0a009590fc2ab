#include "slip/SlipPictures.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

// Resources of a static library are registered by hand.
static void registrarFiguras()
{
    static const bool registrado = [] {
        Q_INIT_RESOURCE(slip);
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

// Grid lines in mm from the frame's top-left corner. The rows line up with
// the captions and value boxes of the layout: each value box sits inside its
// row, each caption just below a rule.
constexpr qreal kEsquerda = 3.969;
constexpr qreal kDireita = 187.879;
constexpr qreal kTopo = 3.717;
constexpr qreal kBase = 80.067;
constexpr qreal kDivisaoColunas = 116.079;
constexpr qreal kDivisaoValores = 154.079;
constexpr qreal kDivisaoVencimento = 47.079;
// Rules across both columns: below the header (and field 5), below field 1
// (and 8), below field 2 (and 9).
constexpr qreal kLinhasInteiras[] = { 27.167, 50.867, 59.367 };
// Rules of the right column only: below fields 3, 4, 6, 7 and 10.
constexpr qreal kLinhasDireita[] = { 11.617, 19.517, 35.067, 42.967, 70.367 };
constexpr QRectF kEmblema(6.47, 5.44, 20.0, 20.0);

constexpr qreal kTracoBorda = 0.30;
constexpr qreal kTracoInterno = 0.20;

} // namespace

QList<QLineF> SlipPictures::linhasGrade()
{
    QList<QLineF> linhas;
    for (const qreal y : kLinhasInteiras)
        linhas.append(QLineF(kEsquerda, y, kDireita, y));
    for (const qreal y : kLinhasDireita)
        linhas.append(QLineF(kDivisaoColunas, y, kDireita, y));
    linhas.append(QLineF(kDivisaoColunas, kTopo, kDivisaoColunas, kBase));
    linhas.append(QLineF(kDivisaoValores, kTopo, kDivisaoValores, kBase));
    linhas.append(QLineF(kDivisaoVencimento, kLinhasInteiras[1], kDivisaoVencimento, kLinhasInteiras[2]));
    return linhas;
}

QRectF SlipPictures::bordaGrade()
{
    return QRectF(QPointF(kEsquerda, kTopo), QPointF(kDireita, kBase));
}

void SlipPictures::desenharGrade(QPainter& painter, const QRectF& moldura)
{
    painter.save();
    painter.translate(moldura.topLeft());
    painter.scale(moldura.width() / kLarguraGrade, moldura.height() / kAlturaGrade);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, kTracoInterno, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const QLineF& linha : linhasGrade())
        painter.drawLine(linha);
    painter.setPen(QPen(Qt::black, kTracoBorda, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(bordaGrade());
    desenharEmblema(painter, kEmblema);
    painter.restore();
}

void SlipPictures::desenharEmblema(QPainter& painter, const QRectF& caixa)
{
    registrarFiguras();
    QSvgRenderer svg(QStringLiteral(":/slip/pictures/emblema.svg"));
    svg.render(&painter, caixa);
}

void SlipPictures::desenharMarcaVia(QPainter& painter, const QRectF& caixa, const QString& texto, QFont fonte)
{
    if (texto.isEmpty() || caixa.isEmpty())
        return;
    // Size the font by its line height against the box's width, then shrink
    // it if the text runs longer than the box.
    fonte.setPixelSize(1000);
    QFontMetricsF medida(fonte);
    qreal escala = caixa.width() * 0.95 / medida.height();
    escala = std::min(escala, caixa.height() / (medida.horizontalAdvance(texto) * 1.02));
    fonte.setPixelSize(std::max(1, int(1000 * escala)));
    medida = QFontMetricsF(fonte);

    const qreal comprimento = medida.horizontalAdvance(texto);
    painter.save();
    painter.setFont(fonte);
    painter.setPen(Qt::black);
    painter.translate(caixa.left(), caixa.bottom());
    painter.rotate(-90);
    // Now x runs up the box and y across it, left to right.
    const qreal x = (caixa.height() - comprimento) / 2;
    const qreal y = (caixa.width() - medida.height()) / 2 + medida.ascent();
    painter.drawText(QPointF(x, y), texto);
    painter.restore();
}
