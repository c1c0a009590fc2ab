#include "core/Competencia.h"

#include "core/Clipper.h"

const QString Competencia::MensagemInvalida = QStringLiteral("Competência inválida.");
const QString Competencia::MensagemAnterior1960 = QStringLiteral("Competência deve ser posterior a 08/1960.");
const QString Competencia::MensagemCompetencia13
    = QStringLiteral("Para competência 13,\ro ano deve ser posterior a 1992.");
const QString Competencia::MensagemMesInvalido = QStringLiteral("Mes inválido.");
const QString Competencia::MensagemPosteriorDataAtual = QStringLiteral("Competência posterior a data atual.");

namespace {
const QChar kBlank = QLatin1Char(' ');

// Leading blanks are skipped; the rest must be decimal digits, at least one.
bool lerNumero(QStringView text, int& value)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == kBlank)
        ++pos;
    // Nine digits always fit; a period never holds more than six.
    if (pos == text.size() || text.size() - pos > 9)
        return false;
    int result = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (!isAsciiDigit(c))
            return false;
        result = result * 10 + (c.unicode() - '0');
    }
    value = result;
    return true;
}

int larguraAno(Competencia::YearDigits digits)
{
    return digits == Competencia::YearDigits::Four ? 4 : 2;
}

// The year characters followed by the month characters.
QString anoMes(const QString& valueText, Competencia::YearDigits digits)
{
    return valueText.mid(2, larguraAno(digits)) + valueText.left(2);
}
} // namespace

QString Competencia::formatar(const QString& valueText, YearDigits digits)
{
    const int ano = larguraAno(digits);
    return valueText.left(2).leftJustified(2, kBlank) + QLatin1Char('/')
        + valueText.mid(2, ano).leftJustified(ano, kBlank);
}

Competencia::Valores Competencia::CalcularValores(const QString& valueText, YearDigits digits)
{
    Valores zerados;
    zerados.formattedText = QStringLiteral("  /  ");
    if (valueText.isEmpty())
        return zerados;

    Valores v;
    const QString ano = valueText.mid(2, larguraAno(digits));
    if (!lerNumero(anoMes(valueText, digits), v.yearMonth) || !lerNumero(valueText.left(2), v.month)
        || !lerNumero(ano, v.year))
        return zerados;
    v.formattedText = formatar(valueText, digits);
    return v;
}

Competencia::Verificacao Competencia::VerificarCompetencia(
    const QString& valueText, YearDigits digits, bool allow13, const QDate& today)
{
    Verificacao r;
    QString texto = valueText;
    texto.replace(kBlank, QLatin1Char('0'));

    int mes = 0;
    // Only digits reach here from the field; anything else is no period.
    bool legivel = lerNumero(texto.left(2), mes);
    int ano = 0;
    if (digits == YearDigits::Four && texto.size() == 6) {
        legivel = lerNumero(texto.mid(2, 4), ano) && legivel;
    } else if (texto.size() == 4) {
        int aa = 0;
        if (legivel && lerNumero(texto.mid(2, 2), aa)) {
            ano = aa > 50 ? 1900 + aa : 2000 + aa;
            if (digits == YearDigits::Four)
                texto = texto.left(2) + QString::number(ano);
        } else {
            legivel = false;
        }
    } else {
        r.errorMessage = MensagemInvalida;
    }
    if (!legivel) {
        r.errorMessage = MensagemInvalida;
        ano = 0;
    }

    r.valueText = texto;
    if (!lerNumero(anoMes(texto, digits), r.valores.yearMonth))
        r.valores.yearMonth = 0;
    r.valores.formattedText = formatar(texto, digits);
    r.valores.month = mes;
    r.valores.year = ano;

    if (r.errorMessage.isEmpty())
        r.errorMessage = ValidarCompetencia(mes, ano, allow13, today);
    return r;
}

QString Competencia::ValidarCompetencia(int month, int year, bool allow13, const QDate& today)
{
    if (year < 1960 || (year == 1960 && month < 9))
        return MensagemAnterior1960;
    const QString mensagemMes = ValidarMes(month, year, allow13);
    if (!mensagemMes.isEmpty())
        return mensagemMes;
    const int anoAtual = today.year();
    const int mesAtual = today.month();
    if (year > anoAtual || (year == anoAtual && month > mesAtual)) {
        // The thirteenth period may be paid once December has come.
        const bool decimoTerceiroEmDezembro = allow13 && mesAtual == 12 && year == anoAtual && month == 13;
        if (!decimoTerceiroEmDezembro)
            return MensagemPosteriorDataAtual;
    }
    return {};
}

QString Competencia::ValidarMes(int month, int year, bool allow13)
{
    if (allow13 && month == 13 && year <= 1992)
        return MensagemCompetencia13;
    if (month < 1 || month > (allow13 ? 13 : 12))
        return MensagemMesInvalido;
    return {};
}
