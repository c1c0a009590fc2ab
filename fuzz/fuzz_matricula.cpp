#include "FuzzCheck.h"

#include "core/TCritMatricula.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {
struct Check
{
    TTipo tipo;
    bool (TCritMatricula::*valida)(const QString&);
    QString (*calculaDV)(const QString&);
    int baseLength; // 0: any length
    int length;
};

const Check kChecks[] = {
    { TTipo::CNPJ, &TCritMatricula::ValidaCNPJ, &TCritMatricula::CalculaDVCNPJ, 12, 14 },
    { TTipo::CEI, &TCritMatricula::ValidaCEI, &TCritMatricula::CalculaDVCEI, 11, 12 },
    { TTipo::CPF, &TCritMatricula::ValidaCPF, &TCritMatricula::CalculaDVCPF, 9, 11 },
    { TTipo::NIT, &TCritMatricula::ValidaNIT, &TCritMatricula::CalculaDVNIT, 10, 11 },
    { TTipo::DEBCAD, &TCritMatricula::ValidaDEBCAD, &TCritMatricula::CalculaDVModulo11, 8, 9 },
    { TTipo::MOD11, &TCritMatricula::ValidaModulo11, &TCritMatricula::CalculaDVModulo11, 0, 0 },
    { TTipo::COMPROT, &TCritMatricula::ValidaCOMPROT, &TCritMatricula::CalculaDVCOMPROT, 15, 17 },
};

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The number without the blanks and control characters around it.
QString numberOf(const QString& text)
{
    static const QRegularExpression around(QStringLiteral("^[\\x{0}-\\x{20}]*(.*?)[\\x{0}-\\x{20}]*\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    return around.match(text).captured(1);
}

// Whether a base with its computed digits must pass: the checks refuse some
// numbers whose digits match for reasons of their own.
bool completedMustPass(TTipo tipo, const QString& base)
{
    switch (tipo) {
    case TTipo::CNPJ:
        return base.mid(8, 4) != QLatin1String("0000");
    case TTipo::CPF:
        return base.count(base.at(0)) != base.size();
    case TTipo::DEBCAD:
    case TTipo::MOD11:
    case TTipo::COMPROT:
        return true;
    case TTipo::NIT:
        return base > QLatin1String("1000000000") && base < QLatin1String("2999999999");
    case TTipo::CEI:
        return false;
    }
    return false;
}
} // namespace

// Any text through every identifier check, and the digits of the text as a
// base completed with its own check digits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }

    for (const Check& check : kChecks) {
        TCritMatricula crit;
        const bool ok = (crit.*check.valida)(text);
        // The message is empty exactly when the number passed.
        FUZZ_CHECK(ok == crit.Mensagem().isEmpty());
        const QString mensagem = crit.Mensagem();
        FUZZ_CHECK(crit.Valida(check.tipo, text) == ok);
        FUZZ_CHECK(crit.Mensagem() == mensagem);

        const QString number = numberOf(text);
        // A number that passes is all decimal digits of its kind's length:
        // it goes into the barcode as it is. COMPROT may be left empty.
        if (ok && !(check.tipo == TTipo::COMPROT && number.isEmpty())) {
            FUZZ_CHECK(allDigits(number));
            FUZZ_CHECK(check.length == 0 ? number.size() >= 1 : number.size() == check.length);
        }

        const QString base = check.baseLength == 0 ? digits : digits.left(check.baseLength);
        if (base.size() != check.baseLength && check.baseLength != 0)
            continue;
        const QString dv = check.calculaDV(base);
        const int dvLength = check.length == 0 ? 1 : check.length - check.baseLength;
        FUZZ_CHECK(dv.size() == dvLength);
        FUZZ_CHECK(allDigits(dv));
        if (completedMustPass(check.tipo, base)) {
            TCritMatricula completed;
            FUZZ_CHECK((completed.*check.valida)(base + dv));
        }
    }
    return 0;
}
