#pragma once

#include "destinazioni.h"

#include "job/impostazioni.h"

#include <QPageSize>

// The preflight of a label job, before paper is used: the first sheet drawn into a picture at
// the destination's resolution, and the label read back from its own rectangle (identical
// labels are read once).
struct esito_verifica {
    bool completato = false; // false: the job itself refused (its message was shown)
    bool leggibili = false;  // every label that can be checked reads
    QString resoconto;       // "3 etichette su 3 leggibili a 300 dpi", or what is wrong
};
esito_verifica verifica_foglio(impostazioni_etichette imp, const QPageSize& pagina,
                               const carattere_font& font, double dpi);
