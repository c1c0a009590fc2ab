#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What a printer would put on paper: a PDF rasterised as a CUPS driver does
// it (cupsfilter with the driver's PPD, down to the raster its last filter
// would take) or by Ghostscript alone at a given resolution, black and white
// at one bit per dot.
class PrinterRaster
{
public:
    // One page as dots, with where it lies on the paper.
    struct Page
    {
        QImage image;
        int dpiX = 0;
        int dpiY = 0;
        // The paper's point, in mm from its top-left corner, of the image's
        // first dot: a driver leaves out the margins it cannot print.
        QPointF originMm;

        bool isNull() const { return image.isNull(); }
        // The dots covering `mm` on the paper (clipped to the page).
        QImage area(const QRectF& mm) const;
    };

    PrinterRaster();

    // False when cupsfilter, Ghostscript, ppdc or CUPS's sample drivers are
    // not installed.
    static bool available();

    // The PPD of one of CUPS's sample drivers by its file name
    // ("epson24.ppd", "laserjet.ppd", "zebraep2.ppd"), built once with ppdc;
    // empty, with `error` set, on failure.
    QString sampleDriver(const QString& fileName, QString* error = nullptr);

    // The first page of `pdf` through the driver's filters, with job options
    // such as "Resolution=180dpi".
    Page cupsfilter(
        const QString& pdf, const QString& ppd, const QStringList& options, QString* error = nullptr);
    // The first page of `pdf` as Ghostscript rasterises it at `dpi`.
    Page ghostscript(const QString& pdf, int dpi, QString* error = nullptr);

private:
    QTemporaryDir m_dir;
    bool m_driversBuilt = false;
};
