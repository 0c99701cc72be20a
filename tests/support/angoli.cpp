#include "angoli.h"

#include <cmath>

namespace {

bool scuro(const QImage& g, int x, int y) {
    return x >= 0 && y >= 0 && x < g.width() && y < g.height() && qGray(g.pixel(x, y)) < 128;
}

} // namespace

std::optional<QPointF> angolo_vicino(const QImage& pagina, QPointF atteso, int raggio) {
    const int ax = int(std::floor(atteso.x())), ay = int(std::floor(atteso.y()));
    // The arms are a millimetre long: from 2 to 5 pixels past the corner lies only this mark
    // at any resolution from 150 dpi.
    std::optional<int> colonna, riga;
    for (int x = ax - raggio; x <= ax + raggio && !colonna; ++x) {
        int scuri = 0;
        for (int y = ay + raggio + 1; y <= ay + raggio + 3; ++y)
            scuri += scuro(pagina, x, y);
        if (scuri == 3) colonna = x;
    }
    for (int y = ay - raggio; y <= ay + raggio && !riga; ++y) {
        int scuri = 0;
        for (int x = ax + raggio + 1; x <= ax + raggio + 3; ++x)
            scuri += scuro(pagina, x, y);
        if (scuri == 3) riga = y;
    }
    if (!colonna || !riga) return std::nullopt;
    // The centre of the pixel the line lies on.
    return QPointF(*colonna + 0.5, *riga + 0.5);
}
