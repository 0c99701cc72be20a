#pragma once

#include "job/lavoro.h"
#include "platform/seguito_cups.h"
#include "platform/stampante_programma.h"

#include <QFrame>
#include <QLabel>

#include <memory>

// The status line under the main window's designed area: the printer the jobs go to with its
// resolution and the sheet in use, then what became of the last job, in the window's own
// words: a print job CUPS took is followed for a while ("Inviato a PDF: lavoro 12, 3 pagine –
// Stampato"), and one that ends without printing is also a message box with CUPS's reasons.
class riga_di_stato : public QFrame {
  public:
    explicit riga_di_stato(QWidget* genitore);

    // Where the printer's jobs go ("Stampante PDF", "File etichette.pdf"; empty: nowhere), its
    // resolution (0: not known), whether it is a label printer, and the template the sheet came
    // from (empty: a sheet of the user's own).
    void mostra_stampante(const QString& dove, int dpi, const QString& modello,
                          bool etichette = false);
    // After a job: its end, and for a print job that CUPS took, its following. file: where the
    // print dialog's "print to file" wrote the document, else empty.
    void dopo_il_lavoro(esito_lavoro esito, bool su_stampante,
                        const stampante_programma::lavoro_consegnato& consegnato,
                        const QString& file = {});

    // What a command of the menu did ("Impostazioni predefinite salvate"), in the place of the
    // last job's end until the next job.
    void di(const QString& testo);

    // The print job being followed, or followed last; nullptr before the first.
    const seguito_lavoro* seguito() const { return segue.get(); }
    // How long a job is followed: about ten seconds.
    int durata_ms = 10000;

    QLabel* lbl_stampante;
    QLabel* lbl_esito;

  private:
    void segui(const stampante_programma::lavoro_consegnato& l);
    void fine(const situazione_lavoro& s);

    std::unique_ptr<seguito_lavoro> segue;
    QString inviato; // "Inviato a PDF: lavoro 12, 3 pagine"
};
