#include "core/Windows1252.h"

#include <QByteArray>

namespace {
// 0x80..0x9F; the undefined values keep their own number.
const char16_t kHighControls[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};
} // namespace

namespace Windows1252 {

QChar toUnicode(uchar code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(char16_t(code));
}

bool fromUnicode(QChar c, uchar* code)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *code = uchar(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u) {
            *code = uchar(0x80 + i);
            return true;
        }
    }
    return false;
}

bool acceptsTextChar(QChar c)
{
    const char16_t u = c.unicode();
    // Nearly all text is printable ASCII or Latin-1 letters.
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return true;
    if (u == '\t' || u == '\r' || u == '\n')
        return true;
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return false;
    return contains(c);
}

bool contains(QChar c)
{
    uchar code;
    return fromUnicode(c, &code);
}

bool containsAll(const QString& text)
{
    for (const QChar c : text) {
        if (!contains(c))
            return false;
    }
    return true;
}

QString decode(const QByteArray& bytes)
{
    // Latin-1 is the same code page but for 0x80..0x9F; its conversion is
    // the fast one, and only those few values need mending.
    QString text = QString::fromLatin1(bytes);
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    char16_t* const end = p + text.size();
    for (; p != end; ++p) {
        if (char16_t(*p - 0x80) < 0x20)
            *p = kHighControls[*p - 0x80];
    }
    return text;
}

} // namespace Windows1252
