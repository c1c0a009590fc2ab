#pragma once

// Slips and page areas the slip tests share.

#include "slip/SlipLayout.h"
#include "slip/SlipReport.h"

#include <QImage>
#include <QRectF>
#include <QString>

namespace SlipFixture {

// The worked example: 1.234,56 of INSS only, code 2100, CNPJ 27.182.818/0001-29, 05/2024.
inline const QString kNumero = QStringLiteral("85800000012345602702100271828180001292024057");
inline const QString kContribuinte
    = QStringLiteral("EMPRESA EXEMPLO LTDA\nRUA DAS FLORES, 123\nSAO PAULO - SP");

inline SlipValues valoresComCodigo()
{
    SlipValues v;
    v.contribuinte = kContribuinte;
    v.vencimento = QStringLiteral("20/06/2024");
    v.codigoPagamento = QStringLiteral("2100");
    v.competencia = QStringLiteral("05/2024");
    v.identificador = QStringLiteral("27.182.818/0001-29");
    v.valorInss = QStringLiteral("1.234,56");
    v.total = QStringLiteral("1.234,56");
    v.codigoBarras = kNumero;
    return v;
}

// The same slip with other entities and fine and interest: no barcode.
inline SlipValues valoresSemCodigo()
{
    SlipValues v = valoresComCodigo();
    v.valorOutrasEntidades = QStringLiteral("100,00");
    v.valorAtmMultaJuros = QStringLiteral("5,00");
    v.total = QStringLiteral("1.339,56");
    v.codigoBarras.clear();
    return v;
}

inline SlipReport relatorio(const SlipValues& valores)
{
    SlipReport r;
    PreencherRelatorio(r, valores);
    return r;
}

// A box of the band in mm from the page's top-left corner.
inline QRectF naPagina(const QRectF& mm)
{
    return mm.translated(SlipLayout::kMargem, SlipLayout::kMargem);
}

inline QRectF naPagina(const QString& elemento)
{
    const ElementoLayout e = SlipLayout::elemento(elemento);
    if (e.nome.isEmpty())
        qFatal("no element %s", qPrintable(elemento));
    return naPagina(e.mm);
}

inline QRect emPixels(const QRectF& mm, int dpi)
{
    const double f = dpi / 25.4;
    return QRectF(mm.topLeft() * f, mm.bottomRight() * f).toAlignedRect();
}

// One copy's barcode box with the quiet zone a scanner needs around it.
inline QImage areaCodigoBarras(const QImage& pagina, int via, int dpi)
{
    const QRectF caixa = naPagina(via == 1 ? QStringLiteral("ppBarCode1") : QStringLiteral("ppBarCode2"));
    return pagina.copy(emPixels(caixa.adjusted(-4, -2, 4, 2), dpi));
}

} // namespace SlipFixture
