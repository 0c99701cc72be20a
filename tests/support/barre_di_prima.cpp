/*
 * Draws a symbol's bars as runs of vertical lines one unit apart, starting at the object's current
 * position. Bars and spaces both advance x, but only bars are drawn, and a character of zero width
 * ends the symbol.
 */
#include "barre_di_prima.h"

#include "encoding/barre.h"

#include <algorithm>
#include <cmath>

namespace {

void disegna_barra(oggetto_grafico& o, double x, double xe, double y0, double altezza) {
    if (!(xe >= x)) return; // a negative width, or not a number
    const double margine = 2;
    // Steps outside the drawing area, beyond a margin of 2, are skipped while the lines keep the
    // fraction of x: x = -5.5 starts at k = 4, thus at -1.5.
    const double primo = std::max(0.0, std::ceil(-margine - x));
    const double ultimo = std::floor(std::min(xe, o.ScaleWidth() + margine) - x);
    for (double k = primo; k <= ultimo; ++k)
        o.Line(x + k, y0, x + k, y0 + altezza, nero);
}

} // namespace

void disegna_barre_di_prima(oggetto_grafico& o, const risultato_codifica& simbolo, double altezza,
                            double modulo) {
    const double y0 = o.CurrentY();
    double x = o.CurrentX();
    for (const QChar c : simbolo.strisce) {
        const int w = moduli_striscia(c);
        if (w == 0) break;
        const double xe = x + w * modulo;
        if (e_barra(c)) disegna_barra(o, x, xe, y0, altezza);
        x = xe;
    }
}
