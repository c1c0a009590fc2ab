#include "slip/SlipRenderer.h"

#include "slip/Barcode.h"
#include "slip/MedidasBarras.h"
#include "slip/SlipPictures.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr qreal kMmPorPonto = 25.4 / 72.0;
// One pixel of the screen the form was designed on: the block frames' pen.
constexpr qreal kPixelTela = 25.4 / 96.0;
constexpr qreal kTracoCorte = 0.75 * kMmPorPonto;
constexpr qreal kRaioMoldura = 1.0;
// Text that does not fit its box is set smaller, down to this share of its
// size, rather than cut.
constexpr qreal kMenorEscalaTexto = 0.6;

qreal u(qreal mm)
{
    return mm * SlipRenderer::kUnidadesPorMm;
}

QFont escalada(QFont fonte, qreal escala)
{
    fonte.setPixelSize(std::max(1, qRound(fonte.pixelSize() * escala)));
    return fonte;
}

void desenharRotulo(QPainter& painter, const ElementoLayout& e, const QString& texto)
{
    QRectF caixa = SlipRenderer::caixa(e);
    QFont fonte = SlipRenderer::fonte(e.fonte);
    qreal largura = QFontMetricsF(fonte).horizontalAdvance(texto);
    if (e.tamanhoAutomatico) {
        caixa.setWidth(largura);
    } else {
        // A fixed box keeps its size: a text too wide for it is set smaller.
        while (largura > caixa.width() && fonte.pixelSize() > 1) {
            fonte = escalada(fonte, std::min(caixa.width() / largura, 0.99));
            largura = QFontMetricsF(fonte).horizontalAdvance(texto);
        }
    }
    if (e.opaco)
        painter.fillRect(caixa, Qt::white);
    if (texto.isEmpty())
        return;
    const qreal x = e.alinhadoDireita ? caixa.right() - largura : caixa.left();
    painter.setFont(fonte);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, caixa.top() + QFontMetricsF(fonte).ascent()), texto);
}

struct Paragrafo
{
    QString texto;
    QList<QTextLayout::FormatRange> formatos;
};

// Paragraphs laid out one under the other within a width.
class Bloco
{
public:
    Bloco(const QList<Paragrafo>& paragrafos, const QFont& fonte, qreal largura, QTextOption::WrapMode quebra)
    {
        QTextOption opcao;
        opcao.setWrapMode(quebra);
        for (const Paragrafo& p : paragrafos) {
            auto layout = std::make_unique<QTextLayout>(p.texto, fonte);
            layout->setTextOption(opcao);
            layout->setFormats(p.formatos);
            layout->beginLayout();
            for (QTextLine linha = layout->createLine(); linha.isValid(); linha = layout->createLine()) {
                linha.setLineWidth(largura);
                linha.setPosition(QPointF(0, m_altura));
                m_altura += linha.height();
            }
            layout->endLayout();
            m_layouts.push_back(std::move(layout));
        }
    }

    qreal altura() const { return m_altura; }

    // Only lines that fit the box whole are drawn.
    void desenhar(QPainter& painter, const QRectF& caixa) const
    {
        painter.setPen(Qt::black);
        for (const auto& layout : m_layouts) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine linha = layout->lineAt(i);
                if (linha.y() + linha.height() > caixa.height() + 1)
                    return;
                linha.draw(&painter, caixa.topLeft());
            }
        }
    }

private:
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    qreal m_altura = 0;
};

QList<QTextLayout::FormatRange> escalados(QList<QTextLayout::FormatRange> formatos, qreal escala)
{
    for (QTextLayout::FormatRange& f : formatos)
        f.format.setFont(escalada(f.format.font(), escala));
    return formatos;
}

// Sets the paragraphs in the box, smaller when they need more lines than fit.
void desenharTexto(QPainter& painter, const QRectF& caixa, QList<Paragrafo> paragrafos, const QFont& fonte,
    QTextOption::WrapMode quebra)
{
    qreal escala = 1.0;
    for (;;) {
        QList<Paragrafo> ajustados = paragrafos;
        for (Paragrafo& p : ajustados)
            p.formatos = escalados(p.formatos, escala);
        const Bloco bloco(ajustados, escalada(fonte, escala), caixa.width(), quebra);
        if (bloco.altura() <= caixa.height() || escala <= kMenorEscalaTexto) {
            bloco.desenhar(painter, caixa);
            return;
        }
        escala -= 0.05;
    }
}

void desenharMemo(QPainter& painter, const ElementoLayout& e, const QString& texto)
{
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A closing line break ends the last line; it does not open another.
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.size() == 1 && linhas.first().isEmpty())
        return;
    QList<Paragrafo> paragrafos;
    for (const QString& linha : linhas)
        paragrafos.append({ linha, {} });
    desenharTexto(
        painter, SlipRenderer::caixa(e), paragrafos, SlipRenderer::fonte(e.fonte), QTextOption::WrapAnywhere);
}

void desenharAviso(QPainter& painter, const ElementoLayout& e)
{
    const QString destaque = SlipLayout::avisoDestaque();
    QTextCharFormat negrito;
    negrito.setFont(SlipRenderer::fonte(SlipLayout::kFonteAvisoDestaque));
    const Paragrafo aviso { destaque + QLatin1Char(' ') + SlipLayout::avisoTexto(),
        { { 0, int(destaque.size()), negrito } } };
    desenharTexto(painter, SlipRenderer::caixa(e), { aviso },
        SlipRenderer::fonte(SlipLayout::kFonteAvisoTexto), QTextOption::WordWrap);
}

// Vector bars, scaled into the box with their proportions kept, at its top
// left; on the dot grid of a printer whose resolution is known, in the
// widths of a file for one nobody can ask.
void desenharBarras(QPainter& painter, const QRectF& caixa, const QVector<int>& barras, int pontosImpressora)
{
    const int total = std::accumulate(barras.begin(), barras.end(), 0);
    if (total <= 0)
        return;
    const qreal escala = std::min(caixa.width() / total, caixa.height() / kAlturaCodigoBarras);
    const qreal altura = kAlturaCodigoBarras * escala;
    const int largos = int(std::count(barras.begin(), barras.end(), kModuloLargo));
    const MedidasBarras nominais { kModuloEstreito * escala / SlipRenderer::kUnidadesPorMm,
        kModuloLargo * escala / SlipRenderer::kUnidadesPorMm, 0, 0 };
    const MedidasBarras medidas = MedidasParaImpressora(nominais, int(barras.size()) - largos, largos,
        caixa.width() / SlipRenderer::kUnidadesPorMm, pontosImpressora);
    const bool naGrade = medidas.ponto > 0;
    qreal x = caixa.left();
    if (naGrade)
        x = std::round(x / u(medidas.ponto)) * u(medidas.ponto);
    const qreal reducao = u(medidas.reducao);
    for (int i = 0; i < barras.size(); ++i) {
        const qreal largura = u(barras.at(i) == kModuloLargo ? medidas.larga : medidas.estreita);
        if (i % 2 == 0)
            painter.fillRect(QRectF(x + reducao / 2, caixa.top(), largura - reducao, altura), Qt::black);
        x += largura;
    }
}

void desenharMoldura(QPainter& painter, const QRectF& caixa, const QColor& cor)
{
    const qreal traco = u(kPixelTela);
    painter.setPen(QPen(cor, traco));
    painter.setBrush(Qt::white);
    const qreal meio = traco / 2;
    painter.drawRoundedRect(caixa.adjusted(meio, meio, -meio, -meio), u(kRaioMoldura), u(kRaioMoldura));
    painter.setBrush(Qt::NoBrush);
}

void desenharCorte(QPainter& painter, const QRectF& caixa)
{
    const qreal traco = u(kTracoCorte);
    painter.setPen(QPen(Qt::black, traco, Qt::DotLine, Qt::FlatCap));
    const qreal y = caixa.top() + traco / 2;
    painter.drawLine(QLineF(caixa.left(), y, caixa.right(), y));
}

void desenharElemento(
    QPainter& painter, const ElementoLayout& e, const SlipReport& relatorio, int pontosImpressora)
{
    const QString texto = e.preenchido() ? relatorio.texto(e.nome) : e.texto;
    switch (e.tipo) {
    case TipoElemento::Rotulo:
        desenharRotulo(painter, e, texto);
        break;
    case TipoElemento::Memo:
        desenharMemo(painter, e, texto);
        break;
    case TipoElemento::TextoRico:
        desenharAviso(painter, e);
        break;
    case TipoElemento::Moldura:
        desenharMoldura(painter, SlipRenderer::caixa(e), relatorio.corMolduras());
        break;
    case TipoElemento::Linha:
        desenharCorte(painter, SlipRenderer::caixa(e));
        break;
    case TipoElemento::Figura:
        switch (e.figura) {
        case Figura::GradeGuia:
            SlipPictures::desenharGrade(painter, SlipRenderer::caixa(e));
            break;
        case Figura::MarcaVia:
            SlipPictures::desenharMarcaVia(
                painter, SlipRenderer::caixa(e), e.texto, SlipRenderer::fonte({ Familia::Arial, 7, false }));
            break;
        case Figura::CodigoBarras:
            desenharBarras(painter, SlipRenderer::caixa(e), relatorio.barras(), pontosImpressora);
            break;
        case Figura::Nenhuma:
            break;
        }
        break;
    }
}

} // namespace

QPageLayout SlipRenderer::layoutPagina()
{
    const qreal m = SlipLayout::kMargem;
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

QFont SlipRenderer::fonte(const FonteLayout& fonte)
{
    QFont f;
    switch (fonte.familia) {
    case Familia::Arial:
        // Same metrics as Arial.
        f.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
        break;
    case Familia::Verdana:
        f.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana") });
        break;
    case Familia::Wingdings:
        // The form's symbol font only serves the scissors, which DejaVu Sans
        // carries as a character of its own.
        f.setFamilies({ QStringLiteral("DejaVu Sans") });
        break;
    }
    f.setPixelSize(qRound(fonte.pontos * kMmPorPonto * kUnidadesPorMm));
    f.setBold(fonte.negrito);
    // Hinting would fit glyphs to a screen's pixels, not to the paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QRectF SlipRenderer::caixa(const ElementoLayout& elemento)
{
    const QRectF& mm = elemento.mm;
    return QRectF(
        u(mm.left() + SlipLayout::kMargem), u(mm.top() + SlipLayout::kMargem), u(mm.width()), u(mm.height()));
}

void SlipRenderer::desenhar(
    QPainter& painter, const SlipReport& relatorio, qreal dpiX, qreal dpiY, int pontosImpressora)
{
    const QVector<ElementoLayout>& elementos = SlipLayout::elementos();
    std::vector<int> ordem(size_t(elementos.size()));
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
        [&](int a, int b) { return elementos.at(a).camada < elementos.at(b).camada; });

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.scale(dpiX / 25.4 / kUnidadesPorMm, dpiY / 25.4 / kUnidadesPorMm);
    for (const int i : ordem)
        desenharElemento(painter, elementos.at(i), relatorio, pontosImpressora);
    painter.restore();
}

void SlipRenderer::desenhar(
    QPainter& painter, const SlipReport& relatorio, QPagedPaintDevice& device, int pontosImpressora)
{
    const int dpi = device.logicalDpiX();
    painter.save();
    painter.translate(-device.pageLayout().paintRectPixels(dpi).topLeft());
    desenhar(painter, relatorio, device.logicalDpiX(), device.logicalDpiY(), pontosImpressora);
    painter.restore();
}

bool SlipRenderer::imprimir(QPagedPaintDevice& device, const SlipReport& relatorio, int pontosImpressora)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    desenhar(painter, relatorio, device, pontosImpressora);
    return painter.end();
}

QImage SlipRenderer::imagem(const SlipReport& relatorio, int dpi)
{
    const QSize tamanho = layoutPagina().fullRectPixels(dpi).size();
    QImage imagem(tamanho, QImage::Format_RGB32);
    const int pontosPorMetro = qRound(dpi / 0.0254);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    desenhar(painter, relatorio, dpi, dpi);
    painter.end();
    return imagem;
}
