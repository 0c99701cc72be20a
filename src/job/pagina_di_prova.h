#pragma once

#include "render/oggetto_grafico.h"

// The calibration page: lines at 10 mm from each edge of the paper, crosses at known
// distances, rulers in mm along the top and the left, and what to measure with a ruler to find
// the printer's correction. It is drawn without correction, on the target's whole surface (the
// paper), and leaves the target's unit, font, pen and current point as they were.
void disegna_pagina_di_prova(oggetto_grafico& o);

// Where its marks go on a paper of that size, in mm from the top-left corner.
struct segni_pagina_di_prova {
    static constexpr double linea = 10; // from each edge
    double larghezza = 0, altezza = 0;
    double x_a = 0, y_a = 0; // cross A; B is on its row, C on its column
    double x_b = 0, y_c = 0;
    bool con_b() const { return x_b > x_a; }
    bool con_c() const { return y_c > y_a; }
};
segni_pagina_di_prova segni_per(double larghezza_mm, double altezza_mm);
