#pragma once

#include "carta_lavoro.h"
#include "immagine.h"
#include "scrittura_file.h"
#include "stampante_programma.h"
#include "superficie_pagine.h"

#include "job/ambiente.h"
#include "pdf/pagina_misurata.h"
#include "pdf/superficie_pdf.h"

#include <QPageSize>

#include <functional>
#include <memory>
#include <optional>

// A preview with no window: only its picture, at the resolution asked for.
class anteprima_senza_finestra : public finestra_anteprima {
  public:
    explicit anteprima_senza_finestra(double dpi) : figura(dpi, dpi) {}
    oggetto_grafico& pic() override { return figura; }
    void dimensiona_pic(double larghezza, double altezza) override {
        figura.Width(larghezza);
        figura.Height(altezza);
    }
    void mostra_modale() override {}
    immagine_qt figura;
};

// How the destination makes its document: the same settings give the same bytes.
struct documento_destinazione {
    QSizeF pagina_punti;                    // the page drawn on, in points
    double dpi_documento = dpi_griglia_pdf; // the grid the document is drawn on
    double dpi_punti = 0; // the module on whole dots of a device of this resolution
    correzione_stampante correzione;
    carattere_font font = font_predefinito();
    QString titolo; // the document's title, as the destination gives it
    // A label printer's: where its dots begin on the paper, and the label lying turned on it.
    QPointF inizio_punti;
    bool girata = false;
};

// Where a label job's labels go: a PDF file, a PNG file, the printer, the window's preview or
// the preflight's picture. Each gives the document the job draws on, the resolution that
// document is drawn at and its bars are put on, the correction of its positions, and its
// delivery with one result. The job learns from its destination where it goes, never from
// the window's two option buttons.
class destinazione_lavoro {
  public:
    virtual ~destinazione_lavoro() = default;

    // The dots per inch the labels are drawn and snapped at; 0 for a preview, whose picture
    // has its own (a label printer's preview: the printer's, whose dots the bars are put on).
    virtual double risoluzione() = 0;

    // What the destination asks of the job's paper: its queue, its page, its resolution.
    virtual richiesta_carta richiesta_di_carta() = 0;
    // The job's paper, decided once before the job (decidi_carta); the document, the media
    // sent and the preflight's reading are made on it. Until one is given, the paper of the
    // destination's own page with the designed sheet.
    void usa_carta(carta_lavoro c) {
        carta_ = std::move(c);
        carta_decisa = true;
    }
    const carta_lavoro& carta();
    // Where the device puts things against where they should go.
    virtual correzione_stampante correzione() { return {}; }

    // Before the job: empty when the destination can take a document; otherwise its reason,
    // shown as it stands. A file is opened here.
    virtual QString prepara() { return {}; }
    // Empty when the printer can take the document; otherwise its name or the reason, for
    // "Stampante non disponibile".
    virtual QString non_disponibile() { return {}; }

    // A document of paper (true for the printer and a PDF) or a picture (a preview, a PNG).
    virtual bool su_anteprima() const { return false; }
    // The document's target, fresh for each job; a picture's paper, for its size and font.
    virtual oggetto_grafico& documento() = 0;
    // The picture, made anew for each job, for a destination on a picture.
    virtual finestra_anteprima& carica_anteprima();

    // The job's hand-over of the document ended: empty when taken, otherwise the reason
    // (shown after "Stampante non disponibile"); and a stopped queue that holds it.
    virtual QString consegna() { return {}; }
    virtual QString ferma() { return {}; }
    // After a completed job: the file made whole; the message when it could not be, else empty.
    virtual QString conferma() { return {}; }
    // A finished PDF of pagine pages, the preflight's read-back one, to hand over (consegna,
    // then conferma) in place of a document the job draws: the bytes read are the bytes that
    // go out. False for a destination that takes none (a picture), which then runs the job.
    virtual bool prendi_documento(const QByteArray& pdf, int pagine) {
        (void)pdf;
        (void)pagine;
        return false;
    }

    // The document the destination makes, as the preflight makes it again to read it back:
    // the same settings give the same bytes. A picture's is the PDF of its page.
    virtual documento_destinazione come_documento() = 0;
    // The printer whose paper the document is on, and whose stock may be a label printer's:
    // the one a document for paper goes to, or the one the window's preview shows the page
    // of; nullptr for a file or a picture of a page given.
    virtual stampante_programma* stampante() { return nullptr; }

  private:
    carta_lavoro carta_;
    bool carta_decisa = false;
};

// "Impossibile scrivere il file F: motivo".
QString testo_non_scrivibile(const QString& file, const QString& motivo);

// A document the caller made (the preflight's, a benchmark's): drawn at its own resolution, the
// module on the dots of a device of dpi_punti (0: its own); errore says why it failed, asked
// when the job hands it over.
class destinazione_documento : public destinazione_lavoro {
  public:
    destinazione_documento(oggetto_grafico& d, std::function<QString()> e, double dpi_punti = 0,
                           correzione_stampante c = {})
        : documento_(d), errore(std::move(e)), punti(dpi_punti), correzione_documento(c) {}
    double risoluzione() override { return punti; }
    correzione_stampante correzione() override { return correzione_documento; }
    oggetto_grafico& documento() override { return documento_; }
    QString consegna() override { return errore ? errore() : QString(); }
    documento_destinazione come_documento() override { return {}; }
    richiesta_carta richiesta_di_carta() override { return {}; }

  private:
    oggetto_grafico& documento_;
    std::function<QString()> errore;
    double punti;
    correzione_stampante correzione_documento;
};

// The program's printer, at its own resolution (risoluzione_stampante); its stored correction,
// or the one given in its place.
class destinazione_stampante : public destinazione_lavoro {
  public:
    explicit destinazione_stampante(stampante_programma& s) : stampante_(s) {}
    double risoluzione() override { return stampante_.risoluzione(); }
    richiesta_carta richiesta_di_carta() override;
    correzione_stampante correzione() override;
    QString non_disponibile() override { return stampante_.non_disponibile(); }
    oggetto_grafico& documento() override { return stampante_.nuovo_documento(carta()); }
    QString consegna() override { return stampante_.consegna(carta()); }
    QString ferma() override { return stampante_.avviso(); }
    bool prendi_documento(const QByteArray& pdf, int pagine) override {
        stampante_.prendi_documento(pdf, pagine);
        return true;
    }
    documento_destinazione come_documento() override;
    stampante_programma* stampante() override { return &stampante_; }
    // The values given for this job in place of the stored ones.
    std::function<correzione_stampante(correzione_stampante)> correggi;
    // The page asked for in place of the printer's settings' (the command line's --pagina),
    // and one of the queue's media asked for (--supporto).
    std::optional<QPageSize> pagina;
    QString supporto;

  private:
    stampante_programma& stampante_;
};

// The window's preview: a picture of the printer's page in the printer's font, shown by the
// window the maker makes. On a label printer's stock the page is its label, shown turned as
// it prints when it lies turned (girata), its bars on the printer's dots.
class destinazione_anteprima : public destinazione_lavoro {
  public:
    using crea_anteprima = std::function<std::unique_ptr<finestra_anteprima>(bool girata)>;
    destinazione_anteprima(stampante_programma& s, crea_anteprima c)
        : stampante_(s), crea(std::move(c)) {}
    double risoluzione() override;
    richiesta_carta richiesta_di_carta() override;
    bool su_anteprima() const override { return true; }
    oggetto_grafico& documento() override { return stampante_.nuovo_documento(carta()); }
    finestra_anteprima& carica_anteprima() override;
    // The printer's document, as the window's read-back reads it.
    documento_destinazione come_documento() override;
    stampante_programma* stampante() override { return &stampante_; }
    // The preview window of the last job, while it is loaded.
    finestra_anteprima* anteprima() const { return finestra.get(); }

  private:
    stampante_programma& stampante_;
    crea_anteprima crea;
    std::unique_ptr<finestra_anteprima> finestra;
};

// A picture of the page at a resolution, with no window: the preflight's, and the PNG's.
class destinazione_figura : public destinazione_lavoro {
  public:
    // dpi_dato: the picture's resolution was asked for, and its page is whole dots of it.
    destinazione_figura(const QPageSize& pagina, const carattere_font& font, double dpi,
                        correzione_stampante correzione = {}, bool dpi_dato = false);
    double risoluzione() override { return dpi; }
    richiesta_carta richiesta_di_carta() override;
    correzione_stampante correzione() override { return correzione_figura; }
    bool su_anteprima() const override { return true; }
    oggetto_grafico& documento() override;
    finestra_anteprima& carica_anteprima() override;
    documento_destinazione come_documento() override;
    // The picture of the last job, and its target (nullptr before the first job).
    const QImage& figura() const;
    oggetto_grafico* finestra_figura() const;

  protected:
    double dpi;

  private:
    // The picture has the page of the PDF of that sheet.
    QPageSize pagina_chiesta;
    bool dpi_dato;
    std::unique_ptr<pagina_misurata> pagina;
    QSizeF pagina_di; // the page it was measured for
    carattere_font font;
    correzione_stampante correzione_figura;
    std::unique_ptr<anteprima_senza_finestra> finestra;
};

// A PNG file of the page's picture: written whole after the job, or not at all.
class destinazione_png : public destinazione_figura {
  public:
    destinazione_png(const QString& file, const QPageSize& pagina, const carattere_font& font,
                     double dpi, correzione_stampante correzione = {}, bool dpi_dato = false);
    QString prepara() override;
    QString conferma() override;

  private:
    QString file;
    std::optional<file_in_scrittura> uscita;
};

// A PDF file written by the program's own writer, straight into the file: for a device of dpi
// dots per inch, on a page of its whole dots; of no resolution (dpi 0), on the exact page on a
// grid of 1200, the bars on whole dots of a device of 300.
class destinazione_pdf : public destinazione_lavoro {
  public:
    destinazione_pdf(const QString& file, const QPageSize& pagina, const carattere_font& font,
                     double dpi = 0, correzione_stampante correzione = {});
    double risoluzione() override { return dpi > 0 ? dpi : 300; }
    richiesta_carta richiesta_di_carta() override;
    correzione_stampante correzione() override { return correzione_pdf; }
    QString prepara() override;
    // Made on the open file when the job first asks for it.
    oggetto_grafico& documento() override;
    QString consegna() override;
    QString conferma() override;
    bool prendi_documento(const QByteArray& pdf, int pagine) override;
    documento_destinazione come_documento() override;
    // The document's title.
    QString titolo;

  private:
    QString file;
    QPageSize pagina;
    carattere_font font;
    double dpi;
    correzione_stampante correzione_pdf;
    std::optional<file_in_scrittura> uscita;
    std::unique_ptr<superficie_pdf> pdf;
    bool preso = false; // the file holds a document taken whole
};

// The job's surroundings for one destination: what the job asks of where it goes, the
// destination's to answer; and the focus after the job.
class ambiente_destinazione : public ambiente_lavoro {
  public:
    explicit ambiente_destinazione(destinazione_lavoro& d, std::function<void()> f = {})
        : dest(d), fuoco(std::move(f)) {}
    bool su_anteprima() override { return dest.su_anteprima(); }
    oggetto_grafico& documento() override { return dest.documento(); }
    QString stampante_non_disponibile() override { return dest.non_disponibile(); }
    QString errore_stampa() override { return dest.consegna(); }
    QString stampante_ferma() override { return dest.ferma(); }
    correzione_stampante correzione() override { return dest.correzione(); }
    correzione_stampante correzione_anteprima() override { return dest.correzione(); }
    double dpi_destinazione() override { return dest.risoluzione(); }
    finestra_anteprima& carica_anteprima() override { return dest.carica_anteprima(); }
    bool pagine_separate() override { return dest.carta().etichette; }
    void fuoco_su_codice() override {
        if (fuoco) fuoco();
    }

  private:
    destinazione_lavoro& dest;
    std::function<void()> fuoco;
};
