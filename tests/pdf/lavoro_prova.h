#pragma once

#include "job/impostazioni.h"
#include "render/oggetto_grafico.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// The label job as the command line runs it, onto o as its printer: copie labels of codice on
// the default sheet (2 x 10 labels of 72 x 23 mm on A4), with or without its texts (the code
// in clear and the caption), questions answered Yes. errore gives the target's refusal; true
// when the job completed.
struct lavoro_prova {
    QString codice = QStringLiteral("ABC123");
    int copie = 20;
    bool testi = true;
};
// With elenco, a list job: its rows in place of the code and copies.
bool esegui_lavoro(oggetto_grafico& o, const lavoro_prova& l,
                   const std::function<QString()>& errore = {},
                   const std::vector<voce_elenco>* elenco = nullptr);

// The default sheet's label cells on a page rasterised at dpi: x, y, width, height in pixels.
struct cella {
    int x, y, larghezza, altezza;
};
std::vector<cella> celle_del_foglio(const impostazioni_etichette& imp, int dpi);

// What the reader finds in a cell of a page, taken with its surroundings up to margine pixels
// on each side and set on white, so that a symbol wider than its cell keeps its quiet zones.
std::string leggi_cella(const QImage& pagina, const cella& k, int margine = 0);
