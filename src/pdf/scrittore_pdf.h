#pragma once

#include "font_pdf.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;

using colore_pdf = std::uint32_t; // 0xRRGGBB

// Where the y of a text is: its baseline or the top of its line (the ascent above it).
enum class ancora_testo { linea_base, alto };

// What a font measures, in device pixels.
struct misure_testo {
    double ascesa = 0;
    double discesa = 0;
    double altezza = 0; // ascesa + discesa, as Qt's QFontMetricsF::height()
};

// A PDF written as it is drawn, onto a device the caller gives (a file, a buffer), from its
// start.
//
// Coordinates are device pixels of a grid of dpi dots per inch, from the top-left corner of
// the page, y downwards; one transformation per page turns them into PDF points. A finished
// page is written at once; what the document keeps is an offset per object and a reference
// per page, plus one key per distinct piece of content.
//
// Identical content is written once: a group (inizia_gruppo ... fine_gruppo) becomes a Form
// XObject, and a group of the same bytes and resources as one already written is that one;
// pages of the same content share one content stream, and the pages' equal resource
// dictionaries are one object (a form holds its own). Text stays text: each face used is embedded
// at the end as a subset (HarfBuzz) of the glyphs used, with their widths and a ToUnicode map.
//
// Every write is checked; the first failure is kept (fine() false, errore() its reason) and
// nothing more is written after it. Finished pages of some size (a list's labels drawn in them)
// are digested and compressed on threads of the writer's own while the next ones are drawn, and
// go out in order before anything else is numbered or written. The bytes go out through a buffer of
// 64 KiB; the objects that are not streams go out in compressed object streams, located by a
// cross-reference stream (PDF 1.5).
class scrittore_pdf {
  public:
    scrittore_pdf(QIODevice& uscita, double dpi);
    ~scrittore_pdf();
    scrittore_pdf(const scrittore_pdf&) = delete;
    scrittore_pdf& operator=(const scrittore_pdf&) = delete;

    double dpi() const { return punti_per_pollice; }

    // Where the grid's pixel (0, 0) starts, in pixels from the page's top-left corner (less
    // than one each way): a printer's dots begin where its unprintable margin ends, and the
    // pixels land on them only when the grid begins there too. From the next page ended on.
    void scosta_griglia(double x, double y) {
        scostamento_x = x;
        scostamento_y = y;
    }
    // Pages turned by 90°: the grid's pages (inizia_pagina's size) lie on paper of the other
    // way round, their top along the paper's left edge, so that a label designed across a
    // roll prints along it. Whole pixels stay on whole dots. From the next page ended on.
    void gira_pagine(bool girate) { pagine_girate = girate; }

    // A page of that size in pixels; the page still open is ended first.
    void inizia_pagina(double larghezza, double altezza);
    void inizia_pagina_in_punti(double larghezza, double altezza) {
        inizia_pagina(larghezza / 72 * punti_per_pollice, altezza / 72 * punti_per_pollice);
    }
    void fine_pagina();
    bool pagina_aperta() const { return aperta; }
    // The document's title and the program that made it, for its information dictionary.
    void informazioni(const QString& titolo, const QString& creatore);
    // Ends the open page, then writes the fonts, the page tree and the cross-reference table.
    // A document of no pages gets one empty page of the last size (A4 when none).
    void chiudi();
    bool chiuso() const { return finito; }

    // A box filled in colore; on whole pixels it covers exactly those pixels.
    void rettangolo(double x, double y, double larghezza, double altezza, colore_pdf colore);
    // A straight line spessore pixels wide, with square ends.
    void linea(double x1, double y1, double x2, double y2, double spessore, colore_pdf colore);
    // Text from x, with y at its baseline or at its top; consecutive texts of one font,
    // colour and baseline go out as one positioned glyph run.
    void testo(double x, double y, const QString& testo, const font_pdf& font, colore_pdf colore,
               ancora_testo ancora = ancora_testo::linea_base);
    // What is drawn from inizia_testo_reale to fine_testo_reale stands for testo as a whole
    // (a marked span with its ActualText): spaced characters a reader finds as one word.
    // Spans do not nest.
    void inizia_testo_reale(const QString& testo);
    void fine_testo_reale();
    // The advance of the text as testo() places it, in pixels.
    double larghezza_testo(const QString& testo, const font_pdf& font);
    misure_testo misure(const font_pdf& font);
    // The size of the font's em in pixels: its points at the grid's resolution, to the
    // nearest whole pixel.
    double corpo_pixel(const font_pdf& font) const;

    // What is drawn from inizia_gruppo to fine_gruppo, relative to the group's origin, is a
    // group; fine_gruppo gives its number (-1 when it drew nothing) and disegna_gruppo places
    // it with its origin at (x, y). Groups do not nest: an inner begin and end count only.
    void inizia_gruppo();
    int fine_gruppo();
    void disegna_gruppo(int gruppo, double x, double y);
    bool in_gruppo() const { return profondita > 0; }

    bool fine() const { return errore_.isEmpty(); }
    QString errore() const { return errore_; }

    // What the document holds so far.
    struct conteggio {
        int pagine = 0;
        int contenuti = 0;   // page content streams
        int moduli = 0;      // Form XObjects
        int risorse = 0;     // resource dictionaries
        int facce = 0;       // embedded fonts
        int fonti_barre = 0; // Type 3 fonts of the bars
    };
    conteggio conta() const { return numeri; }
    qint64 byte_scritti() const { return scritti; }

  private:
    struct flusso;
    struct corsa_glifi;
    struct compressore;
    struct pagina_di_fondo;
    class filo_di_fondo;
    // Where an object is: at an offset of the file, or the index-th of an object stream.
    struct voce_xref {
        qint64 posizione = -1; // -1 until written
        int flusso_oggetti = 0;
        int indice = 0;
    };

    // The document (scrittore_pdf.cpp).
    void guasto(const QString& motivo);
    flusso& corrente();
    bool pronto();
    // The page tree, as object 2.
    void scrivi_albero_pagine();
    // The information dictionary, when there is something to say: its number, or 0.
    int scrivi_informazioni();
    // The numbers given out and never written, as null objects.
    void scrivi_non_scritti();

    // The file's objects and their cross-reference (oggetti_pdf.cpp).
    void scrivi(const char* dati, qint64 n);
    void scrivi(const QByteArray& b) { scrivi(b.constData(), b.size()); }
    void svuota_tampone();
    void svuota_oggetti();
    void scrivi_xref(int informazioni);
    int nuovo_oggetto();
    void inizia_oggetto(int numero);
    void scrivi_oggetto(int numero, const QByteArray& corpo);
    void scrivi_flusso(int numero, const QByteArray& dizionario, const QByteArray& dati);
    void scrivi_flusso(int numero, const QByteArray& dizionario, const QByteArray& dati,
                       const QByteArray& compresso);
    int condiviso(std::unordered_map<QByteArray, int>& gia, const QByteArray& chiave);

    // The pages (pagine_pdf.cpp).
    // The page's pixels to PDF points, as the content's first operator.
    QByteArray trasformazione_pagina(double punto) const;
    void scrivi_pagina(const pagina_di_fondo& p);
    QByteArray risorse(const flusso& f) const;
    int oggetto_risorse(const QByteArray& risorse);

    // The threads that compress the pages (compressione_pdf.cpp).
    // The pages handed to the threads, written out in order as they come back.
    void completa_pagine(std::size_t quante = SIZE_MAX);
    // The threads, started when a page first needs them; false when none can be had.
    bool avvia_sfondo();
    static void elabora(pagina_di_fondo& p, compressore& z);

    // Drawing into a content (disegno_pdf.cpp).
    void chiudi_catena(flusso& f);
    void colore_riempimento(flusso& f, colore_pdf c);
    // A box of the run of boxes (q ... Q) that steps from one corner to the next.
    void in_catena(flusso& f, double x, double y, double l, double a, colore_pdf colore);
    // The bars kept waiting as a row of glyphs written out: as one text string when there are
    // enough of them, as boxes otherwise.
    void scarica_barre(flusso& f);
    void estendi(flusso& f, double x1, double y1, double x2, double y2);

    // The bars' Type 3 fonts (font_barre_pdf.cpp).
    // The code of the glyph of a bar that wide followed by that advance: its font and byte.
    std::pair<int, std::uint8_t> glifo_barra(int larghezza, int avanzamento);
    void scrivi_font_barre(int k);

    // Groups (gruppi_pdf.cpp).
    // The form of that content (the one already written when there is one): its number.
    int modulo(const flusso& f);
    // The forms a page placed, at its end: as they are when the page has nothing else, as one
    // form of them otherwise.
    void posa_moduli(flusso& f);

    // Text (testo_pdf.cpp).
    // One run of a shaped text, from x with its baseline at base, into the content's glyph
    // run: gives where the run ends.
    double posa_tratto(flusso& f, const tratto_testo& t, const QString& testo, double x,
                       double base, double corpo, colore_pdf colore);
    // A glyph run of voluta's face, size, colour and baseline open, from da_x when it starts
    // here (the run open ended first when it is of another).
    void apri_corsa(flusso& f, const corsa_glifi& voluta, double da_x);
    // A glyph of ff into the run, its pen moved first to voluto when it has drifted from it.
    static void aggiungi_glifo(corsa_glifi& c, const faccia_font& ff, std::uint32_t id,
                               double voluto);
    void chiudi_corsa(flusso& f);
    void usa_faccia(flusso& f, int faccia);

    // The embedded faces (facce_pdf.cpp).
    void scrivi_faccia(int faccia);

    QIODevice& uscita;
    double punti_per_pollice;
    qint64 scritti = 0;
    QString errore_;
    bool aperta = false;
    bool finito = false;
    int profondita = 0;
    double larghezza_pagina = 0;
    double scostamento_x = 0;
    double scostamento_y = 0;
    bool pagine_girate = false;
    double altezza_pagina = 0;
    QString titolo_documento;
    QString creatore_documento;

    std::vector<voce_xref> posizioni; // by object number
    // Writes go out through a buffer of their own, in pieces of some size.
    QByteArray tampone;
    // Objects that are not streams wait here to go out together as one compressed object
    // stream: the pages' and fonts' dictionaries compress well side by side.
    QByteArray oggetti_indice, oggetti_corpi;
    std::vector<int> oggetti_in_attesa;
    std::unique_ptr<compressore> zlib;
    std::unique_ptr<filo_di_fondo> sfondo; // started with the first page ended
    bool scrivendo = false;                // the pages given to it are going out
    std::vector<int> pagine;
    std::unique_ptr<flusso> pagina;
    qsizetype byte_ultima_pagina = 0;
    std::unique_ptr<flusso> gruppo;
    catalogo_font catalogo;
    std::vector<int> oggetti_facce; // Type0 font object per face; 0 while unused
    // The job's bars as glyphs of small Type 3 fonts: a glyph is a bar of its width, one unit
    // high (the text matrix gives the height), and the room to the next bar, so a symbol's row
    // of bars is one short string where it would be a box each.
    struct font_barre {
        std::vector<std::pair<int, int>> glifi; // (width, advance) by code index
        int oggetto = 0;
    };
    std::vector<font_barre> fonti_barre;
    // Every bar's glyph by its width and advance, looked up once a bar.
    std::unordered_map<std::uint64_t, std::pair<int, std::uint8_t>> glifi_barre;
    std::vector<int> oggetti_moduli;
    std::vector<std::array<double, 4>> riquadri_moduli;
    std::unordered_map<QByteArray, int> moduli_scritti;
    std::unordered_map<QByteArray, int> contenuti_scritti;
    std::unordered_map<QByteArray, int> risorse_scritte;
    conteggio numeri;
};
