/*
 * Turns a bar pattern into a grey picture and reads such pictures back with ZXing, so that the
 * encoders are checked by a decoder that shares none of their code. disegna_pattern paints the
 * strips and leggi decodes any immagine_grigia, whether it was painted here or made from a page.
 */
#include "decodifica.h"

#include "encoding/barre.h"

#include <ZXing/ReadBarcode.h>

namespace {

ZXing::BarcodeFormat formato(lettore tipo) {
    switch (tipo) {
    case lettore::code39:
        return ZXing::BarcodeFormat::Code39;
    case lettore::code128:
        return ZXing::BarcodeFormat::Code128;
    case lettore::itf:
        return ZXing::BarcodeFormat::ITF;
    case lettore::ean8:
        return ZXing::BarcodeFormat::EAN8;
    case lettore::ean13:
        return ZXing::BarcodeFormat::EAN13;
    case lettore::upca:
        return ZXing::BarcodeFormat::UPCA;
    case lettore::data_matrix:
        return ZXing::BarcodeFormat::DataMatrix;
    case lettore::qr:
        return ZXing::BarcodeFormat::QRCode;
    }
    // Reached only by a value outside the enumeration, since the switch covers each lettore.
    return ZXing::BarcodeFormat::None;
}

} // namespace

// One row of columns is built first and then repeated for the full height. At 3 pixels a module, a
// strip 2 modules wide adds 6 columns and each quiet zone 30. A character of zero width ends the
// pattern, and what follows it is not drawn.
immagine_grigia disegna_pattern(QStringView pattern, int punti_per_modulo, int altezza) {
    constexpr int quiete = 10;
    std::vector<bool> colonne(std::size_t(quiete * punti_per_modulo), false);
    for (const QChar c : pattern) {
        const int w = moduli_striscia(c);
        if (w == 0) break;
        // Characters up to '4' are bars; any later one that has a width is a space.
        const bool barra = c.unicode() <= u'4';
        colonne.insert(colonne.end(), std::size_t(w * punti_per_modulo), barra);
    }
    colonne.insert(colonne.end(), std::size_t(quiete * punti_per_modulo), false);

    immagine_grigia immagine;
    immagine.larghezza = int(colonne.size());
    immagine.altezza = altezza;
    immagine.punti.resize(std::size_t(immagine.larghezza) * std::size_t(altezza));
    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < immagine.larghezza; ++x)
            immagine.punti[std::size_t(y) * std::size_t(immagine.larghezza) + std::size_t(x)] =
                colonne[std::size_t(x)] ? 0 : 255;
    return immagine;
}

std::string leggi(const immagine_grigia& immagine, lettore tipo) {
    // The view only refers to the pixels, so immagine must outlive it, and rows must follow each
    // other without padding.
    const ZXing::ImageView vista(immagine.punti.data(), immagine.larghezza, immagine.altezza,
                                 ZXing::ImageFormat::Lum);
    ZXing::DecodeHints suggerimenti;
    suggerimenti.setFormats(formato(tipo));
    suggerimenti.setTryHarder(true);
    // Bars that run across the picture are not tried, so a caller with a turned label has to
    // rotate it first.
    suggerimenti.setTryRotate(false);
    const ZXing::Result risultato = ZXing::ReadBarcode(vista, suggerimenti);
    if (!risultato.isValid()) return {};
    return risultato.text();
}
