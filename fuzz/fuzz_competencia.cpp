#include "FuzzCheck.h"

#include "core/Competencia.h"

#include <QDate>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {
using Digits = Competencia::YearDigits;

bool knownMessage(const QString& message)
{
    return message.isEmpty() || message == Competencia::MensagemInvalida
        || message == Competencia::MensagemAnterior1960 || message == Competencia::MensagemCompetencia13
        || message == Competencia::MensagemMesInvalido || message == Competencia::MensagemPosteriorDataAtual;
}

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// What an accepted period must be, whatever path accepted it: a real month
// (13 only where allowed), not before 09/1960, not after today's month except
// the thirteenth once December has come.
void checkAccepted(qint64 month, qint64 year, bool allow13, const QDate& today)
{
    FUZZ_CHECK(month >= 1 && month <= (allow13 ? 13 : 12));
    FUZZ_CHECK(year * 100 + month >= 196009);
    FUZZ_CHECK(month != 13 || year >= 1993);
    const qint64 period = year * 100 + month;
    const qint64 current = qint64(today.year()) * 100 + today.month();
    const bool decimoTerceiro = month == 13 && year == today.year() && today.month() == 12;
    FUZZ_CHECK(period <= current || decimoTerceiro);
}

void checkValores(const Competencia::Valores& v, Digits digits)
{
    const bool zerados = v.yearMonth == 0 && v.month == 0 && v.year == 0;
    if (zerados && v.formattedText == QLatin1String("  /  "))
        return;
    // Read numbers always agree with each other and with the shown text.
    FUZZ_CHECK(qint64(v.yearMonth) == qint64(v.year) * 100 + v.month);
    FUZZ_CHECK(v.month >= 0 && v.month <= 99);
    FUZZ_CHECK(v.year >= 0 && v.year <= (digits == Digits::Four ? 9999 : 99));
    FUZZ_CHECK(v.formattedText.size() == (digits == Digits::Four ? 7 : 5));
    FUZZ_CHECK(v.formattedText.at(2) == QLatin1Char('/'));
}
} // namespace

// The period field's value text while typed and when left, and the period
// rules on any pair of numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const Digits digits = in.ConsumeBool() ? Digits::Four : Digits::Two;
    const bool allow13 = in.ConsumeBool();
    const QDate today(in.ConsumeIntegralInRange(1990, 2100), in.ConsumeIntegralInRange(1, 12),
        in.ConsumeIntegralInRange(1, 28));
    const int month = in.ConsumeIntegral<int>();
    const int year = in.ConsumeIntegral<int>();
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    const QString regra = Competencia::ValidarCompetencia(month, year, allow13, today);
    FUZZ_CHECK(knownMessage(regra));
    if (regra.isEmpty())
        checkAccepted(month, year, allow13, today);
    const QString mes = Competencia::ValidarMes(month, year, allow13);
    FUZZ_CHECK(knownMessage(mes));
    // The month rules are part of the full rules.
    if (regra.isEmpty())
        FUZZ_CHECK(mes.isEmpty());

    checkValores(Competencia::CalcularValores(text, digits), digits);

    if (text.isEmpty())
        return 0;
    const Competencia::Verificacao v = Competencia::VerificarCompetencia(text, digits, allow13, today);
    FUZZ_CHECK(knownMessage(v.errorMessage));
    FUZZ_CHECK(!v.valueText.contains(QLatin1Char(' ')));
    if (v.errorMessage.isEmpty()) {
        // An accepted period is written back as a full value text of digits.
        FUZZ_CHECK(allDigits(v.valueText));
        FUZZ_CHECK(v.valueText.size() == (digits == Digits::Four ? 6 : 4));
        checkAccepted(v.valores.month, v.valores.year, allow13, today);
        // A two-digit field keeps its two year digits in the number.
        const int anoNoNumero = digits == Digits::Four ? v.valores.year : v.valores.year % 100;
        FUZZ_CHECK(v.valores.yearMonth == anoNoNumero * 100 + v.valores.month);
        FUZZ_CHECK(
            Competencia::ValidarCompetencia(v.valores.month, v.valores.year, allow13, today).isEmpty());
        // The value text it leaves reads as the same period.
        const Competencia::Verificacao again
            = Competencia::VerificarCompetencia(v.valueText, digits, allow13, today);
        FUZZ_CHECK(again.errorMessage.isEmpty());
        FUZZ_CHECK(again.valueText == v.valueText);
        FUZZ_CHECK(again.valores.month == v.valores.month && again.valores.year == v.valores.year);
    }
    return 0;
}
