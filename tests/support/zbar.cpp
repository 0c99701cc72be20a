/*
 * Flattens the picture to packed 8-bit grey, scans it once with a fresh zbar scanner and collects
 * each symbol's text in zbar's own order.
 */
#include "zbar.h"

#include <zbar.h>

#include <memory>

QStringList leggi_con_zbar(const QImage& immagine) {
    const QImage grigio = immagine.convertToFormat(QImage::Format_Grayscale8);
    const int l = grigio.width(), a = grigio.height();
    std::vector<unsigned char> punti(std::size_t(l) * std::size_t(a));
    // QImage pads its rows to four bytes while Y800 has no padding, so rows go one by one: 285
    // pixels wide means 288 bytes a row.
    for (int y = 0; y < a; ++y)
        std::copy_n(grigio.constScanLine(y), l, punti.begin() + std::ptrdiff_t(y) * l);
    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)>
        lettore(zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(lettore.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    // Without this zbar reports UPC-A as EAN-13, with a leading zero.
    zbar::zbar_image_scanner_set_config(lettore.get(), zbar::ZBAR_UPCA, zbar::ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> figura(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(figura.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(figura.get(), unsigned(l), unsigned(a));
    // With no cleanup handler, punti keeps the pixels and must outlive figura.
    zbar::zbar_image_set_data(figura.get(), punti.data(), punti.size(), nullptr);
    QStringList letti;
    if (zbar::zbar_scan_image(lettore.get(), figura.get()) <= 0) return letti;
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(figura.get()); s;
         s = zbar::zbar_symbol_next(s))
        letti << QString::fromUtf8(zbar::zbar_symbol_get_data(s));
    return letti;
}
