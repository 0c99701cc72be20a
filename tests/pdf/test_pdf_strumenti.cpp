// PDFs of the writer read by qpdf, poppler and ghostscript, and rasterised against Qt.
#include "foglio_prova.h"
#include "lavoro_prova.h"

#include "job/lavoro.h"
#include "pdf/superficie_pdf.h"
#include "platform/immagine.h"
#include "platform/superficie_pagine.h"
#include "support/decodifica.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "support/scrittore_qt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// The sheets are drawn on this grid and rasterised at the same resolution, so one pixel of the
// drawing is one pixel of the image and rasters can be compared pixel by pixel. Tests that need a
// finer grid pass their own number.
constexpr int dpi = 600;

// Gives back the path rather than the bytes, since the external tools open the file by name.
// Writing the same nome again truncates the earlier file, which is what the loops over gruppi rely
// on. foglio, when given, receives the positions of the sheet's bands for the comparison.
QString scrivi_pdf(const cartella_temporanea& c, const QString& nome, bool gruppi,
                   foglio_prova* foglio = nullptr) {
    const QString percorso = c.file(nome);
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The page is in points, inches times 72; foglio_qt sets the same inches in twips, times 1440.
    // Both must come from the same constants, or the two rasters differ in size and can't be
    // compared.
    superficie_pdf o(
        f, QSizeF(foglio_prova::larghezza_pollici * 72.0, foglio_prova::altezza_pollici * 72.0),
        dpi);
    const foglio_prova disegnato = disegna_foglio_prova(o, gruppi);
    if (foglio) *foglio = disegnato;
    // The document must be ended before fine() is asked, and the file closed before the path is
    // returned: bytes still in QFile's buffer would be missing for the tools that open it.
    o.EndDoc();
    EXPECT_TRUE(o.fine()) << o.errore().toStdString();
    f.close();
    return percorso;
}

// The reference raster: the same sheet drawn by Qt straight into an image. It is drawn without
// groups and serves for both PDF variants, because grouping must not change a pixel.
QImage foglio_qt() {
    immagine_qt o(dpi, dpi);
    o.Width(foglio_prova::larghezza_pollici * 1440.0);
    o.Height(foglio_prova::altezza_pollici * 1440.0);
    disegna_foglio_prova(o, false);
    return o.immagine().convertToFormat(QImage::Format_Grayscale8);
}

// A grey of 159 is dark, 160 is not. For black ink on white, an anti-aliased edge pixel counts as
// dark once a little over a third of it is covered.
bool scuro(const QImage& i, int x, int y) {
    return qGray(i.pixel(x, y)) < 160;
}

// Dark pixels of one image with no dark pixel next to them in the other: the two
// rasterisers place glyph outlines within a pixel of each other.
int lontani(const QImage& a, const QImage& b, int da, int a_riga) {
    // The neighbourhood is the 3 x 3 square around the pixel. A larger radius would let real
    // displacements of the glyphs pass.
    constexpr int r = 1;
    int n = 0;
    // Rows run from da up to but not including a_riga. The outermost r pixels are left out so that
    // the neighbours looked up in b stay inside the image; this holds only when both images have
    // the same size, which the callers assert first.
    for (int y = std::max(da, r); y < std::min(a_riga, a.height() - r); ++y)
        for (int x = r; x < a.width() - r; ++x) {
            // Only a's dark pixels are examined, so ink that b has in excess goes unnoticed.
            // Callers therefore run the function twice with the images swapped.
            if (!scuro(a, x, y)) continue;
            bool vicino = false;
            for (int dy = -r; dy <= r && !vicino; ++dy)
                for (int dx = -r; dx <= r && !vicino; ++dx)
                    vicino = scuro(b, x + dx, y + dy);
            n += !vicino;
        }
    return n;
}

// A row across the whole text that is dark nearly everywhere: a line, not letters.
bool ha_una_linea(const QImage& i, const foglio_prova::riquadro& r) {
    // Each row of the box is judged alone and one row is enough, so neither the line's thickness
    // nor its exact height matters.
    for (int y = r.y; y < r.y + r.altezza; ++y) {
        int n = 0;
        for (int x = r.x; x < r.x + r.larghezza; ++x)
            n += scuro(i, x, y);
        // In a box 500 pixels wide, 475 dark pixels make a line. The missing 5% leaves room for
        // the ends of the text and for small gaps.
        if (n >= r.larghezza * 95 / 100) return true;
    }
    return false;
}

} // namespace

// Compares three bands of rows with three degrees of strictness: the boxes and lines must match
// exactly, the plain text within one pixel, and the decorated text needs only a line in both. The
// band limits come from f, filled again by scrivi_pdf at each pass.
TEST(pdf_strumenti, stessi_pixel_di_qt_a_600_dpi) {
    cartella_temporanea c;
    foglio_prova f;
    const QImage qt = foglio_qt();
    for (const bool gruppi : {false, true}) {
        const QImage pdf =
            rasterizza_pdf(scrivi_pdf(c, QStringLiteral("foglio.pdf"), gruppi, &f), dpi)
                .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(pdf.size(), qt.size()) << gruppi;
        // Boxes and lines: the same pixels, exactly.
        int diversi = 0;
        // Row by row over the full width, so a stray mark beside the boxes also counts as a
        // difference.
        for (int y = f.bars_da; y < f.bars_a; ++y)
            for (int x = 0; x < qt.width(); ++x)
                diversi += scuro(qt, x, y) != scuro(pdf, x, y);
        EXPECT_EQ(diversi, 0) << "gruppi " << gruppi;
        // Text: the same glyphs, apart from the edges anti-aliasing and hinting move.
        int inchiostro = 0;
        for (int y = f.bars_a; y < f.decorati_da; ++y)
            for (int x = 0; x < qt.width(); ++x)
                inchiostro += scuro(qt, x, y);
        const int solo_qt = lontani(qt, pdf, f.bars_a, f.decorati_da);
        const int solo_pdf = lontani(pdf, qt, f.bars_a, f.decorati_da);
        // Guards the two limits below: a blank band would have no strays either. The limits are an
        // integer thousandth of the ink, so 20000 dark pixels allow at most 19 strays each way.
        EXPECT_GT(inchiostro, 5000);
        EXPECT_LT(solo_qt, inchiostro / 1000) << "gruppi " << gruppi;
        EXPECT_LT(solo_pdf, inchiostro / 1000) << "gruppi " << gruppi;
        // Underline and strike-out come from the font's own metrics, which Qt reads otherwise
        // (its strike-out stands at a third of the ascent): a line across the text on both.
        ASSERT_EQ(f.decorati.size(), 2u);
        for (const foglio_prova::riquadro& r : f.decorati) {
            EXPECT_TRUE(ha_una_linea(pdf, r)) << r.x << ' ' << r.y;
            EXPECT_TRUE(ha_una_linea(qt, r)) << r.x << ' ' << r.y;
        }
        // The counter-check for ha_una_linea: were it satisfied by ordinary letters, the checks on
        // the decorated boxes would prove nothing.
        EXPECT_FALSE(ha_una_linea(pdf, {100, 460, 500, 80})); // plain text has none
        std::printf("gruppi %d: testo %d pixel scuri, %d solo in Qt, %d solo nel PDF\n", gruppi,
                    inchiostro, solo_qt, solo_pdf);
    }
}

// Each reader has its own idea of a valid file, so all are asked, and on both variants, as groups
// add form objects that the plain sheet lacks. Exit status and printed text are both checked,
// because a tool may complain and still end with 0.
TEST(pdf_strumenti, qpdf_poppler_e_ghostscript_lo_leggono_senza_lamentele) {
    cartella_temporanea c;
    for (const bool gruppi : {false, true}) {
        const QString pdf = scrivi_pdf(c, QStringLiteral("foglio.pdf"), gruppi);
        const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", pdf});
        EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
        EXPECT_FALSE(q.uscita.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive))
            << q.uscita.toStdString();
        // The positive sentence is required too, so that an empty output can't pass for a clean
        // check.
        EXPECT_TRUE(q.uscita.contains(QStringLiteral("No syntax or stream encoding errors")))
            << q.uscita.toStdString();
        const esito_strumento i = esegui_strumento(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_EQ(i.stato, 0);
        EXPECT_FALSE(i.uscita.contains(QStringLiteral("Error"))) << i.uscita.toStdString();
        // Renders the pages into files beginning with p in the temporary folder. The images are
        // not looked at, only the complaints, hence the low resolution.
        const esito_strumento r = esegui_strumento(QStringLiteral("pdftoppm"),
                                                   {"-r", "72", pdf, c.file(QStringLiteral("p"))});
        EXPECT_EQ(r.stato, 0);
        EXPECT_TRUE(r.uscita.isEmpty()) << r.uscita.toStdString();
        // The nullpage device interprets the whole file without producing pages, and -q drops the
        // banner, so whatever text is left is a complaint.
        const esito_strumento g = esegui_strumento(
            QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", pdf});
        EXPECT_EQ(g.stato, 0);
        EXPECT_TRUE(g.uscita.trimmed().isEmpty()) << g.uscita.toStdString();
        const esito_strumento f = esegui_strumento(QStringLiteral("pdffonts"), {pdf});
        EXPECT_TRUE(f.uscita.contains(QStringLiteral("CID TrueType"))) << f.uscita.toStdString();
    }
}

// Text extraction depends on the mapping from glyphs back to characters, which a raster can't show
// to be right: a page may look perfect and yield no searchable text.
TEST(pdf_strumenti, pdftotext_rende_i_testi) {
    cartella_temporanea c;
    foglio_prova f;
    const QString pdf = scrivi_pdf(c, QStringLiteral("foglio.pdf"), true, &f);
    const esito_strumento t = esegui_strumento(QStringLiteral("pdftotext"), {pdf, "-"});
    ASSERT_EQ(t.stato, 0);
    QString letto = t.uscita;
    // Spaces and line breaks in the output are pdftotext's reading of the glyph positions, so both
    // sides are compared without them.
    letto.remove(QRegularExpression(QStringLiteral("\\s")));
    // Taken by value because remove changes the string in place; f.testi stays as it was.
    for (QString atteso : f.testi)
        EXPECT_TRUE(letto.contains(atteso.remove(u' '))) << atteso.toStdString();
}

// One printed string whose middle character is missing from Liberation Sans. The text must come
// back whole and in order, though its glyphs are drawn from two embedded fonts.
TEST(pdf_strumenti, il_carattere_di_un_altro_font_si_legge) {
    cartella_temporanea c;
    const QString percorso = c.file(QStringLiteral("pupazzo.pdf"));
    {
        // The inner block closes the file before the tools read it. The target is declared after
        // the file and so is destroyed first, while its device still exists.
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        superficie_pdf o(file, QSizeF(200, 100), 600);
        o.ScaleMode(unita_pixel);
        o.CurrentX(50);
        o.CurrentY(50);
        o.Print(QStringLiteral("Neve \u2603 fine"));
        o.EndDoc();
        ASSERT_TRUE(o.fine());
    }
    const esito_strumento t = esegui_strumento(QStringLiteral("pdftotext"), {percorso, "-"});
    EXPECT_TRUE(t.uscita.contains(QStringLiteral("Neve \u2603 fine"))) << t.uscita.toStdString();
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", percorso});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    const esito_strumento f = esegui_strumento(QStringLiteral("pdffonts"), {percorso});
    // Searched as part of the output, since an embedded subset carries a prefix before the font's
    // name.
    EXPECT_TRUE(f.uscita.contains(QStringLiteral("LiberationSans"))) << f.uscita.toStdString();
    EXPECT_TRUE(f.uscita.contains(QStringLiteral("DejaVuSans"))) << f.uscita.toStdString();
}

// 999 labels at 20 to a page make 49 full pages and a last one of 19. The writer shares content
// between equal pages, so the readers must accept both the shared pages and the one that stands
// apart.
TEST(pdf_strumenti, il_foglio_di_999_etichette_e_pulito) {
    cartella_temporanea c;
    const QString percorso = c.file(QStringLiteral("etichette.pdf"));
    {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        superficie_pdf o(file, QSizeF(595.2756, 841.8898), 1200);
        disegna_foglio_etichette(o, 999, true);
        ASSERT_TRUE(o.fine());
    }
    EXPECT_EQ(pagine_pdf(percorso), 50);
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", percorso});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    EXPECT_FALSE(q.uscita.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive));
    const esito_strumento g = esegui_strumento(
        QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", percorso});
    EXPECT_EQ(g.stato, 0);
    EXPECT_TRUE(g.uscita.trimmed().isEmpty()) << g.uscita.toStdString();
    // Only page 50 is extracted: 999 - 49 x 20 = 19 labels, each with its caption once.
    const esito_strumento t =
        esegui_strumento(QStringLiteral("pdftotext"), {"-f", "50", "-l", "50", percorso, "-"});
    EXPECT_EQ(t.uscita.count(QStringLiteral("Articolo 42")), 19);
}

// Covers the other embedding path: a font with CFF outlines goes in as an OpenType font file,
// where Liberation Sans goes in as TrueType.
TEST(pdf_strumenti, font_cff_letto_da_tutti) {
    cartella_temporanea c;
    const QString percorso = c.file(QStringLiteral("cff.pdf"));
    {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        superficie_pdf o(file, QSizeF(300, 100), 600);
        o.ScaleMode(unita_pixel);
        o.Font(carattere_font{QStringLiteral("Nimbus Sans"), 14, true, false, false, false});
        o.CurrentX(50);
        o.CurrentY(50);
        o.Print(QStringLiteral("Nimbus grassetto"));
        o.EndDoc();
        ASSERT_TRUE(o.fine());
    }
    const esito_strumento f = esegui_strumento(QStringLiteral("pdffonts"), {percorso});
    // Whether the font is installed is learnt from the finished PDF: without it another font takes
    // its place and its name doesn't appear. The checks below would then speak of the wrong kind
    // of font, so the test is skipped.
    if (!f.uscita.contains(QStringLiteral("NimbusSans")))
        GTEST_SKIP() << "Nimbus Sans (fonts-urw-base35) non c'è";
    // The name pdffonts gives to a CID font with CFF outlines inside an OpenType container.
    EXPECT_TRUE(f.uscita.contains(QStringLiteral("CID Type 0C (OT)"))) << f.uscita.toStdString();
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", percorso});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    const esito_strumento t = esegui_strumento(QStringLiteral("pdftotext"), {percorso, "-"});
    EXPECT_TRUE(t.uscita.contains(QStringLiteral("Nimbus grassetto"))) << t.uscita.toStdString();
    const esito_strumento g = esegui_strumento(
        QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", percorso});
    EXPECT_EQ(g.stato, 0);
    EXPECT_TRUE(g.uscita.trimmed().isEmpty()) << g.uscita.toStdString();
    // Ink where the text is.
    const QImage i = rasterizza_pdf(percorso, 600);
    // Extracted text comes from the character mapping and would be right even if the glyphs drew
    // nothing, so the raster is checked for ink as well.
    int inchiostro = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            inchiostro += scuro(i, x, y);
    EXPECT_GT(inchiostro, 1000);
}

namespace {
// The label job as the command line runs it, with the PDF target as its printer.
class ambiente_pdf : public ambiente_lavoro {
  public:
    explicit ambiente_pdf(superficie_pdf& s) : pdf(s) {}
    oggetto_grafico& documento() override { return pdf; }
    QString stampante_non_disponibile() override { return {}; }
    QString errore_stampa() override { return pdf.errore(); }
    finestra_anteprima& carica_anteprima() override { std::abort(); }
    void fuoco_su_codice() override {}

  private:
    superficie_pdf& pdf;
};
} // namespace

// Runs the job through ok_Click, with the settings as the form would hold them, instead of through
// esegui_lavoro. 45 copies at 20 to a page give pages of 20, 20 and 5.
TEST(pdf_strumenti, il_lavoro_di_etichette_sul_pdf) {
    // Must exist, with its answer ready, before the job starts, since the question about the width
    // comes up while ok_Click runs.
    messaggi_registrati messaggi;
    messaggi.rispondi(risposta_si); // the code is wider than the default label
    cartella_temporanea c;
    const QString percorso = c.file(QStringLiteral("lavoro.pdf"));
    {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        superficie_pdf o(file, QSizeF(595.2756, 841.8898), 1200);
        ambiente_pdf amb(o);
        impostazioni_etichette imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("ABC1234567");
        imp.des = QStringLiteral("Descrizione");
        imp.copie = QStringLiteral("45");
        // Print on and preview off go together with ambiente_pdf, which has a printer but no
        // preview window.
        imp.opt_stampa = true;
        imp.opt_video = false;
        ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
        ASSERT_TRUE(o.fine()) << o.errore().toStdString();
    }
    EXPECT_EQ(pagine_pdf(percorso), 3);
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", percorso});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    EXPECT_FALSE(q.uscita.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive));
    // In the content's order: the code text's spaced characters are one glyph run.
    const esito_strumento t =
        esegui_strumento(QStringLiteral("pdftotext"), {"-raw", percorso, "-"});
    EXPECT_EQ(t.uscita.count(QStringLiteral("Descrizione")), 45);
    // The characters of the code in clear are printed spaced out, and the extraction may put
    // blanks between them; without whitespace the code can be counted once per label.
    QString letto = t.uscita;
    letto.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(letto.count(QStringLiteral("ABC1234567")), 45) << t.uscita.left(200).toStdString();
}

namespace {

// A default sheet by the label job on the program's PDF target and on Qt's PDF engine (the
// way the program wrote its PDFs before), both on a grid of dpi dots, rasterised at dpi.
QString foglio_del_lavoro(const cartella_temporanea& c, const QString& nome, bool qt,
                          const lavoro_prova& l, int griglia = dpi,
                          const std::vector<voce_elenco>* elenco = nullptr) {
    const QString percorso = c.file(nome);
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (qt) {
        QPdfWriter scrittore(&f);
        prepara_pdf(scrittore, QPageSize::A4, griglia);
        superficie_pagine o(scrittore);
        EXPECT_TRUE(esegui_lavoro(
            o, l, [&] { return o.errore(); }, elenco));
    } else {
        superficie_pdf o(f, QPageSize(QPageSize::A4).size(QPageSize::Point), griglia);
        EXPECT_TRUE(esegui_lavoro(
            o, l, [&] { return o.errore(); }, elenco));
        EXPECT_TRUE(o.fine()) << o.errore().toStdString();
    }
    return percorso;
}

// Pages are counted from 1, as the tools count them. Grey is enough, as scuro looks only at the
// brightness.
QImage pagina_grigia_di(const QString& pdf, int risoluzione, int pagina) {
    return rasterizza_pdf(pdf, risoluzione, pagina).convertToFormat(QImage::Format_Grayscale8);
}
QImage pagina_grigia(const QString& pdf, int risoluzione = dpi) {
    return pagina_grigia_di(pdf, risoluzione, 1);
}

} // namespace

TEST(pdf_strumenti, il_foglio_predefinito_con_i_pixel_di_qt_a_600_dpi) {
    cartella_temporanea c;
    // Bars and corner marks alone: the same pixels, exactly.
    const lavoro_prova barre{QStringLiteral("ABC1234567"), 20, false};
    const QImage qt_barre = pagina_grigia(foglio_del_lavoro(c, "qt_barre.pdf", true, barre));
    const QImage pdf_barre = pagina_grigia(foglio_del_lavoro(c, "barre.pdf", false, barre));
    // Two null images would have equal sizes and no differing pixel, so a failed rasterisation
    // must stop the test here.
    ASSERT_FALSE(qt_barre.isNull());
    ASSERT_EQ(pdf_barre.size(), qt_barre.size());
    int diversi = 0, nere = 0;
    for (int y = 0; y < qt_barre.height(); ++y)
        for (int x = 0; x < qt_barre.width(); ++x) {
            diversi += scuro(qt_barre, x, y) != scuro(pdf_barre, x, y);
            nere += scuro(qt_barre, x, y);
        }
    EXPECT_EQ(diversi, 0);
    EXPECT_GT(nere, 20 * 50000); // twenty labels of bars

    // With the code in clear and the caption: the texts within what anti-aliasing and hinting
    // move.
    const lavoro_prova pieno{QStringLiteral("ABC1234567"), 20, true};
    const QImage qt = pagina_grigia(foglio_del_lavoro(c, "qt.pdf", true, pieno));
    const QImage pdf = pagina_grigia(foglio_del_lavoro(c, "pieno.pdf", false, pieno));
    ASSERT_EQ(pdf.size(), qt.size());
    // Counted over the whole page, so the limit of a thousandth is measured on bars and text
    // together.
    int inchiostro = 0;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            inchiostro += scuro(qt, x, y);
    const int solo_qt = lontani(qt, pdf, 0, qt.height());
    const int solo_pdf = lontani(pdf, qt, 0, qt.height());
    EXPECT_LT(solo_qt, inchiostro / 1000);
    EXPECT_LT(solo_pdf, inchiostro / 1000);
    std::printf("foglio: %d pixel scuri, %d solo in Qt, %d solo nel PDF\n", inchiostro, solo_qt,
                solo_pdf);
}

TEST(pdf_strumenti, un_elenco_di_codici_diversi_con_i_pixel_di_qt) {
    // A list's codes each once go into the page's own content, a row of copies into one form
    // placed again: the same pixels as Qt's writer draws, exactly, and every label reads.
    cartella_temporanea c;
    // Code and copies are left empty because the list replaces them. The texts are off so that the
    // comparison can be exact, free of glyph edges.
    const lavoro_prova l{QString(), 0, false};
    std::vector<voce_elenco> elenco;
    // Codes L001 to L037, each different and all of the same length.
    for (int i = 1; i <= 37; ++i) {
        elenco.emplace_back(QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0')));
    }
    // The last argument is the number of copies: 37 single labels and 3 of RIP make 40, exactly
    // two pages of 20.
    elenco.emplace_back(QStringLiteral("RIP"), QString(), QString(), QString(), QString(),
                        QString(), 3);
    const QString pdf = foglio_del_lavoro(c, "elenco.pdf", false, l, dpi, &elenco);
    const QString qt = foglio_del_lavoro(c, "qt_elenco.pdf", true, l, dpi, &elenco);
    const std::vector<cella> celle = celle_del_foglio(impostazioni_predefinite(), dpi);
    for (int pagina = 1; pagina <= 2; ++pagina) {
        const QImage p = pagina_grigia_di(pdf, dpi, pagina);
        const QImage q = pagina_grigia_di(qt, dpi, pagina);
        ASSERT_EQ(p.size(), q.size());
        int diversi = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x)
                diversi += scuro(q, x, y) != scuro(p, x, y);
        EXPECT_EQ(diversi, 0) << pagina;
        for (std::size_t k = 0; k < celle.size(); ++k) {
            // The label's place in the whole list. On page 2 the cell with k = 16 gives n = 20 +
            // 16 = 36, the last single code L037; n from 37 to 39 are the three copies of RIP.
            // Reading every cell in order also shows that no label is skipped or moved.
            const std::size_t n = std::size_t(pagina - 1) * celle.size() + k;
            const QString atteso = n < 37 ? elenco[n].codice() : QStringLiteral("RIP");
            EXPECT_EQ(leggi_cella(p, celle[k]), atteso.toStdString()) << n;
        }
    }
    // The PDF is searched as raw bytes: the dictionary of a form stands before its stream and is
    // never compressed, unlike the content.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fixed parts (corner marks) and the repeated row are forms, a few for the fractions of
    // a pixel where labels fall; the 37 codes are none.
    const qsizetype moduli = f.readAll().count("/Subtype/Form");
    // At least one form for the fixed parts and one for RIP. The upper limit allows a separate
    // form of the fixed parts for each of the 20 cells and one for each of the 3 copies.
    EXPECT_GE(moduli, 2);
    EXPECT_LE(moduli, 20 + 3);
}

// The default job, ABC123 on 20 labels with texts, drawn at 1200 dpi and read at 300, so each
// pixel of the image gathers 4 x 4 dots. The cells are computed at 300 because they index the
// raster, not the drawing grid.
TEST(pdf_strumenti, ogni_etichetta_del_foglio_si_legge) {
    cartella_temporanea c;
    const QString pdf = foglio_del_lavoro(c, "foglio.pdf", false, {}, 1200);
    const QImage pagina = pagina_grigia(pdf, 300);
    ASSERT_FALSE(pagina.isNull());
    const std::vector<cella> celle = celle_del_foglio(impostazioni_predefinite(), 300);
    // An empty or short list of cells would let the loop pass without reading every label.
    ASSERT_EQ(celle.size(), 20u);
    for (const cella& k : celle)
        EXPECT_EQ(leggi_cella(pagina, k), "ABC123") << k.x << ' ' << k.y;
}

TEST(pdf_strumenti, il_lavoro_di_999_etichette_letto_senza_lamentele) {
    cartella_temporanea c;
    const QString pdf =
        foglio_del_lavoro(c, "etichette.pdf", false, {QStringLiteral("ABC1234567"), 999}, 1200);
    EXPECT_EQ(pagine_pdf(pdf), 50);
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", pdf});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    EXPECT_FALSE(q.uscita.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive))
        << q.uscita.toStdString();
    EXPECT_TRUE(q.uscita.contains(QStringLiteral("No syntax or stream encoding errors")));
    const esito_strumento i = esegui_strumento(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(i.stato, 0);
    EXPECT_FALSE(i.uscita.contains(QStringLiteral("Error"))) << i.uscita.toStdString();
    // With -f and no -l the rendering goes from page 50 to the end, here just the last page, the
    // one whose content differs.
    const esito_strumento r = esegui_strumento(
        QStringLiteral("pdftoppm"), {"-r", "72", "-f", "50", pdf, c.file(QStringLiteral("p"))});
    EXPECT_EQ(r.stato, 0);
    EXPECT_TRUE(r.uscita.isEmpty()) << r.uscita.toStdString();
    // A PostScript queue turns it into PostScript first.
    const esito_strumento s =
        esegui_strumento(QStringLiteral("pdftops"), {pdf, c.file(QStringLiteral("p.ps"))});
    EXPECT_EQ(s.stato, 0);
    EXPECT_TRUE(s.uscita.isEmpty()) << s.uscita.toStdString();
    const esito_strumento g = esegui_strumento(
        QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", pdf});
    EXPECT_EQ(g.stato, 0);
    EXPECT_TRUE(g.uscita.trimmed().isEmpty()) << g.uscita.toStdString();
    // The code is wider than its label: the labels of the first column run off the paper's
    // edge, those of the second read with their neighbourhood up to half the gap.
    const std::vector<cella> celle = celle_del_foglio(impostazioni_predefinite(), 300);
    // Half of a 2.5 mm gap: 1.25 / 25.4 x 300 = 14.76, cut to 14 pixels, so the margin never
    // reaches into the neighbouring label's half.
    const int mezzo_spazio = int(1.25 / 25.4 * 300);
    // The first page stands for the full ones; page 50 has 19 labels, cells 0 to 18, so cell 17 is
    // the last filled one of the second column there.
    for (const int pagina : {1, 50}) {
        const QImage immagine = pagina_grigia_di(pdf, 300, pagina);
        EXPECT_EQ(leggi_cella(immagine, celle[1], mezzo_spazio), "ABC1234567") << pagina;
        EXPECT_EQ(leggi_cella(immagine, celle[17], mezzo_spazio), "ABC1234567") << pagina;
    }
}

// The title is chosen for its characters: parentheses delimit strings in PDF syntax and è is
// outside ASCII, so a title written without care would come back damaged or break the file.
TEST(pdf_strumenti, titolo_e_programma_nelle_informazioni) {
    cartella_temporanea c;
    const QString percorso = c.file(QStringLiteral("titolo.pdf"));
    {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        superficie_pdf o(file, QSizeF(200, 100), 600);
        o.informazioni(QStringLiteral("ktp0strv Caffè (1)"), QStringLiteral("ktp0strv"));
        o.ScaleMode(unita_pixel);
        o.LineBF(10, 10, 50, 50, nero);
        o.EndDoc();
        ASSERT_TRUE(o.fine());
    }
    const esito_strumento i = esegui_strumento(QStringLiteral("pdfinfo"), {percorso});
    EXPECT_EQ(i.stato, 0);
    // The run of spaces is pdfinfo's column layout, and the match depends on it.
    EXPECT_TRUE(i.uscita.contains(QStringLiteral("Title:           ktp0strv Caffè (1)")))
        << i.uscita.toStdString();
    EXPECT_TRUE(i.uscita.contains(QStringLiteral("Creator:         ktp0strv")));
    const esito_strumento q = esegui_strumento(QStringLiteral("qpdf"), {"--check", percorso});
    EXPECT_EQ(q.stato, 0) << q.uscita.toStdString();
    EXPECT_FALSE(q.uscita.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive));
}

namespace {

// The dark pixels' bounding box of a raster without anti-aliasing.
QRect nero_in(const QImage& immagine) {
    // Starts as a null rectangle, which the union ignores, so the first dark pixel sets the box.
    // An image without dark pixels gives back the null rectangle.
    QRect r;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            if (qGray(immagine.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// A label drawn across a page that lies turned on its paper, and a grid that begins a fraction
// of a dot into the paper: whole pixels land on whole dots of the paper, where the turn puts
// them.
TEST(pdf_strumenti, pagine_girate_e_griglia_scostata_sui_punti) {
    const cartella_temporanea c;
    struct caso {
        bool girata;
        // Fractions of a dot along the paper's axes, whichever way the page is turned: the
        // expected box adds them after the turn.
        double sx, sy;
        QRect atteso; // on the paper, in its dots
    };
    // A page of 300 x 120 pixels at 300 dpi (1 x 0.4 in); the box at (10, 20), 30 x 5.
    const caso casi[] = {
        {false, 0, 0, QRect(10, 20, 30, 5)},
        {true, 0, 0, QRect(20, 300 - 40, 5, 30)},
        {false, 0.25, 0.5, QRect(10, 20, 30, 5)},
        {true, 0.25, 0.5, QRect(20, 300 - 40, 5, 30)},
    };
    for (const caso& k : casi) {
        const QString file = c.file(QStringLiteral("girata.pdf"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // 72 x 28.8 points are 1 x 0.4 inches, that is 300 x 120 pixels at 300 dpi.
            superficie_pdf o(f, QSizeF(72, 72 * 0.4), 300);
            o.gira_pagine(k.girata);
            o.scosta_griglia(k.sx, k.sy);
            o.ScaleMode(unita_pixel);
            // The second corner is exclusive: from (10, 20) to (40, 25) the box is 30 x 5. Turned,
            // its y becomes the paper's x, 20, and its right edge is measured from the far side,
            // 300 - 40 = 260, with the sides swapped.
            o.LineBF(10, 20, 40, 25, nero);
            o.EndDoc();
            ASSERT_TRUE(o.fine()) << o.errore().toStdString();
        }
        // Drawn at four times the dots, a grid that begins at (sx, sy) begins at whole pixels.
        const QImage pagina = rasterizza_pdf(file, 1200);
        EXPECT_EQ(pagina.size(), k.girata ? QSize(480, 1200) : QSize(1200, 480));
        // For the upright case scostata by (0.25, 0.5), the corner is (10.25 x 4, 20.5 x 4) = (41,
        // 82) and the size 120 x 20. Both fractions are quarters of a dot or multiples of them, so
        // the expected edges fall on whole pixels and can be compared exactly.
        const QRect atteso(QPoint(int(std::lround((k.atteso.x() + k.sx) * 4)),
                                  int(std::lround((k.atteso.y() + k.sy) * 4))),
                           k.atteso.size() * 4);
        EXPECT_EQ(nero_in(pagina), atteso) << "girata " << k.girata << " sx " << k.sx;
    }
}
