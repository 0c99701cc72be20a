#pragma once

#include "scrittore_pdf.h"

#include "render/superficie_pixel.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QSizeF>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QIODevice;

// The printer's drawing operations written straight into a PDF (scrittore_pdf), with the pixel
// rules of the Qt targets: every position is converted to pixels of the document's grid and
// rounds to the nearest pixel, halves upwards; a line covers the pixels from its start up to,
// not including, its end; a filled box covers the pixels from one corner up to, not
// including, the opposite one. Text starts at the pixel its position rounds to.
//
// The first page is open from the start; NewPage ends it and opens the next, EndDoc ends the
// document (what is not ended with EndDoc is not a whole PDF). A group (inizia_gruppo ...
// fine_gruppo) is kept until it ends, then written once relative to the whole pixel at its
// top-left and placed there; its pixels are the ones it would have had without the group, and
// a group of the same pixels and texts is the same Form XObject. A group that does not recur
// is drawn into the page's own content.
class superficie_pdf : public superficie_pixel {
  public:
    superficie_pdf(QIODevice& uscita, QSizeF pagina_punti, double dpi = 1200);
    ~superficie_pdf() override;
    superficie_pdf(const superficie_pdf&) = delete;
    superficie_pdf& operator=(const superficie_pdf&) = delete;

    double TextWidth(const QString& testo) const override;
    double TextHeight(const QString& testo) const override;
    void Print(const QString& testo, forma_print forma = forma_print::nuova_riga) override;

    void Cls() override;

    double dpi_x() const override { return pdf.dpi(); }
    double dpi_y() const override { return pdf.dpi(); }

    bool e_documento() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    void inizia_gruppo(bool ricorre = true) override;
    void fine_gruppo() override;
    void inizia_testo_unico(const QString& testo) override;
    void fine_testo_unico() override;

    // Whether anything has been drawn in the document (a printer has nothing to print
    // otherwise).
    bool disegnato() const { return qualcosa; }
    bool fine() const { return pdf.fine(); }
    void informazioni(const QString& titolo, const QString& creatore) {
        pdf.informazioni(titolo, creatore);
    }
    QString errore() const { return pdf.errore(); }
    const scrittore_pdf& scrittore() const { return pdf; }
    double dpi() const { return pdf.dpi(); }
    // The grid begins that many pixels (less than one) right of and below the page's corner:
    // on a printer's own dots (scrittore_pdf::scosta_griglia).
    void scosta_griglia(double x, double y) { pdf.scosta_griglia(x, y); }
    // The pages lie turned on their paper (scrittore_pdf::gira_pagine): this target's page is
    // the paper the other way round.
    void gira_pagine(bool girate) { pdf.gira_pagine(girate); }

  protected:
    QSizeF pixel_superficie() const override { return QSizeF(larghezza, altezza); }
    void riquadro_pixel(int x, int y, int l, int a, colore_rgb colore) override;
    void linea_pixel(int c1, int r1, int c2, int r2, int penna, colore_rgb colore) override;

  private:
    // A drawing operation of a group, in the page's whole pixels, kept until the group ends.
    struct operazione {
        // inizio_reale / fine_reale: a span that stands for its text (no position).
        enum class tipo { riquadro, linea, testo, inizio_reale, fine_reale } t;
        int x1, y1, x2, y2; // a box: corner and size; a line: its ends; a text: its top-left
        int spessore;
        colore_rgb colore;
        QString testo;
        font_pdf font;
        bool operator==(const operazione& o) const {
            return t == o.t && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
                   spessore == o.spessore && colore == o.colore && testo == o.testo &&
                   font == o.font;
        }
    };

    font_pdf font_corrente() const;
    void disegna(const operazione& o, int dx, int dy);
    void esegui(operazione o);
    void scarica_gruppo();
    // The digest of the recorded operations relative to (x0, y0): equal for equal content,
    // 20 bytes whatever the content, so that a long job keeps little for each.
    QByteArray chiave_gruppo(int x0, int y0) const;
    // A group lately met: its operations relative to its origin, and its key.
    struct gruppo_recente {
        std::vector<operazione> operazioni;
        QByteArray chiave;
    };
    // An operation relative to (x0, y0); the key of the recorded operations relative to (x0,
    // y0), taken from a recent group of the same ones when there is one.
    static operazione relativa(const operazione& o, int x0, int y0);
    QByteArray chiave_recente(int x0, int y0);
    bool come_il_recente(const gruppo_recente& g, int x0, int y0) const;

    // Measuring adds the face to the writer's catalogue; it changes nothing drawn.
    mutable scrittore_pdf pdf;
    double larghezza;
    double altezza;
    int profondita = 0;              // recurring groups open
    std::vector<bool> gruppi_aperti; // every group open, whether it recurs
    bool qualcosa = false;
    std::vector<operazione> registrate;
    std::unordered_map<QByteArray, int> gruppi_noti; // content already written, its group
    std::vector<gruppo_recente> recenti;             // the last few, the oldest first
    mutable std::optional<std::pair<carattere_font, double>> altezza_nota; // of the last font
};
