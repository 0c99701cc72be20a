#pragma once

#include "KTF1STRV.h"

#include "platform/ambiente_programma.h"

#include <functional>

// The label job's surroundings in the windowed program: the program's printer, the preview
// window KTF1STRV made anew for each preview job, and the focus on the code field.
class ambiente_qt : public ambiente_programma {
  public:
    ambiente_qt(stampante_programma& stampante, QWidget* genitore,
                std::function<void()> fuoco = {});

    // The correction stored for the printer the job goes to.
    correzione_stampante correzione() override;

    // The preview window of the last preview job, while it is loaded.
    KTF1STRV* anteprima() { return static_cast<KTF1STRV*>(ambiente_programma::anteprima()); }

  private:
    stampante_programma& stampa;
};
