// Apart from the zxing-cpp reader: ZXing's headers define a macro that
// breaks ZBar's C++ header.
#include "BarcodeReader.h"

#include <zbar.h>

#include <memory>

QString decodeItfZbar(const QImage& image)
{
    if (image.isNull())
        return QString();
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // ZBar wants the rows packed, without Qt's padding.
    QByteArray luminance;
    luminance.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        luminance.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());

    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> frame(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar::zbar_image_set_data(frame.get(), luminance.constData(), unsigned(luminance.size()), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), frame.get()) <= 0)
        return QString();
    const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame.get());
    return symbol ? QString::fromUtf8(zbar::zbar_symbol_get_data(symbol)) : QString();
}
