#pragma once

#include "stato_lavoro.h"

#include <vector>

// The measures of the symbol already encoded into s.simbolo: its width in
// modules and the bars' size, in the target's pixels.
void misura_simbolo(oggetto_grafico& o, stato_lavoro& s);
// The code text as it prints and its height; after the free texts' measures (misura_testi).
void misura_testo_codice(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s);

// The codes of a list job one after another along the labels: each label is drawn with its
// row's code and texts, the job's own where the row leaves a text empty. The job's code and
// texts are put back when it ends.
class voci_lavoro {
  public:
    voci_lavoro(const std::vector<voce_elenco>& voci, impostazioni_etichette& imp);
    ~voci_lavoro();
    voci_lavoro(const voci_lavoro&) = delete;
    voci_lavoro& operator=(const voci_lavoro&) = delete;

    // Every label of the list.
    qint64 etichette() const { return totale; }
    // The list's widest symbol into imp.codice and s, for the one size question.
    void al_piu_largo(stato_lavoro& s);
    // Before label k (from 1, in order): where it starts a row, that row's code and texts
    // into the settings, its symbol and measures into s.
    void per_etichetta(qint64 k, oggetto_grafico& o, stato_lavoro& s);

  private:
    void applica(const voce_elenco& v);

    const std::vector<voce_elenco>& elenco;
    impostazioni_etichette& imp;
    const impostazioni_etichette propri; // the job's own code and texts
    qint64 totale = 0;
    std::size_t corrente = 0;
    qint64 fine_corrente = 0; // the last label of the current row
};
