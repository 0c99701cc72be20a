#pragma once

#include "impostazioni.h"

#include <QString>

// The values a label job keeps for its whole run, in the target's pixels.
struct stato_lavoro {
    QString P;                     // width pattern
    double F = 0;                  // base font size, points
    double HE = 0, WE = 0;         // label size
    double N = 0;                  // labels wanted
    int M = 0;                     // pattern width in modules
    double HC = 0;                 // code text height, 0 when it is not printed
    double HB = 0, WB = 0, wn = 0; // bar height, whole barcode width, module width
    // Text measures, 0 for a text that is not measured.
    double HD = 0, WD = 0, HV = 0, WV = 0;
    double H1 = 0, W1 = 0, H2 = 0, W2 = 0, H3 = 0, W3 = 0, WL = 0;
};

// The label content of one label whose rectangle starts at (X, Y), and the text measures it
// needs, taken once per job.
void misura_testi(impostazioni_etichette& imp, stato_lavoro& s);
void disegna_etichetta(const impostazioni_etichette& imp, const stato_lavoro& s, double X,
                       double Y);
