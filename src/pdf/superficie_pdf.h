#pragma once

#include "scrittore_pdf.h"

#include "render/oggetto_grafico.h"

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
// a group of the same pixels and texts is the same Form XObject.
class superficie_pdf : public oggetto_grafico {
  public:
    superficie_pdf(QIODevice& uscita, QSizeF pagina_punti, double dpi = 1200);
    ~superficie_pdf() override;
    superficie_pdf(const superficie_pdf&) = delete;
    superficie_pdf& operator=(const superficie_pdf&) = delete;

    int ScaleMode() const override { return scala; }
    void ScaleMode(int unita) override;
    double ScaleX(double v, int da, int a) const override;
    double ScaleY(double v, int da, int a) const override;

    double CurrentX() const override { return corrente_x; }
    void CurrentX(double x) override { corrente_x = x; }
    double CurrentY() const override { return corrente_y; }
    void CurrentY(double y) override { corrente_y = y; }

    void Line(double x1, double y1, double x2, double y2, colore_rgb colore) override;
    void LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) override;
    int DrawWidth() const override { return spessore; }
    void DrawWidth(int pixel) override { spessore = pixel < 1 ? 1 : pixel; }

    double TextWidth(const QString& testo) const override;
    double TextHeight(const QString& testo) const override;
    void Print(const QString& testo, forma_print forma = forma_print::nuova_riga) override;

    carattere_font Font() const override { return font; }
    void Font(const carattere_font& f) override { font = f; }
    void ForeColor(colore_rgb colore) override { colore_testo = colore; }
    void BackColor(colore_rgb colore) override { colore_fondo = colore; }
    void Cls() override;

    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    bool e_stampante() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    void inizia_gruppo() override;
    void fine_gruppo() override;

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

  private:
    // A drawing operation of a group, in the page's whole pixels, kept until the group ends.
    struct operazione {
        enum class tipo { riquadro, linea, testo } t;
        int x1, y1, x2, y2; // a box: corner and size; a line: its ends; a text: its top-left
        int spessore;
        colore_rgb colore;
        QString testo;
        font_pdf font;
    };

    double in_pixel_x(double v) const;
    double in_pixel_y(double v) const;
    double da_pixel_x(double v) const;
    double da_pixel_y(double v) const;
    font_pdf font_corrente() const;
    void disegna(const operazione& o, int dx, int dy);
    void esegui(operazione o);
    void riquadro(int x, int y, int larghezza, int altezza, colore_rgb colore);
    void scarica_gruppo();
    // The recorded operations relative to (x0, y0), as bytes: equal for equal content.
    QByteArray chiave_gruppo(int x0, int y0) const;

    // Measuring adds the face to the writer's catalogue; it changes nothing drawn.
    mutable scrittore_pdf pdf;
    double larghezza;
    double altezza;
    int scala = unita_twip;
    double corrente_x = 0;
    double corrente_y = 0;
    int spessore = 1;
    carattere_font font;
    colore_rgb colore_testo = nero;
    colore_rgb colore_fondo = bianco;
    int profondita = 0;
    bool qualcosa = false;
    std::vector<operazione> registrate;
    std::unordered_map<QByteArray, int> gruppi_noti; // content already written, its group
    mutable std::optional<std::pair<carattere_font, double>> altezza_nota; // of the last font
};
