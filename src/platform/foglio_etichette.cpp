#include "foglio_etichette.h"

#include "common/numeri.h"
#include "encoding/barre.h"
#include "encoding/codifica.h"
#include "encoding/tipi_codifica.h"
#include "modelli/modelli.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr double mm_per_punto = 25.4 / 72;

// A text line's height for a font of punti points times its multiplier: the line Qt gives a
// sans face, about 1.15 of its size.
double riga_mm(double punti, const QString& moltiplicatore) {
    const double x = moltiplicatore.isEmpty() ? 1.0 : numero(moltiplicatore);
    // A multiplier of zero or less counts as 1, like an empty one. 10 points with none give 10 ×
    // 1.15 × 0.3528, about 4.06 mm.
    return punti * (x > 0 ? x : 1.0) * 1.15 * mm_per_punto;
}

} // namespace

QString rifiuto_lunghezza_rotolo(const descrizione_coda& coda, double lunghezza_mm) {
    if (!coda.rotolo() || lunghezza_mm <= 0) return {};
    const double minimo = coda.rotolo_minimo->height(), massimo = coda.rotolo_massimo->height();
    // The slack of 0.005 mm forgives small rounding at either limit: with a minimum of 20, 19.996
    // passes and 19.99 is refused.
    if (lunghezza_mm + 0.005 >= minimo && lunghezza_mm - 0.005 <= massimo) return {};
    const QLocale l;
    return QStringLiteral("Lunghezza del rotolo fuori dai limiti della stampante %1: da %2 a %3 mm")
        .arg(coda.nome, testo_campo(minimo, l), testo_campo(massimo, l));
}

bool una_etichetta_per_pagina(const impostazioni_etichette& imp) {
    return numero(imp.et_v) == 1 && numero(imp.et_o) == 1;
}

// Makes a grid for which una_etichetta_per_pagina is true: one label of the given size, with every
// distance at zero.
void foglio_di_una_etichetta(impostazioni_etichette& imp, QSizeF mm) {
    const QLocale l;
    imp.et_v = imp.et_o = QStringLiteral("1");
    imp.l_e = testo_campo(mm.width(), l);
    imp.a_e = testo_campo(mm.height(), l);
    imp.d_alto = imp.d_sinistra = imp.d_e_v = imp.d_e_o = QStringLiteral("0");
}

bool contenuto_piu_largo_che_alto(const impostazioni_etichette& imp, double punti_font) {
    const riga_tipo_codifica* tipo = riga_del_codice(imp.regole.tipo_codifica);
    // A code type not in the table cannot be measured and counts as not wider.
    if (!tipo) return false;
    const risultato_codifica simbolo = codifica(*tipo, imp.codice.toUpper());
    // Only the bars give the width; text lines add height. 95 modules of 0.33 mm make 31.35, more
    // than bars of 20 mm with one 10-point line, 24.06. Equal sides give false.
    const double larghezza = larghezza_in_moduli(simbolo.strisce) * numero(imp.larghezza_barre);
    double altezza = numero(imp.altezza_barre);
    if (imp.chk_stampa_cc && imp.opt_cc_sotto) altezza += riga_mm(punti_font, {});
    if (!imp.des.isEmpty()) altezza += riga_mm(punti_font, imp.xf_des);
    if (!imp.varie.isEmpty()) altezza += riga_mm(punti_font, imp.xf_varie);
    return larghezza > altezza;
}
