#include "PdfText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Words of one line whose tops differ by less than this.
constexpr double kSameLineMm = 0.5;
// The widest blank between two words of one phrase.
constexpr double kWordGapMm = 4.0;
constexpr double kEdgeMm = 0.05;

bool run(const QString& program, const QStringList& arguments, QByteArray* output, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error)
            *error = program + QLatin1String(": ") + QString::fromLocal8Bit(process.readAllStandardError())
                + process.errorString();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

double attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

bool sameLine(const QRectF& a, const QRectF& b)
{
    return qAbs(a.top() - b.top()) < kSameLineMm;
}

} // namespace

bool PdfText::available()
{
    for (const char* tool : { "pdftotext", "pdftoppm", "pdfimages", "pdfinfo" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

QList<PdfWord> PdfText::words(const QString& pdfPath, int page, QString* error)
{
    QByteArray xmlText;
    const QStringList arguments { QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
        QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdfPath,
        QStringLiteral("-") };
    if (!run(QStringLiteral("pdftotext"), arguments, &xmlText, error))
        return {};

    QList<PdfWord> words;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("word"))
            continue;
        const QPointF topLeft(attribute(xml, "xMin"), attribute(xml, "yMin"));
        const QPointF bottomRight(attribute(xml, "xMax"), attribute(xml, "yMax"));
        const QRectF mm(topLeft * kMmPerPoint, bottomRight * kMmPerPoint);
        words.append({ xml.readElementText(), mm });
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("pdftotext output: ") + xml.errorString();
        return {};
    }
    return words;
}

int PdfText::pageCount(const QString& pdfPath)
{
    QByteArray info;
    if (!run(QStringLiteral("pdfinfo"), { pdfPath }, &info, nullptr))
        return -1;
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(info));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<QRectF> PdfText::find(const QList<PdfWord>& words, const QString& phrase)
{
    const QStringList tokens = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QRectF> found;
    if (tokens.isEmpty())
        return found;
    for (const PdfWord& first : words) {
        if (first.text != tokens.first())
            continue;
        QRectF box = first.mm;
        QRectF last = first.mm;
        bool whole = true;
        for (int t = 1; t < tokens.size() && whole; ++t) {
            const PdfWord* next = nullptr;
            for (const PdfWord& candidate : words) {
                const double gap = candidate.mm.left() - last.right();
                if (candidate.text == tokens.at(t) && sameLine(candidate.mm, last) && gap > -0.1
                    && gap < kWordGapMm && (!next || candidate.mm.left() < next->mm.left()))
                    next = &candidate;
            }
            whole = next != nullptr;
            if (next) {
                box |= next->mm;
                last = next->mm;
            }
        }
        if (whole)
            found.append(box);
    }
    return found;
}

QList<PdfWord> PdfText::wordsIn(const QList<PdfWord>& words, const QRectF& area)
{
    // Text placed exactly on an edge may read back a hair outside it.
    const QRectF withTolerance = area.adjusted(-kEdgeMm, -kEdgeMm, kEdgeMm, kEdgeMm);
    QList<PdfWord> inside;
    for (const PdfWord& word : words) {
        if (withTolerance.contains(word.mm))
            inside.append(word);
    }
    // Lines first (words of two sizes on one line have slightly different
    // tops), then left to right within each line.
    std::stable_sort(inside.begin(), inside.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.mm.top() < b.mm.top(); });
    QList<PdfWord> ordered;
    for (qsizetype start = 0; start < inside.size();) {
        qsizetype end = start + 1;
        while (end < inside.size() && sameLine(inside.at(end).mm, inside.at(start).mm))
            ++end;
        QList<PdfWord> line = inside.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.mm.left() < b.mm.left(); });
        ordered.append(line);
        start = end;
    }
    return ordered;
}

QString PdfText::textIn(const QList<PdfWord>& words, const QRectF& area)
{
    QStringList texts;
    for (const PdfWord& word : wordsIn(words, area))
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

QImage PdfText::render(const QString& pdfPath, int dpi, int page)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QStringList arguments { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
        QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
        QStringLiteral("-png"), pdfPath, prefix };
    if (!run(QStringLiteral("pdftoppm"), arguments, nullptr, nullptr))
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

QStringList PdfText::imageEncodings(const QString& pdfPath)
{
    QByteArray listing;
    if (!run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdfPath }, &listing, nullptr))
        return { QStringLiteral("<pdfimages failed>") };
    // Two header lines, then: page num type width height color comp bpc enc ...
    QStringList encodings;
    const QList<QByteArray> lines = listing.split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns
            = QString::fromUtf8(lines.at(i)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() > 8)
            encodings.append(columns.at(8));
    }
    return encodings;
}

QString PdfText::differences(const QList<PdfWord>& expected, const QList<PdfWord>& actual, double toleranceMm)
{
    QList<PdfWord> left = actual;
    QStringList problems;
    for (const PdfWord& word : expected) {
        qsizetype match = -1;
        for (qsizetype i = 0; i < left.size() && match < 0; ++i) {
            const QRectF& box = left.at(i).mm;
            if (left.at(i).text == word.text && qAbs(box.left() - word.mm.left()) <= toleranceMm
                && qAbs(box.top() - word.mm.top()) <= toleranceMm
                && qAbs(box.right() - word.mm.right()) <= toleranceMm
                && qAbs(box.bottom() - word.mm.bottom()) <= toleranceMm)
                match = i;
        }
        if (match >= 0)
            left.removeAt(match);
        else
            problems << QStringLiteral("missing \"%1\" at %2,%3 mm")
                            .arg(word.text)
                            .arg(word.mm.left(), 0, 'f', 2)
                            .arg(word.mm.top(), 0, 'f', 2);
    }
    for (const PdfWord& word : left)
        problems << QStringLiteral("extra \"%1\" at %2,%3 mm")
                        .arg(word.text)
                        .arg(word.mm.left(), 0, 'f', 2)
                        .arg(word.mm.top(), 0, 'f', 2);
    return problems.join(QStringLiteral("; "));
}

QString PdfText::info(const QString& pdfPath, const QString& field)
{
    QByteArray output;
    if (!run(QStringLiteral("pdfinfo"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath }, &output,
            nullptr))
        return QStringLiteral("<pdfinfo failed>");
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(field)),
            QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QStringList PdfText::fonts(const QString& pdfPath)
{
    QByteArray listing;
    if (!run(QStringLiteral("pdffonts"), { pdfPath }, &listing, nullptr))
        return { QStringLiteral("<pdffonts failed>") };
    // Two header lines, then: name type [type] encoding emb sub uni object ID.
    QStringList fonts;
    const QList<QByteArray> lines = listing.split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns
            = QString::fromUtf8(lines.at(i)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() >= 7)
            fonts.append(columns.first() + QLatin1Char(' ') + columns.at(columns.size() - 5));
    }
    return fonts;
}
