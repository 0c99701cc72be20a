#pragma once

#include "destinazioni.h"

#include "job/impostazioni.h"

#include "correzione/correzione.h"

#include <QByteArray>
#include <QSizeF>

#include <vector>

// The preflight of a label job, before paper is used: the document the destination would get,
// made in memory by the same PDF target with the same settings, its pages drawn by pdftoppm at
// the destination's resolution and every label read back from its own rectangle (labels of the
// same place and content once). The preview picture is not what is checked.

// documento_destinazione, how the destination makes its document: destinazioni.h.

struct esito_verifica {
    bool completato = false; // false: the job itself refused (its message was shown)
    bool leggibili = false;  // every label that can be checked reads
    bool avvertenze = false; // they read, but some only just: resoconto says why
    QString resoconto;       // "3 etichette su 3 leggibili a 300 dpi", or what is wrong
    QByteArray documento;    // the document that was read
    int pagine = 0;          // its pages
};

// With elenco, the list job: its rows' labels one after another, as the job draws them.
esito_verifica verifica_foglio(impostazioni_etichette imp, const documento_destinazione& documento,
                               double dpi, const std::vector<voce_elenco>* elenco = nullptr);
