#pragma once

#include <QString>
#include <QtGlobal>

// Small pure text helpers used by the slip rules, due dates and barcode.

// The integer the text denotes, or 0: optional leading blanks, then a signed
// decimal that fits 32 bits or a hexadecimal ("$", "x", "X", "0x", "0X")
// of at most eight significant digits taken as a 32-bit pattern.
qint32 Val(const QString& text);
// Drops trailing blanks (code 32 only).
QString RTrim(const QString& text);
// Left-fills to width; a longer text keeps its rightmost width characters.
QString PadL(const QString& text, int width, QChar fill);
QString Space(int count);
QString Replicate(const QString& text, int count);
// True for an empty or all-blank text.
bool Empty(const QString& text);
// PadL of the number's decimal form with "0": StrZero(123, 2) is "23".
QString StrZero(qint64 number, int width);

// 0 to 9 only: QChar::isDigit() also takes the digits of other scripts,
// which no number of ours may hold.
inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
// True for a text of ASCII digits only (and for an empty one).
bool isAsciiDigits(QStringView text);
