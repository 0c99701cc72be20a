// The printer and picture targets on real pixels, and an independent reader on what they draw.
#include "encoding/codifica.h"
#include "job/lavoro.h"
#include "platform/immagine.h"
#include "platform/superficie_pagine.h"
#include "render/disegna_barre.h"
#include "render/regole_pixel.h"
#include "support/barre_di_prima.h"
#include "support/decodifica.h"
#include "support/pdf.h"
#include "support/scrittore_qt.h"
#include "support/simbolo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>

#include <functional>

namespace {

// A picture of w x h screen pixels at 96 dpi, in pixel scale.
struct figura {
    immagine_qt o{96, 96};
    figura(int w, int h) {
        o.Width(w * 15.0);
        o.Height(h * 15.0);
        o.ScaleMode(unita_pixel);
    }
    bool nero_in(int x, int y) { return qGray(o.immagine().pixel(x, y)) < 128; }
    // The black columns of one row, as a text of "#" and ".".
    std::string riga(int y, int da, int a) {
        std::string r;
        for (int x = da; x < a; ++x)
            r += nero_in(x, y) ? '#' : '.';
        return r;
    }
};

struct simbolo {
    const char16_t* tipo;
    const char16_t* codice;
    lettore l;
    std::string letto;
};

const simbolo simboli[] = {
    {u"39", u"ABC-123", lettore::code39, "ABC-123"},
    {u"32", u"012345676", lettore::code39, "0CSSBD"},
    {u"128B", u"Hi-5 ok", lettore::code128, "Hi-5 ok"},
    {u"2/5INT", u"12345678", lettore::itf, "12345678"},
    {u"EAN8", u"96385074", lettore::ean8, "96385074"},
    {u"EAN13", u"4006381333931", lettore::ean13, "4006381333931"},
    {u"UPC/A", u"03600029145", lettore::upca, "036000291452"},
};

// One symbol at 20 mm, 20 mm, module 0.39 mm, bars 12 mm, as the label job would draw it.
void disegna_simbolo(oggetto_grafico& o, const simbolo& s, int opzioni) {
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    o.CurrentX(o.ScaleX(20, unita_millimetri, unita_pixel));
    o.CurrentY(o.ScaleY(20, unita_millimetri, unita_pixel));
    disegna_da_testo(o, codifica_barre(s.tipo, s.codice), s.codice, s.tipo,
                     o.ScaleY(12, unita_millimetri, unita_pixel),
                     o.ScaleX(0.39, unita_millimetri, unita_pixel), opzioni);
}

} // namespace

TEST(figura, colonne_nere_di_alcuni_pattern) {
    struct caso {
        const char16_t* pattern;
        double m;
        std::string colonne; // columns 8 to 30 of a middle row
    };
    const caso casi[] = {
        // Bars of whole pixels get one more line, which falls on the next space's first column.
        {u"2A1", 3, "..#######..####........"},
        // One-module bars on whole pixels cover two columns each: the spaces close up.
        {u"1A1A1", 1, "..######..............."},
        // 2.5-pixel modules: lines at 10, 11, 12 and at 17.5, 18.5, 19.5 (rounding up).
        {u"1B1", 2.5, "..###.....###.........."},
        {u"1A1", 0, "..#...................."},
    };
    for (const caso& c : casi) {
        figura f(60, 30);
        f.o.CurrentX(10);
        f.o.CurrentY(5);
        disegna_da_testo(f.o, c.pattern, u"", u"39", 20, c.m, 0);
        EXPECT_EQ(f.riga(15, 8, 31), c.colonne) << QString::fromUtf16(c.pattern).toStdString();
        EXPECT_EQ(f.riga(4, 8, 31), std::string(23, '.'));  // above the bars
        EXPECT_EQ(f.riga(25, 8, 31), std::string(23, '.')); // below: 20 rows from row 5
        EXPECT_TRUE(f.nero_in(10, 5));
        EXPECT_TRUE(f.nero_in(10, 24));
    }
}

TEST(figura, barre_sugli_stessi_pixel_delle_linee_di_prima_a_600_dpi) {
    // Every type, several modules, fractions of a pixel and units: the renderer's boxes cover
    // the pixels that the one-line-a-step drawing covered, exactly.
    const struct {
        const char16_t* tipo;
        const char16_t* codice;
    } tipi[] = {{u"39", u"ABC-123"},      {u"32", u"012345676"},        {u"128B", u"Hi-5 ok"},
                {u"2/5INT", u"12345678"}, {u"2/5IND", u"1234"},         {u"2/5BARRE", u"1234"},
                {u"EAN8", u"96385074"},   {u"EAN13", u"4006381333931"}, {u"UPC/A", u"03600029145"}};
    const double moduli_mm[] = {0.19, 0.254, 0.33, 0.5};
    const double frazioni[] = {0, 0.3, 0.5, 0.77};
    const int unita[] = {unita_pixel, unita_twip, unita_punti}; // finer and coarser than a pixel
    for (const auto& t : tipi) {
        const risultato_codifica simbolo = codifica(*riga_del_codice(t.tipo), t.codice);
        ASSERT_FALSE(simbolo.strisce.isEmpty());
        for (const double m : moduli_mm)
            for (const double f : frazioni)
                for (const int u : unita) {
                    const auto disegna = [&](bool di_prima) {
                        immagine_qt o(600, 600);
                        o.Width(60 / 25.4 * 1440);
                        o.Height(8 / 25.4 * 1440);
                        o.ScaleMode(u);
                        o.DrawWidth(1);
                        o.CurrentX(o.ScaleX(40 + f, unita_pixel, u));
                        o.CurrentY(o.ScaleY(10 + f, unita_pixel, u));
                        const double h = o.ScaleY(5, unita_millimetri, u);
                        const double modulo = o.ScaleX(m, unita_millimetri, u);
                        if (di_prima)
                            disegna_barre_di_prima(o, simbolo, h, modulo);
                        else
                            disegna_barre(o, simbolo, u"", nullptr, h, modulo, 0);
                        return o.immagine().copy();
                    };
                    const QImage prima = disegna(true);
                    const QImage adesso = disegna(false);
                    EXPECT_TRUE(prima == adesso)
                        << QString::fromUtf16(t.tipo).toStdString() << " modulo " << m
                        << " mm, frazione " << f << ", unita " << u;
                    int nere = 0; // the bars are there
                    for (int x = 0; x < prima.width(); ++x)
                        nere += qGray(prima.pixel(x, 20)) < 128;
                    EXPECT_GT(nere, 5);
                }
    }
}

TEST(figura, una_linea_frazionaria_riempie_la_colonna_a_cui_arrotonda) {
    struct caso {
        double x;
        int colonna;
    };
    const caso casi[] = {{10.0, 10}, {10.4, 10}, {10.5, 11}, {10.6, 11}, {-0.4, 0}};
    for (const caso& c : casi) {
        figura f(20, 10);
        f.o.Line(c.x, 2, c.x, 8, nero);
        EXPECT_EQ(f.riga(5, 0, 20), std::string(std::size_t(c.colonna), '.') + '#' +
                                        std::string(std::size_t(19 - c.colonna), '.'))
            << c.x;
        EXPECT_TRUE(f.nero_in(c.colonna, 2));  // from its start
        EXPECT_FALSE(f.nero_in(c.colonna, 8)); // up to, not including, its end
    }
    figura f(20, 10);
    f.o.Line(5, 5, 5, 5, nero); // no length: nothing
    EXPECT_EQ(f.riga(5, 0, 20), std::string(20, '.'));
    f.o.LineBF(2, 2, 6, 4, nero);
    EXPECT_EQ(f.riga(2, 0, 8), "..####..");
    EXPECT_EQ(f.riga(3, 0, 8), "..####..");
    EXPECT_EQ(f.riga(4, 0, 8), "........");
}

TEST(figura, testo_dal_suo_angolo_in_alto_a_sinistra_senza_sfondo) {
    figura f(200, 100);
    f.o.FontSize(20);
    f.o.CurrentX(20);
    f.o.CurrentY(30);
    f.o.Print(QStringLiteral("HH"));
    const int altezza = int(f.o.TextHeight(QStringLiteral("HH")));
    bool inchiostro = false;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!f.nero_in(x, y)) continue;
            inchiostro = true;
            EXPECT_GE(x, 20);
            EXPECT_GE(y, 30);
            EXPECT_LT(y, 30 + altezza);
        }
    }
    EXPECT_TRUE(inchiostro);
    EXPECT_EQ(f.o.CurrentX(), 0); // the line-ending form
    EXPECT_DOUBLE_EQ(f.o.CurrentY(), 30 + f.o.TextHeight(QStringLiteral("HH")));

    // Over a black box the text leaves the box black: no background is painted.
    f.o.LineBF(100, 10, 180, 60, nero);
    f.o.CurrentX(100);
    f.o.CurrentY(10);
    f.o.Print(QStringLiteral("HH"), forma_print::continua);
    EXPECT_DOUBLE_EQ(f.o.CurrentX(), 100 + f.o.TextWidth(QStringLiteral("HH")));
    for (int y = 10; y < 60; ++y)
        EXPECT_EQ(f.riga(y, 100, 180), std::string(80, '#')) << y;
}

TEST(figura, le_fasce_bianche_cancellano_le_barre_entro_le_barre) {
    // Code 39 of five spaces: the band is blanked between modules 16 and 95 and the characters
    // leave no ink, so every column there is white in the band while the start and stop keep
    // their bars.
    figura f(400, 120);
    f.o.CurrentX(20);
    f.o.CurrentY(10);
    const double m = 3;
    disegna_da_testo(f.o, codifica_barre(u"39", u"     "), u"     ", u"39", 80, m,
                     db_stampa_codice);
    const double th = f.o.TextHeight(QStringLiteral("     "));
    const int banda = int(10 + 80 - th / 4); // inside the band, above the bars' bottom
    const int sopra = int(10 + 80 - th);     // above the band
    const int da = 20 + int(16 * m);
    const int a = 20 + int(95 * m);
    EXPECT_EQ(f.riga(banda, da, a), std::string(std::size_t(a - da), '.'));
    EXPECT_NE(f.riga(sopra, da, a).find('#'), std::string::npos);
    EXPECT_TRUE(f.nero_in(20, banda)); // the start character keeps its bars
}

TEST(figura, un_lettore_legge_i_simboli_a_tre_pixel_per_modulo) {
    for (const simbolo& s : simboli) {
        for (const int opzioni : {db_stampa_codice, db_stampa_codice | db_sotto}) {
            figura f(800, 200);
            f.o.FontSize(10);
            f.o.CurrentX(60);
            f.o.CurrentY(20);
            disegna_da_testo(f.o, codifica_barre(s.tipo, s.codice), s.codice, s.tipo, 120, 3,
                             opzioni);
            EXPECT_EQ(leggi(in_grigio(f.o.immagine()), s.l), s.letto)
                << QString::fromUtf16(s.tipo).toStdString() << " opzioni " << opzioni;
        }
    }
}

TEST(superficie_pagine, pdf_letto_a_600_e_300_dpi) {
    cartella_temporanea cartella;
    for (const int dpi : {600, 300}) {
        for (const simbolo& s : simboli) {
            for (const int opzioni : {db_stampa_codice, db_stampa_codice | db_sotto}) {
                const QString file = cartella.file(QStringLiteral("simbolo.pdf"));
                {
                    QPrinter printer(QPrinter::HighResolution);
                    prepara_pdf(printer, file, dpi);
                    superficie_pagine o(printer);
                    disegna_simbolo(o, s, opzioni);
                    o.EndDoc();
                    EXPECT_TRUE(o.errore().isEmpty());
                }
                const QImage pagina = rasterizza_pdf(file, dpi);
                ASSERT_FALSE(pagina.isNull());
                EXPECT_EQ(leggi(in_grigio(pagina), s.l), s.letto)
                    << dpi << " dpi " << QString::fromUtf16(s.tipo).toStdString() << " opzioni "
                    << opzioni;
            }
        }
    }
}

TEST(superficie_pagine, unita_dalla_risoluzione_del_dispositivo) {
    QPrinter printer(QPrinter::HighResolution);
    cartella_temporanea cartella;
    prepara_pdf(printer, cartella.file(QStringLiteral("a4.pdf")), 600);
    superficie_pagine o(printer);
    EXPECT_EQ(o.ScaleMode(), unita_twip); // the standing scale
    // Qt's A4 is 595 x 842 points, a fraction of a millimetre off 210 x 297.
    const double mm_in_twip = 1440 / 25.4;
    EXPECT_NEAR(o.ScaleWidth(), 210 * mm_in_twip, 0.5 * mm_in_twip);
    EXPECT_NEAR(o.ScaleHeight(), 297 * mm_in_twip, 0.5 * mm_in_twip);
    EXPECT_DOUBLE_EQ(o.ScaleX(25.4, unita_millimetri, unita_pixel), 600);
    EXPECT_DOUBLE_EQ(o.ScaleY(1440, unita_twip, unita_millimetri), 25.4);
    EXPECT_DOUBLE_EQ(o.ScaleX(72, unita_punti, unita_twip), 1440);
    o.ScaleMode(unita_pixel);
    EXPECT_DOUBLE_EQ(o.ScaleWidth(), printer.paperRect(QPrinter::DevicePixel).width());
    o.ScaleMode(unita_millimetri);
    EXPECT_NEAR(o.ScaleHeight(), 297, 0.1);
}

namespace {

// A full default sheet (20 labels of Code 39 with their code text, caption and corner marks)
// printed by the label job, its bars as the renderer draws them (one box each) or split into
// one-pixel lines over the same pixels.
class ambiente_pdf : public ambiente_lavoro {
  public:
    explicit ambiente_pdf(superficie_pagine& documento) : o(documento) {}
    oggetto_grafico& documento() override { return o; }
    QString stampante_non_disponibile() override { return {}; }
    QString errore_stampa() override { return o.errore(); }
    finestra_anteprima& carica_anteprima() override { std::abort(); }
    void fuoco_su_codice() override {}
    superficie_pagine& o;
};

// A printer that draws every black box, in pixels, as one line a pixel column.
class superficie_a_linee : public superficie_pagine {
  public:
    using superficie_pagine::superficie_pagine;
    void LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) override {
        if (colore != nero || ScaleMode() != unita_pixel) {
            superficie_pagine::LineBF(x1, y1, x2, y2, colore);
            return;
        }
        const int c1 = al_pixel(x1), c2 = al_pixel(x2);
        for (int c = std::min(c1, c2); c < std::max(c1, c2); ++c)
            Line(c, std::min(y1, y2), c, std::max(y1, y2), nero);
        CurrentX(x2);
        CurrentY(y2);
    }
};

void foglio(const QString& file, int dpi, bool a_linee) {
    QPrinter printer(QPrinter::HighResolution);
    prepara_pdf(printer, file, dpi);
    std::unique_ptr<superficie_pagine> o = a_linee ? std::make_unique<superficie_a_linee>(printer)
                                                   : std::make_unique<superficie_pagine>(printer);
    ambiente_pdf amb(*o);
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC123");
    imp.copie = QStringLiteral("20");
    imp.opt_stampa = true;
    imp.opt_video = false;
    EXPECT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
}

} // namespace

TEST(superficie_pagine, barre_in_un_riquadro_stessi_pixel_e_documento_piu_piccolo) {
    cartella_temporanea cartella;
    const QString unito = cartella.file(QStringLiteral("unito.pdf"));
    const QString diviso = cartella.file(QStringLiteral("diviso.pdf"));
    foglio(unito, 600, false);
    foglio(diviso, 600, true);
    const QImage a = rasterizza_pdf(unito, 600);
    const QImage b = rasterizza_pdf(diviso, 600);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b); // pixel for pixel
    EXPECT_FALSE(a == QImage(a.size(), a.format()));

    // Qt's PDF engine writes a path per box or line.
    const long operazioni_unito = operazioni_pdf(unito);
    const long operazioni_diviso = operazioni_pdf(diviso);
    ASSERT_GT(operazioni_unito, 0);
    RecordProperty("operazioni_unite", int(operazioni_unito));
    RecordProperty("operazioni_divise", int(operazioni_diviso));
    EXPECT_GE(operazioni_diviso, 10 * operazioni_unito)
        << operazioni_diviso << " against " << operazioni_unito;
    EXPECT_LT(QFileInfo(unito).size() * 5, QFileInfo(diviso).size());
}

TEST(superficie_pagine, nulla_disegnato_nessun_documento) {
    cartella_temporanea cartella;
    const QString file = cartella.file(QStringLiteral("vuoto.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    prepara_pdf(printer, file, 300);
    superficie_pagine o(printer);
    o.EndDoc();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(o.documento_aperto());
}

TEST(superficie_pagine, una_stampante_che_rifiuta_il_documento) {
    QPrinter printer(QPrinter::HighResolution);
    prepara_pdf(printer, QStringLiteral("/nonexistent-folder/x.pdf"), 300);
    superficie_pagine o(printer);
    o.ScaleMode(unita_pixel);
    o.Line(10, 10, 10, 50, nero);
    o.LineBF(1, 1, 5, 5, nero);
    o.Print(QStringLiteral("x"));
    o.NewPage();
    EXPECT_FALSE(o.errore().isEmpty());
    o.EndDoc();
}

TEST(figura, ogni_disegno_segna_la_pagina_e_lascia_la_posizione_alla_fine) {
    // Each operation on a fresh picture: whether it marks the page, and where it leaves the
    // current position (the end point of a line or a box).
    const struct {
        const char* nome;
        std::function<void(oggetto_grafico&)> disegna;
        bool usata;
        double x, y;
    } casi[] = {
        {"linea", [](oggetto_grafico& o) { o.Line(3, 4, 30, 4, nero); }, true, 30, 4},
        {"linea verticale", [](oggetto_grafico& o) { o.Line(3, 4, 3, 40, nero); }, true, 3, 40},
        {"linea obliqua", [](oggetto_grafico& o) { o.Line(3, 4, 20, 40, nero); }, true, 20, 40},
        {"riquadro", [](oggetto_grafico& o) { o.LineBF(5, 6, 12, 18, nero); }, true, 12, 18},
        {"testo", [](oggetto_grafico& o) { o.Print(QStringLiteral("x"), forma_print::continua); },
         true, -1, 0},
        {"testo vuoto", [](oggetto_grafico& o) { o.Print(QString(), forma_print::continua); },
         false, 0, 0},
        {"solo la posizione",
         [](oggetto_grafico& o) {
             o.CurrentX(7);
             o.CurrentY(9);
         },
         false, 7, 9},
    };
    for (const auto& c : casi) {
        figura f(100, 100);
        EXPECT_FALSE(f.o.pagina_usata()) << c.nome;
        c.disegna(f.o);
        EXPECT_EQ(f.o.pagina_usata(), c.usata) << c.nome;
        if (c.x >= 0) {
            EXPECT_EQ(f.o.CurrentX(), c.x) << c.nome;
        }
        EXPECT_EQ(f.o.CurrentY(), c.y) << c.nome;
    }
}

TEST(superficie_pagine, una_pagina_di_sole_linee_e_usata) {
    // Labels of bars and corner marks only, one a page from the top edge: every label on its
    // own page, none on an empty one.
    cartella_temporanea cartella;
    const QString file = cartella.file(QStringLiteral("linee.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    prepara_pdf(printer, file, 300);
    superficie_pagine o(printer);
    o.ScaleMode(unita_pixel);
    for (int pagina = 0; pagina < 3; ++pagina) {
        nuova_pagina(o);
        EXPECT_FALSE(o.pagina_usata());
        o.CurrentX(0);
        o.CurrentY(0);
        o.LineBF(0, 0, 30, 300, nero);
        o.Line(0, 0, 0, 0 + 12, nero);
        EXPECT_TRUE(o.pagina_usata());
    }
    chiudi_stampa(o);
    EXPECT_FALSE(o.pagina_usata());
    EXPECT_TRUE(o.errore().isEmpty());
    EXPECT_EQ(pagine_pdf(file), 3);
}

TEST(superficie_pagine, le_misure_del_testo_seguono_il_font_e_il_dispositivo) {
    // The font's metrics are kept between calls: a new size, style or device measures anew.
    QBuffer a, b;
    QPdfWriter a_300(&a), b_600(&b);
    prepara_pdf(a_300, QPageSize::A4, 300);
    prepara_pdf(b_600, QPageSize::A4, 600);
    superficie_pagine o(a_300);
    o.ScaleMode(unita_pixel);
    const QString t = QStringLiteral("Etichette");
    const double h10 = o.TextHeight(t), w10 = o.TextWidth(t);
    o.FontSize(20);
    EXPECT_NEAR(o.TextHeight(t), 2 * h10, 2);
    EXPECT_NEAR(o.TextWidth(t), 2 * w10, 4);
    carattere_font grassetto = o.Font();
    grassetto.Bold = true;
    o.Font(grassetto);
    EXPECT_GT(o.TextWidth(t), 2 * w10 + 2);
    o.FontSize(10);
    grassetto.Size = 10;
    grassetto.Bold = false;
    o.Font(grassetto);
    EXPECT_DOUBLE_EQ(o.TextWidth(t), w10);
    o.usa_dispositivo(&b_600);
    EXPECT_NEAR(o.TextHeight(t), 2 * h10, 2); // twice the pixels at twice the resolution
    EXPECT_NEAR(o.TextWidth(t), 2 * w10, 4);
}

// A page lying turned on the picture (a label fed short edge first): the job draws on the page
// as ever, the picture shows it turned a quarter anticlockwise, pixel for pixel, with whatever
// is drawn after it was last shown.
TEST(figura, la_pagina_girata_si_mostra_di_traverso) {
    figura f(200, 100);
    f.o.gira(true);
    f.o.Width(200 * 15.0); // a new size keeps the turn
    EXPECT_DOUBLE_EQ(f.o.ScaleWidth(), 200);
    EXPECT_DOUBLE_EQ(f.o.ScaleHeight(), 100);
    EXPECT_EQ(f.o.twip_mostrati(), QSizeF(100 * 15.0, 200 * 15.0));
    f.o.LineBF(10, 20, 40, 25, nero); // pixels 10..39 across, 20..24 down the page
    ASSERT_EQ(f.o.immagine().size(), QSize(100, 200));
    // The page's top edge along the picture's left; its left edge along the picture's bottom.
    for (int y = 155; y < 195; ++y)
        EXPECT_EQ(f.riga(y, 15, 30), y >= 160 && y < 190 ? ".....#####....." : std::string(15, '.'))
            << y;
    f.o.LineBF(0, 0, 1, 1, nero);
    EXPECT_TRUE(f.nero_in(0, 199));
    EXPECT_FALSE(f.nero_in(0, 0));

    // Not turned, the same page as it was drawn.
    figura diritta(200, 100);
    diritta.o.LineBF(10, 20, 40, 25, nero);
    EXPECT_EQ(diritta.o.immagine().size(), QSize(200, 100));
    EXPECT_EQ(diritta.o.twip_mostrati(), QSizeF(200 * 15.0, 100 * 15.0));
    EXPECT_EQ(diritta.riga(22, 5, 45),
              std::string(5, '.') + std::string(30, '#') + std::string(5, '.'));
}
