#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// One word of a PDF page as poppler reads it: its box in millimetres from the
// page's top-left corner (left edge of the first glyph's advance, top at the
// font's ascent, bottom at its descent).
struct PdfWord
{
    QString text;
    QRectF mm;
};

// Reads PDF files back the way a person or a scanner would, through the
// poppler tools (pdftotext, pdftoppm, pdfimages).
class PdfText
{
public:
    static bool available();

    // The words of one page (1-based); empty, with `error` set, on failure.
    static QList<PdfWord> words(const QString& pdfPath, int page = 1, QString* error = nullptr);
    static int pageCount(const QString& pdfPath);

    // Every place where consecutive words on one line spell `phrase` (words
    // separated by blanks): the box around those words, in mm.
    static QList<QRectF> find(const QList<PdfWord>& words, const QString& phrase);
    // The words whose boxes lie inside `area` (give or take 0.05 mm), in reading order (lines top to
    // bottom, words left to right), joined by blanks.
    static QString textIn(const QList<PdfWord>& words, const QRectF& area);
    static QList<PdfWord> wordsIn(const QList<PdfWord>& words, const QRectF& area);

    // The page rasterised by pdftoppm at `dpi`; a null image on failure.
    static QImage render(const QString& pdfPath, int dpi, int page = 1);
    // The encodings of the images the file holds, as pdfimages -list names
    // them ("jpeg", "image", "jbig2", ...), one per image.
    static QStringList imageEncodings(const QString& pdfPath);

    // Where two readings of a page differ: each word of `expected` must be
    // in `actual` with the same text and a box within `toleranceMm`, and
    // `actual` may hold nothing more. Empty when they agree.
    static QString differences(
        const QList<PdfWord>& expected, const QList<PdfWord>& actual, double toleranceMm);
    // A field of the document's information ("Title", "Creator", ...) as pdfinfo reads it.
    static QString info(const QString& pdfPath, const QString& field);
    // The fonts pdffonts lists, with whether each is embedded: "DejaVuSans yes".
    static QStringList fonts(const QString& pdfPath);

    static constexpr double kMmPerPoint = 25.4 / 72.0;
};
