// The pages: each one's start, its transformation from the grid's pixels to the paper's
// points, its end (handed to the threads or written at once) and its objects, with the
// resource dictionaries the pages and forms share.
#include "scrittore_pdf.h"

#include "compressione_pdf.h"
#include "flusso_pdf.h"
#include "sintassi_pdf.h"

#include <cmath>
#include <initializer_list>

using namespace sintassi_pdf;

QByteArray scrittore_pdf::risorse(const flusso& f) const {
    QByteArray r("<<");
    if (!f.facce.empty() || !f.fonti_barre.empty()) {
        r.append("/Font<<");
        for (const int k : f.facce) {
            r.append("/F");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, oggetti_facce[std::size_t(k)]);
        }
        for (const int k : f.fonti_barre) {
            r.append("/B");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, fonti_barre[std::size_t(k)].oggetto);
        }
        r.append(">>");
    }
    if (!f.moduli.empty()) {
        r.append("/XObject<<");
        for (const int k : f.moduli) {
            r.append("/X");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, oggetti_moduli[std::size_t(k)]);
        }
        r.append(">>");
    }
    r.append(">>");
    return r;
}

int scrittore_pdf::oggetto_risorse(const QByteArray& r) {
    const QByteArray chiave = impronta(r);
    if (const int n = condiviso(risorse_scritte, chiave)) return n;
    const int n = nuovo_oggetto();
    scrivi_oggetto(n, r);
    risorse_scritte.emplace(chiave, n);
    ++numeri.risorse;
    return n;
}

void scrittore_pdf::inizia_pagina(double larghezza, double altezza) {
    if (aperta) fine_pagina();
    if (!fine() || finito) return;
    aperta = true;
    pagina = std::make_unique<flusso>();
    // Pages of one job are much alike: the room of the last one spares growing it anew.
    pagina->byte.reserve(byte_ultima_pagina);
    larghezza_pagina = larghezza;
    altezza_pagina = altezza;
}

QByteArray scrittore_pdf::trasformazione_pagina(double punto) const {
    QByteArray cm;
    const auto numeri = [&cm](std::initializer_list<double> v, int decimali) {
        for (const double x : v) {
            aggiungi(cm, x, decimali);
            cm.append(' ');
        }
    };
    if (!pagine_girate) {
        // (x, y) -> (x + sx, y + sy) on the paper, y upwards from its height.
        numeri({punto, 0, 0, -punto}, 10);
        numeri({scostamento_x * punto, (altezza_pagina - scostamento_y) * punto}, 4);
    } else {
        // Turned a quarter anticlockwise: the grid's x runs up the paper from a whole pixel
        // near its bottom edge, its y to the right: (x, y) -> (y + sx, K - x + sy).
        const double k = std::round(larghezza_pagina);
        numeri({0, punto, punto, 0}, 10);
        numeri({scostamento_x * punto, (larghezza_pagina - k - scostamento_y) * punto}, 4);
    }
    cm.append("cm\n");
    return cm;
}

void scrittore_pdf::fine_pagina() {
    if (!aperta) return;
    aperta = false;
    flusso& f = *pagina;
    chiudi_corsa(f);
    chiudi_catena(f);
    posa_moduli(f);
    const double punto = 72.0 / punti_per_pollice;
    auto p = std::make_unique<pagina_di_fondo>();
    // Pixels, y downwards, to points: one transformation for the whole page.
    p->contenuto = trasformazione_pagina(punto);
    p->contenuto.reserve(p->contenuto.size() + f.byte.size());
    p->contenuto.append(f.byte);
    byte_ultima_pagina = f.byte.size();
    p->risorse = risorse(f);
    // Points to three decimals, as the page's millimetres give them.
    p->dizionario = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 ";
    aggiungi(p->dizionario, (pagine_girate ? altezza_pagina : larghezza_pagina) * punto, 3);
    p->dizionario.append(' ');
    aggiungi(p->dizionario, (pagine_girate ? larghezza_pagina : altezza_pagina) * punto, 3);
    p->dizionario.append("]/Resources ");
    pagina.reset();
    ++numeri.pagine;
    // A small page (labels placed as forms) is done here: handing it over costs more than it
    // saves, and a page like one before is then never compressed at all.
    constexpr qsizetype pagina_da_affidare = 16384;
    if (p->contenuto.size() < pagina_da_affidare || !avvia_sfondo()) {
        completa_pagine(); // the pages before it go first
        p->chiave = impronta(p->contenuto);
        scrivi_pagina(*p);
        return;
    }
    // The oldest out first when enough wait, so that drawing runs ahead of them by little.
    if (sfondo->piena()) completa_pagine(1);
    sfondo->affida(std::move(p));
}

void scrittore_pdf::scrivi_pagina(const pagina_di_fondo& p) {
    int n_contenuto = condiviso(contenuti_scritti, p.chiave);
    if (n_contenuto == 0) {
        n_contenuto = nuovo_oggetto();
        if (p.compressa)
            scrivi_flusso(n_contenuto, {}, p.contenuto, p.compresso);
        else
            scrivi_flusso(n_contenuto, {}, p.contenuto);
        contenuti_scritti.emplace(p.chiave, n_contenuto);
        ++numeri.contenuti;
    }
    const int n_risorse = oggetto_risorse(p.risorse);
    const int n = nuovo_oggetto();
    QByteArray d = p.dizionario;
    riferimento(d, n_risorse);
    d.append("/Contents ");
    riferimento(d, n_contenuto);
    d.append(">>");
    scrivi_oggetto(n, d);
    pagine.push_back(n);
}
