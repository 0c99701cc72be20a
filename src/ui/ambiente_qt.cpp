#include "ambiente_qt.h"


ambiente_qt::ambiente_qt(stampante_programma& stampante, QWidget* padre,
                         std::function<void()> al_codice)
    : stampa(stampante), genitore(padre), fuoco(std::move(al_codice)) {}

finestra_anteprima& ambiente_qt::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = std::make_unique<KTF1STRV>(genitore);
    return *finestra;
}

