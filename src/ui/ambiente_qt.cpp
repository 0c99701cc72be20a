/*
 * Gives the base class a factory that passes girata to each new window's picture.
 */
#include "ambiente_qt.h"

anteprima_qt::anteprima_qt(stampante_programma& stampante, QWidget* genitore)
    : destinazione_anteprima(stampante, [genitore](bool girata) {
          auto finestra = std::make_unique<KTF1STRV>(genitore);
          finestra->immagine().gira(girata);
          return finestra;
      }) {}
