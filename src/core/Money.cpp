#include "core/Money.h"

#include "core/Clipper.h"

#include <limits>

namespace {
// The slip is a Brazilian form: 1.234,56 whatever the machine's locale.
constexpr QLatin1Char kThousands('.');
constexpr QLatin1Char kDecimal(',');

// Keeps sums of three amounts far from overflow.
constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max() / 8;

QString groupDigits(const QString& digits, QChar separator)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}
} // namespace

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        pos = 1;
    }
    qint64 whole = 0;
    int intDigits = 0;
    int groupRun = -1; // digits since the last separator; -1 before any separator
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (isAsciiDigit(c)) {
            if (whole > kMaxUnits / kScale / 10)
                return std::nullopt;
            whole = whole * 10 + (c.unicode() - '0');
            ++intDigits;
            if (groupRun >= 0)
                ++groupRun;
        } else if (c == kThousands) {
            // A group separator stands between full groups of three digits.
            if (intDigits == 0 || (groupRun >= 0 && groupRun != 3))
                return std::nullopt;
            groupRun = 0;
        } else {
            break;
        }
    }
    if (groupRun >= 0 && groupRun != 3)
        return std::nullopt;

    qint64 fraction = 0;
    int fracDigits = 0;
    if (pos < text.size() && text.at(pos) == kDecimal) {
        ++pos;
        for (; pos < text.size(); ++pos) {
            const QChar c = text.at(pos);
            if (!isAsciiDigit(c) || fracDigits == 4)
                return std::nullopt;
            fraction = fraction * 10 + (c.unicode() - '0');
            ++fracDigits;
        }
    }
    if (pos != text.size() || (intDigits == 0 && fracDigits == 0))
        return std::nullopt;
    for (int i = fracDigits; i < 4; ++i)
        fraction *= 10;
    const qint64 units = whole * kScale + fraction;
    return Money(negative ? -units : units);
}

qint64 Money::roundedCents() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    const qint64 cents = (magnitude + 50) / 100;
    return m_units < 0 ? -cents : cents;
}

QString Money::format() const
{
    const qint64 cents = roundedCents();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const QString whole = groupDigits(QString::number(magnitude / 100), kThousands);
    const QString frac = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (cents < 0 ? QStringLiteral("-") : QString()) + whole + kDecimal + frac;
}

QString Money::formatPlain() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString text = QString::number(magnitude / kScale);
    qint64 frac = magnitude % kScale;
    if (frac != 0) {
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += kDecimal + digits;
    }
    return (m_units < 0 ? QStringLiteral("-") : QString()) + text;
}
