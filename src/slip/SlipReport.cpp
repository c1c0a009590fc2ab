#include "slip/SlipReport.h"

#include "slip/Barcode.h"

namespace {

// Copy 2's element is named after copy 1's with an "a".
void preencherVias(SlipReport& relatorio, const QString& nome, const QString& texto)
{
    relatorio.setTexto(nome, texto);
    relatorio.setTexto(nome + QLatin1Char('a'), texto);
}

} // namespace

void PreencherRelatorio(SlipReport& relatorio, const SlipValues& valores)
{
    relatorio.setTexto(QStringLiteral("ppm1"), valores.contribuinte);
    relatorio.setTexto(QStringLiteral("ppm2"), valores.contribuinte);
    preencherVias(relatorio, QStringLiteral("ppl2"), valores.vencimento);
    preencherVias(relatorio, QStringLiteral("ppl3"), valores.codigoPagamento);
    preencherVias(relatorio, QStringLiteral("ppl4"), valores.competencia);
    preencherVias(relatorio, QStringLiteral("ppl5"), valores.identificador);
    preencherVias(relatorio, QStringLiteral("ppl6"), valores.valorInss);
    preencherVias(relatorio, QStringLiteral("ppl9"), valores.valorOutrasEntidades);
    preencherVias(relatorio, QStringLiteral("ppl10"), valores.valorAtmMultaJuros);
    preencherVias(relatorio, QStringLiteral("ppl11"), valores.total);

    // A number that does not make a whole symbol prints no half barcode.
    const QStringList blocos = MontarLinhaDigitavel(valores.codigoBarras);
    const QVector<int> barras = ElementosCodigoBarras(valores.codigoBarras);
    const bool comCodigoBarras = blocos.size() == 4 && !barras.isEmpty();

    for (int bloco = 1; bloco <= 4; ++bloco) {
        preencherVias(relatorio, QStringLiteral("ppBC%1").arg(bloco),
            comCodigoBarras ? blocos.at(bloco - 1) : QString());
    }
    relatorio.setCorMolduras(comCodigoBarras ? Qt::black : Qt::white);
    relatorio.setBarras(comCodigoBarras ? barras : QVector<int>());
}
