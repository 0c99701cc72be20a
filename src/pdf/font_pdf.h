#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

class QRawFont;
class QTextLine;
struct hb_face_t;
struct hb_font_t;
struct _FcFontSet;

// A font as the caller asks for it: a family, its size in points and its style.
struct font_pdf {
    QString famiglia = QStringLiteral("Liberation Sans");
    double punti = 10;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    bool operator==(const font_pdf& o) const {
        return famiglia == o.famiglia && punti == o.punti && grassetto == o.grassetto &&
               corsivo == o.corsivo && sottolineato == o.sottolineato && barrato == o.barrato;
    }
};

// The metrics of a face, in its own units (unita_em to the em), read from its tables.
struct metriche_faccia {
    int unita_em = 1000;
    // As Qt reads them: hhea, overridden by OS/2 (typo metrics when the font asks for them,
    // otherwise the Windows ones).
    double ascesa = 800;
    double discesa = 200;
    // post and OS/2: positions upwards from the baseline.
    double sottolineatura = -100;
    double spessore_sottolineatura = 50;
    double barratura = 250;
    double spessore_barratura = 50;
    int riquadro[4] = {0, -200, 1000, 800}; // head: xMin, yMin, xMax, yMax
    double angolo_corsivo = 0;
    double altezza_maiuscole = 700;
};

// A text's underline and strike-out, one rule for the preview and the PDF: boxes of whole
// pixels from the font's own values (post: the underline's centre and thickness; OS/2: the top
// of the strike-out and its thickness), for an em of corpo pixels. y is the box's top from the
// baseline, downwards.
struct linee_testo {
    int sotto_y, sotto_spessore;
    int barra_y, barra_spessore;
};
linee_testo linee_del_testo(const metriche_faccia& m, double corpo);
// The metrics of the face Qt uses for a font, read from its tables as the PDF reads them.
metriche_faccia metriche_qt(const QRawFont& qt);

// One glyph of a shaped text: its position along the line from the text's start and its
// advance, in font units.
struct glifo {
    std::uint32_t id;
    double x;
    double avanzamento;
    // The characters it stands for in the shaped text (none for the further glyphs of a
    // cluster).
    std::uint32_t da;
    std::uint32_t quanti;
};

// A face of a font file, loaded for shaping, measuring and subsetting; it remembers the glyphs
// the document uses and the text each stands for.
class faccia_font {
  public:
    // Nullptr when the file cannot be read as a font.
    static std::unique_ptr<faccia_font> carica(const QByteArray& percorso, int indice);
    // The face Qt's text layout chose, read through its tables; nullptr when it has none.
    static std::unique_ptr<faccia_font> carica(const QRawFont& qt);
    ~faccia_font();
    faccia_font(const faccia_font&) = delete;
    faccia_font& operator=(const faccia_font&) = delete;

    const metriche_faccia& metriche() const { return m; }
    bool ha_carattere(char32_t c) const;
    // The glyphs of testo[da, da + quanti), shaped in the context of the whole text in the
    // given direction (right to left: the glyphs in visual order), with their positions from
    // the left end of that part.
    std::vector<glifo> modella(QStringView testo, qsizetype da, qsizetype quanti,
                               bool da_destra = false) const;
    // Glyph outlines a PDF can embed (glyf or CFF); a colour-only face (bitmaps) has none.
    bool ha_contorni() const { return contorni; }
    // Notes that the glyph is used and, when it has none yet, the text it stands for.
    void usa(std::uint32_t glifo, QStringView testo);
    const std::map<std::uint32_t, QString>& usati() const { return glifi_usati; }
    // Advance of a glyph in font units, as the hmtx table gives it.
    double avanzamento(std::uint32_t glifo) const;
    // The font file reduced to the used glyphs (their ids kept); empty when that fails.
    QByteArray sottoinsieme() const;
    // TrueType outlines (glyf); otherwise CFF.
    bool contorni_truetype() const { return truetype; }
    QByteArray nome_postscript() const;

  private:
    faccia_font() = default;
    // Takes the face; nullptr (and the face destroyed) when it has no glyphs.
    static std::unique_ptr<faccia_font> da_faccia(hb_face_t* faccia);
    hb_face_t* faccia = nullptr;
    hb_font_t* font = nullptr;
    metriche_faccia m;
    bool truetype = true;
    bool contorni = true;
    std::map<std::uint32_t, QString> glifi_usati;
};

// A run of text in one face: the face's index in the catalogue and its glyphs.
// Runs come in the text's order; x_em places each from the text's left end.
struct tratto_testo {
    int faccia;
    std::vector<glifo> glifi;
    double larghezza; // font units
    double x_em = 0;  // in ems of the font's size
};

// The faces a document uses, as the preview's: Qt's text layout cuts each text into runs in
// visual order (bidirectional text) and picks each run's face, fallbacks included; a run is
// then shaped here with HarfBuzz. A face Qt picks that has no outlines to embed (colour emoji)
// gives way to the first face of fontconfig's sorted list that has the character in outline,
// else to the .notdef glyph of the matched face.
class catalogo_font {
  public:
    catalogo_font();
    ~catalogo_font();
    catalogo_font(const catalogo_font&) = delete;
    catalogo_font& operator=(const catalogo_font&) = delete;

    // The matched face of a font; -1 when none can be loaded.
    int faccia_principale(const font_pdf& f);
    // The text cut into runs of one face and direction each, shaped, in the text's order, each
    // placed where the layout shows it; empty when no face can be loaded.
    // The result is kept, since a label job measures and prints the same texts again and again.
    const std::vector<tratto_testo>& modella(const font_pdf& f, const QString& testo);
    faccia_font& faccia(int i) { return *facce[std::size_t(i)]; }
    const faccia_font& faccia(int i) const { return *facce[std::size_t(i)]; }
    int numero_facce() const { return int(facce.size()); }

  private:
    struct scelta;
    scelta* scelta_per(const font_pdf& f);
    int faccia_da_file(const QByteArray& percorso, int indice);
    int faccia_per_carattere(scelta& s, char32_t c);

    int faccia_qt(const QRawFont& qt);
    bool tutto_in_principale(scelta& s, const QTextLine& riga);
    bool latino_in_principale(const scelta& s, const QString& testo);
    void taglia_in_tratti(scelta& s, const font_pdf& f, const QString& testo,
                          std::vector<tratto_testo>& tratti);

    std::vector<std::unique_ptr<faccia_font>> facce;
    std::map<std::pair<QByteArray, int>, int> per_file;
    std::map<QString, int> per_faccia_qt;
    std::map<std::tuple<QString, bool, bool>, std::unique_ptr<scelta>> scelte;
    const std::pair<const std::tuple<QString, bool, bool>, std::unique_ptr<scelta>>* ultima =
        nullptr; // the one asked for last
    std::unordered_map<QString, std::vector<tratto_testo>> modellati;
    QString chiave_modello;
};

// The characters of a job's texts that no installed font has: they print as the font's
// missing-glyph box, and the user is told once which they are.
class caratteri_senza_font {
  public:
    void aggiungi(QStringView testo);
    const std::vector<char32_t>& caratteri() const { return mancanti; }
    // "nessun font contiene il carattere U+0710" (the characters in order); empty when none.
    QString messaggio() const;

  private:
    std::set<char32_t> visti;
    std::vector<char32_t> mancanti;
};
