#include "support/PrinterRaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cups/raster.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const QString kSampleDrivers = QStringLiteral("/usr/share/cups/drv/sample.drv");
constexpr double kMmPerPoint = 25.4 / 72.0;

QString findTool(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found
            = QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    return found;
}

void fail(QString* error, const QString& what)
{
    if (error)
        *error = what;
}

// Runs a tool to its end; its standard output goes to `outputFile` when one
// is named.
bool run(const QString& tool, const QStringList& arguments, const QString& outputFile, QString* error)
{
    QProcess process;
    // The tests point libcups at a scheduler of their own; the filters must
    // find the system's own configuration.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CUPS_SERVERROOT"));
    environment.remove(QStringLiteral("CUPS_SERVER"));
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(findTool(tool), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        fail(error,
            QStringLiteral("%1 %2: %3 %4")
                .arg(tool, arguments.join(QLatin1Char(' ')), process.errorString(),
                    QString::fromLocal8Bit(process.readAllStandardError().right(2000))));
        return false;
    }
    return true;
}

struct RasterClose
{
    void operator()(cups_raster_t* raster) const { cupsRasterClose(raster); }
};

PrinterRaster::Page readCupsRaster(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, QStringLiteral("cannot open %1").arg(path));
        return {};
    }
    const std::unique_ptr<cups_raster_t, RasterClose> raster(cupsRasterOpen(fd, CUPS_RASTER_READ));
    cups_page_header2_t header;
    PrinterRaster::Page page;
    if (!raster || !cupsRasterReadHeader2(raster.get(), &header)) {
        ::close(fd);
        fail(error, QStringLiteral("%1 holds no raster page").arg(path));
        return {};
    }
    const bool black = header.cupsColorSpace == CUPS_CSPACE_K;
    const bool white = header.cupsColorSpace == CUPS_CSPACE_W || header.cupsColorSpace == CUPS_CSPACE_SW;
    if ((!black && !white) || (header.cupsBitsPerPixel != 1 && header.cupsBitsPerPixel != 8)) {
        ::close(fd);
        fail(error,
            QStringLiteral("raster of colour space %1 at %2 bits per dot")
                .arg(header.cupsColorSpace)
                .arg(header.cupsBitsPerPixel));
        return {};
    }

    const int width = int(header.cupsWidth);
    const int height = int(header.cupsHeight);
    QByteArray line(int(header.cupsBytesPerLine), Qt::Uninitialized);
    if (header.cupsBitsPerPixel == 1) {
        page.image = QImage(width, height, QImage::Format_Mono);
        // A set bit is ink in a black space, paper in a white one.
        page.image.setColorTable(
            black ? QVector<QRgb> { 0xffffffff, 0xff000000 } : QVector<QRgb> { 0xff000000, 0xffffffff });
    } else {
        page.image = QImage(width, height, QImage::Format_Grayscale8);
    }
    for (int y = 0; y < height; ++y) {
        if (cupsRasterReadPixels(raster.get(), reinterpret_cast<uchar*>(line.data()), header.cupsBytesPerLine)
            != header.cupsBytesPerLine) {
            ::close(fd);
            fail(error, QStringLiteral("%1 ends at line %2 of %3").arg(path).arg(y).arg(height));
            return {};
        }
        uchar* out = page.image.scanLine(y);
        if (header.cupsBitsPerPixel == 1) {
            std::memcpy(out, line.constData(), size_t((width + 7) / 8));
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = black ? uchar(255 - uchar(line.at(x))) : uchar(line.at(x));
        }
    }
    ::close(fd);
    page.dpiX = int(header.HWResolution[0]);
    page.dpiY = int(header.HWResolution[1]);
    page.originMm = QPointF(header.ImagingBoundingBox[0] * kMmPerPoint,
        (double(header.PageSize[1]) - header.ImagingBoundingBox[3]) * kMmPerPoint);
    return page;
}

// A binary PBM ("P4") as Ghostscript writes it. Qt's own reader widens it
// to 32 bits a dot, past its allocation limit at 720 dpi and more.
QImage readPbm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> fields;
    while (fields.size() < 3 && !file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('#'))
            continue;
        fields << line.split(' ');
        fields.removeAll(QByteArray());
    }
    if (fields.size() != 3 || fields.at(0) != "P4")
        return {};
    const int width = fields.at(1).toInt();
    const int height = fields.at(2).toInt();
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_Mono);
    // A set bit is ink.
    image.setColorTable({ 0xffffffff, 0xff000000 });
    const qint64 bytesPerLine = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        if (file.read(reinterpret_cast<char*>(image.scanLine(y)), bytesPerLine) != bytesPerLine)
            return {};
    }
    return image;
}

} // namespace

QImage PrinterRaster::Page::area(const QRectF& mm) const
{
    const QRectF onImage = mm.translated(-originMm);
    const QRect dots = QRectF(QPointF(onImage.left() * dpiX / 25.4, onImage.top() * dpiY / 25.4),
        QPointF(onImage.right() * dpiX / 25.4, onImage.bottom() * dpiY / 25.4))
                           .toAlignedRect()
                           .intersected(image.rect());
    return image.copy(dots);
}

PrinterRaster::PrinterRaster()
    : m_dir(QDir::tempPath() + QStringLiteral("/gpsraster-XXXXXX"))
{
}

bool PrinterRaster::available()
{
    for (const char* tool : { "cupsfilter", "gs", "ppdc" }) {
        if (findTool(QLatin1String(tool)).isEmpty())
            return false;
    }
    return QFileInfo::exists(kSampleDrivers)
        && QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/gstoraster"));
}

QString PrinterRaster::sampleDriver(const QString& fileName, QString* error)
{
    const QString folder = m_dir.filePath(QStringLiteral("ppd"));
    if (!m_driversBuilt) {
        if (!m_dir.isValid() || !QDir().mkpath(folder)) {
            fail(error, QStringLiteral("no temporary folder"));
            return {};
        }
        if (!run(QStringLiteral("ppdc"), { QStringLiteral("-d"), folder, kSampleDrivers }, QString(), error))
            return {};
        m_driversBuilt = true;
    }
    const QString ppd = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(ppd)) {
        fail(error, QStringLiteral("ppdc made no %1").arg(fileName));
        return {};
    }
    return ppd;
}

PrinterRaster::Page PrinterRaster::cupsfilter(
    const QString& pdf, const QString& ppd, const QStringList& options, QString* error)
{
    QStringList arguments { QStringLiteral("-p"), ppd, QStringLiteral("-m"),
        QStringLiteral("application/vnd.cups-raster") };
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    arguments << pdf;
    const QString output = m_dir.filePath(QStringLiteral("page.ras"));
    if (!run(QStringLiteral("cupsfilter"), arguments, output, error))
        return {};
    return readCupsRaster(output, error);
}

PrinterRaster::Page PrinterRaster::ghostscript(const QString& pdf, int dpi, QString* error)
{
    const QString output = m_dir.filePath(QStringLiteral("page.pbm"));
    const QStringList arguments { QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
        QStringLiteral("-dNOPAUSE"), QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
        QStringLiteral("-sDEVICE=pbmraw"), QStringLiteral("-r%1").arg(dpi),
        QStringLiteral("-sOutputFile=") + output, pdf };
    if (!run(QStringLiteral("gs"), arguments, QString(), error))
        return {};
    Page page;
    page.image = readPbm(output);
    if (page.image.isNull()) {
        fail(error, QStringLiteral("cannot read %1").arg(output));
        return {};
    }
    page.dpiX = dpi;
    page.dpiY = dpi;
    return page;
}
