/*
 * Finds which positions of a rasterised sheet hold a label. posti_con_etichetta goes through the
 * template's positions: posto_mm gives the corner in mm, the correction moves it, in_pixel
 * converts it and angolo_vicino searches the image around that point. A corner that is found is
 * measured with scarto, and more than one pixel of error on either axis is a test failure that
 * does not stop the loop.
 */
#include "angoli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A point outside the image counts as light, so a search near the paper's edge needs no clipping.
bool scuro(const QImage& g, int x, int y) {
    return x >= 0 && y >= 0 && x < g.width() && y < g.height() && qGray(g.pixel(x, y)) < 128;
}

} // namespace

std::optional<QPointF> angolo_vicino(const QImage& pagina, QPointF atteso, int raggio) {
    const int ax = int(std::floor(atteso.x())), ay = int(std::floor(atteso.y()));
    // The arms are a millimetre long: from 2 to 5 pixels past the corner lies only this mark
    // at any resolution from 150 dpi.
    std::optional<int> colonna, riga;
    // With raggio 4 the probe reads rows ay+5 to ay+7, below any row where the horizontal arm is
    // sought; the leftmost column dark in all three wins.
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

// For c = 10.5 the pixel covers 10 to 11: t = 10.2 gives 0, t = 11.3 gives 0.3.
double scarto(double c, double t) {
    return std::max({0.0, (c - 0.5) - t, t - (c + 0.5)});
}

// With 3 columns, p = 5 gives r = 1 and c = 1, the second label of the second row.
QPointF posto_mm(const modello_etichette& m, int p) {
    const int r = (p - 1) / m.colonne, c = (p - 1) % m.colonne;
    return {m.margine_sinistro + c * (m.larghezza + m.distanza_orizzontale),
            m.margine_alto + r * (m.altezza + m.distanza_verticale)};
}

std::vector<int> posti_con_etichetta(const QImage& pagina, const modello_etichette& m, int dpi,
                                     const correzione_stampante& c) {
    std::vector<int> posti;
    for (int p = 1; p <= m.righe * m.colonne; ++p) {
        const QPointF mm = applica_correzione(c, posto_mm(m, p));
        const QPointF atteso(in_pixel(mm.x(), dpi), in_pixel(mm.y(), dpi));
        const auto trovato = angolo_vicino(pagina, atteso);
        // No mark means an empty position, which is left out of the result and is not a failure.
        if (!trovato) continue;
        posti.push_back(p);
        EXPECT_LE(scarto(trovato->x(), atteso.x()), 1.0) << "position " << p;
        EXPECT_LE(scarto(trovato->y(), atteso.y()), 1.0) << "position " << p;
    }
    return posti;
}
