/*
 * Answers a label job's questions from one of two sources fixed at construction: the program's
 * printer or a document the caller owns. A null stampa means the second, and documento is set
 * then.
 */
#include "ambiente_programma.h"

ambiente_programma::ambiente_programma(stampante_programma& s, crea_anteprima c,
                                       std::function<void()> f)
    : stampa(&s), crea(std::move(c)), fuoco(std::move(f)) {}

ambiente_programma::ambiente_programma(oggetto_grafico& d, std::function<QString()> e,
                                       crea_anteprima c)
    : documento(&d), errore_documento(std::move(e)), crea(std::move(c)) {}

oggetto_grafico& ambiente_programma::stampante() {
    return stampa ? stampa->nuovo_documento() : *documento;
}

QString ambiente_programma::stampante_non_disponibile() {
    return stampa ? stampa->non_disponibile() : QString();
}

QString ambiente_programma::errore_stampa() {
    if (stampa) return stampa->consegna();
    // Without an errore_documento function the document counts as printed with no fault.
    return errore_documento ? errore_documento() : QString();
}

QString ambiente_programma::stampante_ferma() {
    return stampa ? stampa->avviso() : QString();
}

finestra_anteprima& ambiente_programma::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = crea();
    // The reference lasts until the next call, which destroys this window.
    return *finestra;
}

void ambiente_programma::fuoco_su_codice() {
    if (fuoco) fuoco();
}
