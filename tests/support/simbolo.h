#pragma once

#include "encoding/tipi_codifica.h"
#include "render/disegna_barre.h"

#include <QStringView>

// A symbol given as the encoder's text form (strips, then "/CD=" digit "/" for UPC-A), as the
// tests write their patterns.
inline risultato_codifica simbolo_da_testo(QStringView pattern) {
    risultato_codifica r;
    r.strisce = pattern.toString(); // the renderer stops at the first character that is no strip
    const qsizetype cd = pattern.indexOf(u"/CD=");
    if (cd >= 0 && cd + 4 < pattern.size()) r.cifra_controllo = pattern[cd + 4].digitValue();
    return r;
}

// disegna_barre for a pattern in text form and a type code ("39", "EAN13"; unknown: no text).
inline void disegna_da_testo(oggetto_grafico& o, QStringView pattern, QStringView codice,
                             QStringView tipo, double altezza, double modulo, int opzioni) {
    disegna_barre(o, simbolo_da_testo(pattern), codice, riga_del_codice(tipo), altezza, modulo,
                  opzioni);
}
