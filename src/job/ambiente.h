#pragma once

#include "correzione/correzione.h"
#include "render/oggetto_grafico.h"

#include <QString>

#include <functional>

// What the label job needs from the program around it: the printer, the preview window and the
// focus. The windowed program, the command line and the tests each give their own.

// The preview window KTF1STRV as the job drives it: the job draws the picture and hands it
// over; the window arranges itself around it.
class finestra_anteprima {
  public:
    virtual ~finestra_anteprima() = default;
    // The picture box, the drawing target of a preview job.
    virtual oggetto_grafico& pic() = 0;
    // The picture takes the page's size, in twips, and starts blank.
    virtual void dimensiona_pic(double larghezza, double altezza) = 0;
    // Shows the finished picture modally; returns when the user has closed it.
    virtual void mostra_modale() = 0;
    // A list's preview of more than one sheet, before it is shown: how many sheets, and how
    // to draw sheet n (from 1) anew on the picture. A picture with no window shows the first.
    virtual void fogli(qint64 quanti, std::function<void(qint64)> disegna) {
        (void)quanti;
        (void)disegna;
    }
};

class ambiente_lavoro {
  public:
    virtual ~ambiente_lavoro() = default;
    // Where the job goes: the preview picture (true) or the document of documento() (false).
    virtual bool su_anteprima() { return false; }
    // The system printer as a drawing target; its standing scale is twips.
    virtual oggetto_grafico& documento() = 0;
    // Empty when the printer can take a document; otherwise its name or the printing system's
    // reason. Asked before a printer job touches the printer.
    virtual QString stampante_non_disponibile() = 0;
    // Why the printer refused the document just ended; empty when it took it.
    virtual QString errore_stampa() = 0;
    // After a document the printer took: the name of a printer that is stopped and holds the
    // job in its queue, else empty.
    virtual QString stampante_ferma() { return {}; }
    // Where the printer puts things against where they should go, for the document about to
    // be made; none for a preview.
    virtual correzione_stampante correzione() { return {}; }
    // The resolution of the device the document is for, when it is not the target's own (a
    // PDF printed elsewhere); 0 for the target's own. The module on whole dots uses it.
    virtual double dpi_destinazione() { return 0; }
    // The same for a preview job's picture: none, unless a picture file was asked to have one.
    virtual correzione_stampante correzione_anteprima() { return {}; }
    // The preview window, loaded (made anew) for this job.
    virtual finestra_anteprima& carica_anteprima() = 0;
    // A preview of a paper of one label a page (a label printer's stock) shows each page as
    // it prints, one at a time, rather than the labels drawn over each other on one sheet.
    virtual bool pagine_separate() { return false; }
    // The focus back on the code field at the end of every job.
    virtual void fuoco_su_codice() = 0;
};
