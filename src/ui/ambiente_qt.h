#pragma once

#include "KTF1STRV.h"

#include "job/ambiente.h"
#include "platform/stampante_programma.h"

#include <functional>
#include <memory>

// The label job's surroundings in the windowed program: the program's printer, a preview window
// made anew for each preview job, the screen, and the focus on the code field.
class ambiente_qt : public ambiente_lavoro {
  public:
    ambiente_qt(stampante_programma& stampante, QWidget* genitore,
                std::function<void()> fuoco = {});

    oggetto_grafico& stampante() override { return stampa.nuovo_documento(); }
    QString stampante_non_disponibile() override { return stampa.non_disponibile(); }
    QString errore_stampa() override { return stampa.consegna(); }
    QString stampante_ferma() override { return stampa.avviso(); }
    // The correction stored for the printer the job goes to.
    correzione_stampante correzione() override;
    finestra_anteprima& carica_anteprima() override;
    double larghezza_schermo() const override;
    double altezza_schermo() const override;
    void fuoco_su_codice() override {
        if (fuoco) fuoco();
    }

    // The preview window of the last preview job, while it is loaded.
    KTF1STRV* anteprima() { return finestra.get(); }

  private:
    stampante_programma& stampa;
    QWidget* genitore;
    std::function<void()> fuoco;
    std::unique_ptr<KTF1STRV> finestra;
};
