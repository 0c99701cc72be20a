#pragma once

#include "impostazioni.h"

#include "encoding/tipi_codifica.h"
#include "render/oggetto_grafico.h"

#include <QString>

#include <array>
#include <optional>

// The settings' numbers a label draws with, read once per job: nothing changes them while it
// runs, and reading a typed number goes through the locale.
struct campi_numerici {
    double altezza_barre = 0, larghezza_barre = 0;                       // mm
    double xf_des = 0, xf_varie = 0, xf_cl1 = 0, xf_cl2 = 0, xf_cl3 = 0; // size multipliers
};
campi_numerici leggi_campi_numerici(const impostazioni_etichette& imp);

// A label's texts as they were last measured, and what measuring them gave: a list's next row
// with the same texts (the job's own, most often) takes them as they are.
struct testi_misurati {
    std::array<QString, 5> testi; // description, bottom text, free texts 1 to 3, uncut
    QString des;                  // the description as it fits
    std::array<double, 11> misure{};
};

// The values a label job keeps for its whole run, in the target's pixels. The first group is
// fixed for the job; the second changes with the code (and, in a list, with its texts).
struct stato_lavoro {
    double F = 0;               // base font size, points
    double HE = 0, WE = 0;      // label size
    double N = 0;               // labels wanted
    double HC = 0;              // code text height, 0 when it is not printed
    double HB = 0, wn = 0;      // bar height, module width
    double d = 0;               // one millimetre, the corner marks' length
    double punto = 0;           // a dot of the destination, with the module on whole dots
    bool codice_ricorre = true; // the code's parts recur on later labels

    const riga_tipo_codifica* riga = nullptr; // the coding type, nullptr when not known
    opzioni_simbolo opzioni;                  // the user's QR level and Data Matrix size
    risultato_codifica simbolo;               // the encoder's strips and check digit
    QString testo_codice;                     // the human-readable code, its lines
    int M = 0;                                // symbol width in modules
    double WB = 0;                            // whole barcode width
    // Text measures, 0 for a text that is not measured.
    double HD = 0, WD = 0, HV = 0, WV = 0;
    double H1 = 0, W1 = 0, H2 = 0, W2 = 0, H3 = 0, W3 = 0, WL = 0;
    double HT = 0, WT = 0; // the coding type's caption, at half the base size

    campi_numerici campi;                 // read when the job starts
    std::optional<testi_misurati> ultimi; // reset whenever the target may have changed
};

// The text measures of a label, taken once per job (and per code in a list).
void misura_testi(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s);
// The coding type's caption, the job's own: measured once for each pass over the labels.
void misura_didascalia(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s);

// One label whose rectangle starts at (X, Y): what is the same on every label of the job (the
// caption and the corner marks), and what comes with the code (the bars, the code text, the
// free texts, the description and the bottom text); disegna_etichetta draws both.
void disegna_parti_fisse(oggetto_grafico& o, const impostazioni_etichette& imp,
                         const stato_lavoro& s, double X, double Y);
void disegna_parti_del_codice(oggetto_grafico& o, const impostazioni_etichette& imp,
                              const stato_lavoro& s, double X, double Y);
void disegna_etichetta(oggetto_grafico& o, const impostazioni_etichette& imp, const stato_lavoro& s,
                       double X, double Y);
