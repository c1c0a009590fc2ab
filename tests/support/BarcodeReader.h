#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads Interleaved 2 of 5 symbols back from a picture, as a scanner would:
// the bars bitmap itself or a rendering of the printed page. Any image
// format is accepted; it is read as grey levels.

// The text of one symbol found, or an empty string when none is read.
QString decodeItf(const QImage& image);
// The same through a second, independent reader (ZBar), stricter about
// element widths than zxing-cpp: a symbol both read is not one reader's luck.
QString decodeItfZbar(const QImage& image);
// The texts of every symbol found, top to bottom.
QStringList decodeAllItf(const QImage& image);
