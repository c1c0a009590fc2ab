#include "FuzzCheck.h"

#include "core/Clipper.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
// The rule read another way: one pattern for the whole text, then the digits
// without their leading zeros judged by their count.
qint32 expectedVal(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^ *(?:([+-]?)([0-9]+)|(?:\\$|x|X|0x|0X)([0-9A-Fa-f]+))\\z"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return 0;
    const bool hex = m.capturedLength(3) > 0;
    QString digits = hex ? m.captured(3) : m.captured(2);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (hex)
        return digits.size() > 8 ? 0 : qint32(digits.toUInt(nullptr, 16));
    if (digits.size() > 10)
        return 0;
    qint64 value = digits.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(value);
}
} // namespace

// Any text read as a number; and every 32-bit number written as the program
// writes numbers reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(Val(text) == expectedVal(text));

    if (size >= sizeof(qint32)) {
        qint32 n = 0;
        std::memcpy(&n, data, sizeof n);
        FUZZ_CHECK(Val(QString::number(n)) == n);
        FUZZ_CHECK(Val(QStringLiteral("   ") + QString::number(n)) == n);
        FUZZ_CHECK(Val(QStringLiteral("$") + QString::number(quint32(n), 16)) == n);
        FUZZ_CHECK(Val(StrZero(n, 12)) == (n < 0 ? 0 : n));
    }
    return 0;
}
