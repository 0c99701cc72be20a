#include "ambiente_qt.h"

#include "platform/schermo.h"

ambiente_qt::ambiente_qt(stampante_programma& stampante, QWidget* padre,
                         std::function<void()> al_codice)
    : stampa(stampante), genitore(padre), fuoco(std::move(al_codice)) {}

finestra_anteprima& ambiente_qt::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = std::make_unique<KTF1STRV>(genitore);
    return *finestra;
}

double ambiente_qt::larghezza_schermo() const {
    return larghezza_schermo_twip();
}
double ambiente_qt::altezza_schermo() const {
    return altezza_schermo_twip();
}

correzione_stampante ambiente_qt::correzione() {
    return archivio_correzioni().leggi(stampa.printer.printerName());
}
