#include "ambiente_qt.h"

ambiente_qt::ambiente_qt(stampante_programma& stampante, QWidget* genitore,
                         std::function<void()> al_codice)
    : ambiente_programma(
          stampante, [genitore] { return std::make_unique<KTF1STRV>(genitore); },
          std::move(al_codice)),
      stampa(stampante) {}

correzione_stampante ambiente_qt::correzione() {
    return archivio_correzioni().leggi(stampa.printer.printerName());
}
