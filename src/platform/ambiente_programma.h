#pragma once

#include "stampante_programma.h"

#include "job/ambiente.h"

#include <functional>
#include <memory>

// The label job's surroundings, in the window and on the command line alike: the program's
// printer, or a document the caller prepared (a PDF file); a preview window made anew for
// each preview job by the caller's maker; and what becomes of the focus at the end of a job.
class ambiente_programma : public ambiente_lavoro {
  public:
    using crea_anteprima = std::function<std::unique_ptr<finestra_anteprima>()>;

    // Jobs to the program's printer.
    ambiente_programma(stampante_programma& stampa, crea_anteprima crea,
                       std::function<void()> fuoco = {});
    // Jobs to a document of the caller's; errore tells why it failed, asked after the job.
    ambiente_programma(oggetto_grafico& documento, std::function<QString()> errore,
                       crea_anteprima crea);

    oggetto_grafico& stampante() override;
    QString stampante_non_disponibile() override;
    QString errore_stampa() override;
    QString stampante_ferma() override;
    finestra_anteprima& carica_anteprima() override;
    void fuoco_su_codice() override;
    double dpi_destinazione() override { return dpi_punti; }
    correzione_stampante correzione() override { return correzione_documento; }
    correzione_stampante correzione_anteprima() override { return correzione_figura; }
    // Where the document's things go against where they should (a printer's stored correction,
    // or the one asked for a file), and the same for a picture file.
    void imposta_correzione(const correzione_stampante& del_documento,
                            const correzione_stampante& della_figura) {
        correzione_documento = del_documento;
        correzione_figura = della_figura;
    }
    // The device the document is for, when it is not the target itself.
    void imposta_dpi_destinazione(double dpi) { dpi_punti = dpi; }

    // The preview window of the last preview job, while it is loaded.
    finestra_anteprima* anteprima() const { return finestra.get(); }

  private:
    stampante_programma* stampa = nullptr;
    oggetto_grafico* documento = nullptr;
    std::function<QString()> errore_documento;
    crea_anteprima crea;
    std::function<void()> fuoco;
    std::unique_ptr<finestra_anteprima> finestra;
    double dpi_punti = 0;
    correzione_stampante correzione_documento;
    correzione_stampante correzione_figura;
};
