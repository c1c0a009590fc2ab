#include "core/Clipper.h"

#include <limits>

namespace {
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (isAsciiDigit(c))
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

qint32 Val(const QString& text)
{
    int pos = 0;
    const int n = text.size();
    while (pos < n && text.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos == n)
        return 0;

    int prefix = 0;
    if (text.at(pos) == QLatin1Char('$') || text.at(pos) == QLatin1Char('x')
        || text.at(pos) == QLatin1Char('X'))
        prefix = 1;
    else if (text.at(pos) == QLatin1Char('0') && pos + 1 < n
        && (text.at(pos + 1) == QLatin1Char('x') || text.at(pos + 1) == QLatin1Char('X')))
        prefix = 2;

    if (prefix > 0) {
        pos += prefix;
        if (pos == n)
            return 0;
        quint32 value = 0;
        int significant = 0;
        for (; pos < n; ++pos) {
            const int digit = hexValue(text.at(pos));
            if (digit < 0)
                return 0;
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return 0;
            value = (value << 4) | quint32(digit);
        }
        return qint32(value);
    }

    bool negative = false;
    if (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-')) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    if (pos == n)
        return 0;
    qint64 value = 0;
    for (; pos < n; ++pos) {
        const ushort u = text.at(pos).unicode();
        if (!isAsciiDigit(text.at(pos)))
            return 0;
        value = value * 10 + (u - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(value);
}

QString RTrim(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString PadL(const QString& text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    const int length = text.size();
    if (width <= length)
        return text.right(width);
    return QString(width - length, fill) + text;
}

QString Replicate(const QString& text, int count)
{
    return count <= 0 ? QString() : text.repeated(count);
}

QString Space(int count)
{
    return Replicate(QStringLiteral(" "), count);
}

bool Empty(const QString& text)
{
    return RTrim(text).isEmpty();
}

QString StrZero(qint64 number, int width)
{
    return PadL(QString::number(number), width, QLatin1Char('0'));
}

bool isAsciiDigits(QStringView text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}
