#include "guia/CodigoBarras.h"

#include "core/Clipper.h"
#include "core/Formats.h"

namespace {

bool isDigits(const QString& text, int minLength, int maxLength)
{
    return text.size() >= minLength && text.size() <= maxLength && isAsciiDigits(text);
}

} // namespace

bool GuiaComCodigoBarras(Money inss, Money outrasEntidades, Money atmMultaJuros)
{
    const Money total = inss + outrasEntidades + atmMultaJuros;
    return total > Money() && total == inss;
}

bool CodigoBarrasCabe(Money total)
{
    // The number carries the total as printed, rounded to centavos.
    const qint64 cents = total.roundedCents();
    return cents > 0 && cents <= kMaiorTotalCodigoBarras.roundedCents();
}

QString ValorSemPontuacao(Money amount)
{
    QString text = amount.format();
    text.remove(Formats::thousandsSeparator());
    text.remove(Formats::decimalSeparator());
    return text;
}

QString DigitoModulo11(const QString& digits)
{
    if (!isAsciiDigits(digits))
        return QString();
    int sum = 0;
    int weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i) {
        sum += weight * (digits.at(i).unicode() - '0');
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int d = 11 - sum % 11;
    return QString::number(d >= 10 ? 0 : d);
}

std::optional<QString> MontarCodigoBarras(
    Money total, const QString& codigoPagamento, const QString& identificador, int periodo)
{
    // PadL keeps the rightmost characters of a longer text, so anything that
    // does not fit would be cut silently into a wrong but scannable number.
    if (!CodigoBarrasCabe(total) || !isDigits(codigoPagamento, 1, 4) || !isDigits(identificador, 1, 14)
        || periodo < 100000 || periodo > 999999)
        return std::nullopt;

    const QString resto = PadL(ValorSemPontuacao(total), 11, QLatin1Char('0')) + QStringLiteral("0270")
        + PadL(codigoPagamento, 4, QLatin1Char('0')) + PadL(identificador, 14, QLatin1Char('0'))
        + QString::number(periodo) + QStringLiteral("7");
    const QString numero = QStringLiteral("858") + DigitoModulo11(QStringLiteral("858") + resto) + resto;
    // Only a well-formed number may reach the bars.
    if (!isDigits(numero, kDigitosCodigoBarras, kDigitosCodigoBarras))
        return std::nullopt;
    return numero;
}

QStringList MontarLinhaDigitavel(const QString& numero)
{
    if (!isDigits(numero, kDigitosCodigoBarras, kDigitosCodigoBarras))
        return {};
    QStringList blocos;
    for (int k = 0; k < 4; ++k) {
        const QString bloco = numero.mid(11 * k, 11);
        blocos << bloco + QLatin1Char('-') + DigitoModulo11(bloco);
    }
    return blocos;
}
