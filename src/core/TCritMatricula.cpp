#include "core/TCritMatricula.h"

#include "core/Clipper.h"

#include <optional>

namespace {

int digitValue(QChar c)
{
    return c.unicode() - '0';
}

bool allDecimal(QStringView text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QChar digitChar(int digit)
{
    return QChar(u'0' + digit);
}

// Drops leading and trailing characters with a code of 32 or less.
QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// Characters from..to of the text, counting from 1.
QStringView chars(const QString& text, int from, int to)
{
    return QStringView(text).mid(from - 1, to - from + 1);
}

// A number spread over several characters: leading blanks are skipped, the
// rest must be decimal digits, and there must be at least one.
std::optional<qint64> readNumber(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    const QStringView digits = text.mid(pos);
    if (digits.isEmpty() || digits.size() > 18 || !allDecimal(digits))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits)
        value = value * 10 + digitValue(c);
    return value;
}

// Weights taken from the right of the string, as in the modulo-11 family:
// the rightmost digit gets weight 2, then 3, ... With a cycle, the weight
// returns to 2 after reaching it.
std::optional<qint64> weightedFromRight(QStringView digits, int cycleTop)
{
    qint64 sum = 0;
    qint64 weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (!isAsciiDigit(digits.at(i)))
            return std::nullopt;
        sum += digitValue(digits.at(i)) * weight;
        ++weight;
        if (cycleTop > 0 && weight > cycleTop)
            weight = 2;
    }
    return sum;
}

} // namespace

TCritMatricula::TCritMatricula(QObject* owner)
    : QObject(owner)
{
}

bool TCritMatricula::finish(const QString& mensagem)
{
    m_mensagem = mensagem;
    return m_mensagem.isEmpty();
}

bool TCritMatricula::Valida(TTipo tipo, const QString& text)
{
    switch (tipo) {
    case TTipo::CNPJ:
        return ValidaCNPJ(text);
    case TTipo::CEI:
        return ValidaCEI(text);
    case TTipo::CPF:
        return ValidaCPF(text);
    case TTipo::NIT:
        return ValidaNIT(text);
    case TTipo::DEBCAD:
        return ValidaDEBCAD(text);
    case TTipo::MOD11:
        return ValidaModulo11(text);
    case TTipo::COMPROT:
        return ValidaCOMPROT(text);
    }
    return finish(QStringLiteral("Código inválido."));
}

bool TCritMatricula::ValidaCNPJ(const QString& text)
{
    m_mensagem.clear();
    const QString geral = QStringLiteral("CNPJ inválido.");
    const QString t = trimmed(text);
    if (t.size() != 14)
        return finish(QStringLiteral("CNPJ deve ter 14 caracteres."));

    const QString dv = CalculaDVCNPJ(t.left(12));
    if (dv.isEmpty())
        return finish(geral);
    if (dv != chars(t, 13, 14))
        return finish(QStringLiteral("DV do CNPJ inválido."));

    const auto filial = readNumber(chars(t, 9, 12));
    if (!filial)
        return finish(geral);
    if (*filial == 0)
        return finish(QStringLiteral("Código da Filial do CNPJ inválido."));
    return finish({});
}

bool TCritMatricula::ValidaCPF(const QString& text)
{
    m_mensagem.clear();
    const QString t = trimmed(text);
    if (t.size() != 11)
        return finish(QStringLiteral("CPF deve ter 11 caracteres."));

    // Repeated digits have matching check digits, but are no CPF.
    if (isAsciiDigit(t.at(0)) && t.count(t.at(0)) == t.size())
        return finish(QStringLiteral("CPF Inválido."));

    const QString dv = CalculaDVCPF(t.left(9));
    if (dv.isEmpty())
        return finish(QStringLiteral("CPF inválido."));
    if (dv != chars(t, 10, 11))
        return finish(QStringLiteral("DV do CPF inválido."));
    return finish({});
}

bool TCritMatricula::ValidaCEI(const QString& text)
{
    m_mensagem.clear();
    const QString geral = QStringLiteral("CEI inválido.");
    const QString t = trimmed(text);
    if (t.size() != 12)
        return finish(QStringLiteral("CEI deve ter 12 caracteres."));

    const auto prefixo = readNumber(chars(t, 1, 4));
    if (!prefixo)
        return finish(geral);
    if (*prefixo < 3000) {
        const auto uf = readNumber(chars(t, 1, 2));
        if (!uf || *uf < 1 || *uf > 29)
            return finish(geral);
    }
    if (*prefixo == 3000)
        return finish(geral);

    const auto sequencia = readNumber(chars(t, 5, 10));
    if (!sequencia || *sequencia == 0)
        return finish(geral);

    if (!QStringLiteral("67890").contains(t.at(10)))
        return finish(QStringLiteral("Código de atividade do CEI inválido."));

    const QString dv = CalculaDVCEI(t.left(11));
    if (dv.isEmpty())
        return finish(geral);
    if (dv != chars(t, 12, 12))
        return finish(QStringLiteral("DV do CEI inválido."));
    return finish({});
}

bool TCritMatricula::ValidaNIT(const QString& text)
{
    m_mensagem.clear();
    const QString geral = QStringLiteral("NIT inválido.");
    const QString t = trimmed(text);
    const QString base = t.left(t.size() - 1);
    if (base.size() != 10)
        return finish(QStringLiteral("NIT deve ter 11 caracteres"));

    // A blank inside is a skipped digit position, not a shorter number: the
    // range test below compares text and the check digit trims its base, so
    // both would let it through.
    if (!allDecimal(t))
        return finish(geral);

    if (!(base > QLatin1String("1000000000") && base < QLatin1String("2999999999")))
        return finish(geral);

    const QString dv = CalculaDVNIT(base);
    if (dv.isEmpty() || dv != chars(t, 11, 11))
        return finish(geral);
    return finish({});
}

bool TCritMatricula::ValidaDEBCAD(const QString& text)
{
    m_mensagem.clear();
    const QString geral = QStringLiteral("DEBCAD inválido.");
    const QString t = trimmed(text);
    if (t.size() != 9)
        return finish(QStringLiteral("DEBCAD deve ter 9 caracteres."));

    const QString dv = CalculaDVModulo11(t.left(8));
    if (dv.isEmpty() || dv != chars(t, 9, 9))
        return finish(geral);
    return finish({});
}

bool TCritMatricula::ValidaModulo11(const QString& text)
{
    m_mensagem.clear();
    const QString t = trimmed(text);
    const QString base = t.left(t.size() - 1);
    const QString informado = t.isEmpty() ? QString() : t.right(1);

    const QString dv = CalculaDVModulo11(base);
    if (dv.isEmpty())
        return finish(QStringLiteral("Código inválido."));
    if (dv != informado)
        return finish(QStringLiteral("DV inválido."));
    return finish({});
}

bool TCritMatricula::ValidaCOMPROT(const QString& text)
{
    m_mensagem.clear();
    const QString t = trimmed(text);
    if (t.isEmpty())
        return finish({});
    if (t.size() != 17)
        return finish(QStringLiteral("COMPROT deve ter 17 caracteres."));

    const QString dv = CalculaDVCOMPROT(t.left(15));
    if (dv.isEmpty())
        return finish(QStringLiteral("COMPROT inválido."));
    if (dv != chars(t, 16, 17))
        return finish(QStringLiteral("DV inválido."));
    return finish({});
}

QString TCritMatricula::CalculaDVCNPJ(const QString& base)
{
    static const QString pesos = QStringLiteral("2345678923456");
    QString digits = base;
    QString result;
    for (int round = 0; round < 2; ++round) {
        if (digits.size() > pesos.size())
            return {};
        int sum = 0;
        for (qsizetype k = 1; k <= digits.size(); ++k) {
            const QChar c = digits.at(digits.size() - k);
            if (!isAsciiDigit(c))
                return {};
            sum += digitValue(c) * digitValue(pesos.at(k - 1));
        }
        const int r = sum % 11;
        const QChar dv = digitChar(r <= 1 ? 0 : 11 - r);
        digits += dv;
        result += dv;
    }
    return result;
}

QString TCritMatricula::CalculaDVCPF(const QString& base)
{
    if (base.size() != 9 || !allDecimal(base))
        return {};
    int s1 = 0;
    int s2 = 0;
    for (int i = 1; i <= 9; ++i) {
        const int d = digitValue(base.at(i - 1));
        s1 += d * (11 - i);
        s2 += d * (12 - i);
    }
    int d1 = 11 - s1 % 11;
    if (d1 >= 10)
        d1 = 0;
    s2 += 2 * d1;
    int d2 = 11 - s2 % 11;
    if (d2 >= 10)
        d2 = 0;
    return QString(digitChar(d1)) + digitChar(d2);
}

QString TCritMatricula::CalculaDVCEI(const QString& base)
{
    static const QString pesos = QStringLiteral("74185216374");
    if (base.size() != pesos.size() || !allDecimal(base))
        return {};
    int sum = 0;
    for (qsizetype i = 0; i < base.size(); ++i)
        sum += digitValue(base.at(i)) * digitValue(pesos.at(i));
    // Only the last two digits of the sum count.
    const int t = (sum / 10) % 10 + sum % 10;
    const int d = 10 - t % 10;
    return QString(digitChar(d == 10 ? 0 : d));
}

QString TCritMatricula::CalculaDVNIT(const QString& base)
{
    static const QString pesos = QStringLiteral("3298765432");
    const QString b = trimmed(base);
    if (b.size() > pesos.size() || !allDecimal(b))
        return {};
    int sum = 0;
    for (qsizetype i = 0; i < b.size(); ++i)
        sum += digitValue(b.at(i)) * digitValue(pesos.at(i));
    const int d = 11 - sum % 11;
    return QString(digitChar(d >= 10 ? 0 : d));
}

QString TCritMatricula::CalculaDVModulo11(const QString& base)
{
    const auto sum = weightedFromRight(base, 9);
    if (!sum)
        return {};
    const int d = 11 - int(*sum % 11);
    return QString(digitChar(d >= 10 ? 0 : d));
}

QString TCritMatricula::CalculaDVCOMPROT(const QString& base)
{
    const QString d1 = DigitoCOMPROT(base);
    if (d1.isEmpty())
        return {};
    return d1 + DigitoCOMPROT(base + d1);
}

QString TCritMatricula::DigitoCOMPROT(const QString& digits)
{
    const auto sum = weightedFromRight(digits, 0);
    if (!sum)
        return {};
    const int r = int(*sum % 11);
    if (r == 0)
        return QStringLiteral("1");
    if (r == 1)
        return QStringLiteral("0");
    return QString(digitChar(11 - r));
}
