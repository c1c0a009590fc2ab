#pragma once

#include <QChar>
#include <QString>

// The register's text lives in the Windows Latin-1 code page, because that
// is what its file holds. These map between that code page and Unicode.
namespace Windows1252 {

// The character a code value stands for. The five values the code page
// leaves undefined map to the control character of the same number, as
// Windows itself maps them, so that every byte has a meaning.
QChar toUnicode(uchar code);
// The code value of a character; false when the code page has none for it.
bool fromUnicode(QChar c, uchar* code);
bool contains(QChar c);
// A character of text the code page keeps: a printable one, tab, CR or LF;
// no other control character.
bool acceptsTextChar(QChar c);
// Whether every character of the text has a code value.
bool containsAll(const QString& text);
// The whole byte string decoded; never fails.
QString decode(const QByteArray& bytes);

} // namespace Windows1252
