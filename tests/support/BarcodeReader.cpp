#include "BarcodeReader.h"

// Results give their text as UTF-8 std::string.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace {

ZXing::Results readItf(const QImage& image, int maxSymbols)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::ITF);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    hints.setMaxNumberOfSymbols(quint8(maxSymbols));
    return ZXing::ReadBarcodes(view, hints);
}

QString textOf(const ZXing::Result& result)
{
    return QString::fromStdString(result.text());
}

} // namespace

QString decodeItf(const QImage& image)
{
    const ZXing::Results results = readItf(image, 1);
    for (const ZXing::Result& result : results) {
        if (result.isValid())
            return textOf(result);
    }
    return QString();
}

QStringList decodeAllItf(const QImage& image)
{
    ZXing::Results results = readItf(image, 255);
    std::stable_sort(results.begin(), results.end(), [](const ZXing::Result& a, const ZXing::Result& b) {
        return a.position().topLeft().y < b.position().topLeft().y;
    });
    QStringList texts;
    for (const ZXing::Result& result : results) {
        if (result.isValid())
            texts << textOf(result);
    }
    return texts;
}
