#pragma once

#include "stampante.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include <memory>

// The program's one printer, held for its whole run: the system's default printer through
// CUPS, or the one chosen by name or in the print dialog. Qt's printer only holds the settings
// (printer, paper, orientation, copies, duplex) and answers the dialog; the program makes each
// document itself, whole, in memory, and hands it to CUPS, checking every answer. Create it
// after the application object.
class stampante_programma {
  public:
    stampante_programma();
    stampante_programma(const stampante_programma&) = delete;
    stampante_programma& operator=(const stampante_programma&) = delete;

    // Chooses a printer by its name; a name the system does not know is kept, so that the job
    // reports it rather than printing somewhere else.
    void usa_stampante(const QString& nome);

    // Empty when the printer can take a document; otherwise the printer's name or the
    // printing system's reason, for the "Stampante non disponibile" message.
    QString non_disponibile() const;

    // The target of the next job: a fresh document on the printer's paper, at its resolution.
    stampante_qt& nuovo_documento();
    // Hands the finished document to CUPS. Empty when CUPS took all of it (or there was
    // nothing to print); otherwise the printer's name and the scheduler's own message.
    QString consegna();
    // After a consegna that CUPS took: empty, or why the job waits (a stopped queue).
    const QString& avviso() const { return nota; }

    QPrinter printer{QPrinter::HighResolution};
    stampante_qt bersaglio;

  private:
    // The print dialog's "print to file": the document goes to that file instead.
    QString nel_file();

    QString richiesta;
    QByteArray dati;
    std::unique_ptr<QBuffer> documento;
    std::unique_ptr<QPdfWriter> scrittore;
    QString nota;
};
