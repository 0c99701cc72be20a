#pragma once

#include "carta_lavoro.h"
#include "supporti_cups.h"

#include "pdf/superficie_pdf.h"
#include "render/oggetto_grafico.h"

#include <QBuffer>
#include <QPrinter>

#include <memory>
#include <optional>

// The program's one printer, held for its whole run: the system's default printer through
// CUPS, or the one chosen by name or in the print dialog. Qt's printer only holds the settings
// (printer, paper, orientation, copies, duplex) and answers the dialog; the program makes each
// document itself, whole, in memory with its own PDF writer (identical labels stored once), and
// hands it to CUPS, checking every answer. Create it after the application object.
class stampante_programma {
  public:
    stampante_programma();
    stampante_programma(const stampante_programma&) = delete;
    stampante_programma& operator=(const stampante_programma&) = delete;

    // Chooses a printer by its name; a name the system does not know is kept, so that the job
    // reports it rather than printing somewhere else.
    void usa_stampante(const QString& nome);
    // The print dialog's choice, once it closed: its printer, or its file.
    void scelta_dal_dialogo();

    // The queue the documents go to: the one chosen, else the system's default (asked of CUPS
    // once); empty when there is none, or for the print dialog's file.
    QString coda() const;
    // Whether the documents go to the print dialog's file rather than to a queue (a queue
    // chosen by name is never a file, even when Qt's printer falls back on one).
    bool su_file() const {
        return richiesta.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat;
    }

    // Empty when the printer can take a document; otherwise the printer's name or the
    // printing system's reason, for the "Stampante non disponibile" message.
    QString non_disponibile() const;

    // The printer's resolution, the one every stage uses (the document, the module on its dots,
    // the preflight, the messages): the queue's printer-resolution-default, else the first of
    // its printer-resolution-supported, else 300; the print dialog's "print to file" keeps
    // Qt's printer resolution. Asked of CUPS once per printer.
    double risoluzione() const;

    // The queue as CUPS describes it (its media, whether it is a label printer), asked once
    // per printer; errore set when there is no queue or it cannot be reached.
    const descrizione_coda& descrizione() const;
    // What a job on this printer asks of the paper: its queue, the page its settings have
    // (or pagina), its resolution.
    richiesta_carta richiesta_di_carta(const std::optional<QPageSize>& pagina = {}) const;

    // The target of the next job: a fresh document on the job's paper, in the font held in
    // font.
    superficie_pdf& nuovo_documento(const carta_lavoro& carta);
    // A document made and read back elsewhere (the preflight's, on this printer's paper and
    // dots) to hand over in place of one drawn on nuovo_documento's target.
    void prendi_documento(QByteArray pdf, int pagine);
    // Hands the finished document to CUPS on the job's media. Empty when CUPS took all of it (or
    // there was nothing to print); otherwise the printer's name and the scheduler's own message.
    QString consegna(const carta_lavoro& carta);
    // After a consegna that CUPS took: empty, or why the job waits (a stopped queue).
    const QString& avviso() const { return nota; }
    // The last document CUPS took: its queue, job number (0: none since the last
    // nuovo_documento, or it went to a file) and pages.
    struct lavoro_consegnato {
        QString coda;
        int numero = 0;
        int pagine = 0;
    };
    const lavoro_consegnato& consegnato() const { return ultimo; }

    // The font every document starts from (the font dialog's choice).
    class font_documenti {
      public:
        carattere_font Font() const { return font; }
        void Font(const carattere_font& f) { font = f; }

      private:
        carattere_font font = font_predefinito();
    };

    QPrinter printer{QPrinter::HighResolution}; // 1200 dpi: dpi_griglia_pdf
    font_documenti font;

  private:
    // The print dialog's "print to file": the document goes to that file instead.
    QString nel_file();
    // The document in dati to CUPS, or to the print dialog's file.
    QString invia(const QString& nome, int pagine, const QString& media);

    QString richiesta;
    QByteArray dati;
    std::unique_ptr<QBuffer> documento;
    std::unique_ptr<superficie_pdf> pdf;
    int pagine_prese = -1; // the pages of a document taken whole; -1: none taken
    QString nota;
    lavoro_consegnato ultimo;
    mutable QString risoluzione_di; // the printer whose resolution is known
    mutable int risoluzione_nota = 0;
    mutable std::optional<descrizione_coda> descritta;
    mutable std::optional<QString> predefinita; // the system's default queue, once asked
};
