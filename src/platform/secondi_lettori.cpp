#include "secondi_lettori.h"

#include <dmtx.h>
#include <zbar.h>

#include <memory>

namespace {

// The zbar symbology of a type; ZBAR_NONE for one zbar does not read.
zbar::zbar_symbol_type_t simbologia_zbar(tipo_codifica t) {
    switch (t) {
    case tipo_codifica::interleaved_2_5:
        return zbar::ZBAR_I25;
    case tipo_codifica::codice_39:
    case tipo_codifica::codice_32:
        return zbar::ZBAR_CODE39;
    case tipo_codifica::ean8:
        return zbar::ZBAR_EAN8;
    case tipo_codifica::ean13:
        return zbar::ZBAR_EAN13;
    case tipo_codifica::upca:
        return zbar::ZBAR_UPCA;
    case tipo_codifica::codice_128b:
    case tipo_codifica::gs1_128:
        return zbar::ZBAR_CODE128;
    case tipo_codifica::qr:
        return zbar::ZBAR_QRCODE;
    default:
        return zbar::ZBAR_NONE;
    }
}

bool data_matrix(tipo_codifica t) {
    return t == tipo_codifica::data_matrix || t == tipo_codifica::gs1_data_matrix;
}

// GS1 data as ZXing gives it: no separator before the first element.
std::string senza_separatore_iniziale(std::string testo, const riga_tipo_codifica& tipo) {
    if (tipo.gs1 && !testo.empty() && testo.front() == '\x1d') testo.erase(0, 1);
    return testo;
}

std::string con_zbar(const figura_grigia& f, zbar::zbar_symbol_type_t simbologia) {
    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)>
        lettore(zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    // Only the type looked for: another one found in the bars would be a misread.
    zbar::zbar_image_scanner_set_config(lettore.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(lettore.get(), simbologia, zbar::ZBAR_CFG_ENABLE, 1);
    // zbar finds UPC-A through its EAN-13 decoder.
    if (simbologia == zbar::ZBAR_UPCA)
        zbar::zbar_image_scanner_set_config(lettore.get(), zbar::ZBAR_EAN13, zbar::ZBAR_CFG_ENABLE,
                                            1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> figura(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(figura.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(figura.get(), unsigned(f.larghezza), unsigned(f.altezza));
    zbar::zbar_image_set_data(figura.get(), f.punti.data(), f.punti.size(), nullptr);
    if (zbar::zbar_scan_image(lettore.get(), figura.get()) <= 0) return {};
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(figura.get()); s;
         s = zbar::zbar_symbol_next(s))
        if (zbar::zbar_symbol_get_type(s) == simbologia)
            return std::string(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
    return {};
}

std::string con_libdmtx(const figura_grigia& f) {
    // libdmtx reads the dots in place without changing them.
    auto* punti = const_cast<unsigned char*>(f.punti.data());
    DmtxImage* immagine = dmtxImageCreate(punti, f.larghezza, f.altezza, DmtxPack8bppK);
    if (!immagine) return {};
    DmtxDecode* d = dmtxDecodeCreate(immagine, 1);
    std::string testo;
    if (d) {
        // The group separator for FNC1, as ZXing gives GS1 data.
        dmtxDecodeSetProp(d, DmtxPropFnc1, 0x1d);
        while (testo.empty()) {
            DmtxRegion* regione = dmtxRegionFindNext(d, nullptr);
            if (!regione) break;
            if (DmtxMessage* m = dmtxDecodeMatrixRegion(d, regione, DmtxUndefined)) {
                testo.assign(reinterpret_cast<const char*>(m->output), m->outputIdx);
                dmtxMessageDestroy(&m);
            }
            dmtxRegionDestroy(&regione);
        }
        dmtxDecodeDestroy(&d);
    }
    dmtxImageDestroy(&immagine);
    return testo;
}

} // namespace

std::string leggi_con_secondo_lettore(const figura_grigia& figura, const riga_tipo_codifica& tipo) {
    if (figura.larghezza <= 0 || figura.altezza <= 0) return {};
    if (data_matrix(tipo.tipo)) return senza_separatore_iniziale(con_libdmtx(figura), tipo);
    const zbar::zbar_symbol_type_t s = simbologia_zbar(tipo.tipo);
    if (s == zbar::ZBAR_NONE) return {};
    return senza_separatore_iniziale(con_zbar(figura, s), tipo);
}

const char* nome_secondo_lettore(const riga_tipo_codifica& tipo) {
    if (data_matrix(tipo.tipo)) return "libdmtx";
    return simbologia_zbar(tipo.tipo) == zbar::ZBAR_NONE ? "" : "zbar";
}
