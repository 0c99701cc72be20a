#include "ambiente_qt.h"

anteprima_qt::anteprima_qt(stampante_programma& stampante, QWidget* genitore)
    : destinazione_anteprima(stampante,
                             [genitore] { return std::make_unique<KTF1STRV>(genitore); }) {}
