#include "dmtx.h"

#include <dmtx.h>

#include <memory>
#include <vector>

QByteArray leggi_con_dmtx(const QImage& immagine) {
    const QImage grigio = immagine.convertToFormat(QImage::Format_Grayscale8);
    const int l = grigio.width(), a = grigio.height();
    std::vector<unsigned char> punti(std::size_t(l) * std::size_t(a));
    for (int y = 0; y < a; ++y)
        std::copy_n(grigio.constScanLine(y), l, punti.begin() + std::ptrdiff_t(y) * l);
    const auto via = [](auto* p, auto distruggi) {
        return std::unique_ptr<std::remove_pointer_t<decltype(p)>, void (*)(decltype(p))>(
            p, distruggi);
    };
    auto figura = via(dmtxImageCreate(punti.data(), l, a, DmtxPack8bppK),
                      [](DmtxImage* p) { dmtxImageDestroy(&p); });
    if (!figura) return {};
    auto lettura =
        via(dmtxDecodeCreate(figura.get(), 1), [](DmtxDecode* p) { dmtxDecodeDestroy(&p); });
    if (!lettura) return {};
    auto regione = via(dmtxRegionFindNext(lettura.get(), nullptr),
                       [](DmtxRegion* p) { dmtxRegionDestroy(&p); });
    if (!regione) return {};
    auto messaggio = via(dmtxDecodeMatrixRegion(lettura.get(), regione.get(), DmtxUndefined),
                         [](DmtxMessage* p) { dmtxMessageDestroy(&p); });
    if (!messaggio) return {};
    return QByteArray(reinterpret_cast<const char*>(messaggio->output),
                      qsizetype(messaggio->outputIdx));
}
