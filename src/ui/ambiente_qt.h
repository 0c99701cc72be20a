#pragma once

#include "KTF1STRV.h"

#include "platform/destinazioni.h"

// The windowed program's preview: a picture of the printer's page, shown in the preview window
// KTF1STRV made anew for each preview job.
class anteprima_qt : public destinazione_anteprima {
  public:
    anteprima_qt(stampante_programma& stampante, QWidget* genitore);

    // The preview window of the last preview job, while it is loaded.
    KTF1STRV* finestra() const { return static_cast<KTF1STRV*>(anteprima()); }
};
