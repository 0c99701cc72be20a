// Geometry of the renderer, read from a target that records every call (pixels throughout,
// text 7 pixels a character wide and 20 high).
#include "encoding/codifica.h"
#include "render/disegna_barre.h"
#include "render/regole_pixel.h"
#include "support/barre_di_prima.h"
#include "support/registrato.h"
#include "support/simbolo.h"

#include <gtest/gtest.h>

namespace {

using tipo = oggetto_registrato::tipo;

class renderer : public ::testing::Test {
  protected:
    void disegna(QStringView pattern, QStringView codice, QStringView tipo_codice, double h,
                 double m, int opzioni, double x0 = 100, double y0 = 50) {
        o.CurrentX(x0);
        o.CurrentY(y0);
        disegna_da_testo(o, pattern, codice, tipo_codice, h, m, opzioni);
    }

    // The bars: black filled boxes.
    std::vector<oggetto_registrato::chiamata> barre() const {
        std::vector<oggetto_registrato::chiamata> b;
        for (const auto& c : o.di_tipo(tipo::riquadro))
            if (c.colore == nero) b.push_back(c);
        return b;
    }

    // The pixel columns each bar covers, as [first, past the last).
    std::vector<std::pair<int, int>> colonne_barre() const {
        std::vector<std::pair<int, int>> c;
        for (const auto& b : barre())
            c.push_back(intervallo_pixel(al_pixel(b.x1), al_pixel(b.x2)));
        return c;
    }

    // Texts printed, as (x, text), skipping the empty ones at fixed EAN positions.
    std::vector<std::pair<double, QString>> testi() const {
        std::vector<std::pair<double, QString>> t;
        for (const auto& c : o.di_tipo(tipo::testo))
            if (!c.testo.isEmpty()) t.push_back({c.x1, c.testo});
        return t;
    }

    // The white bands under the code text.
    std::vector<std::pair<double, double>> riquadri() const {
        std::vector<std::pair<double, double>> r;
        for (const auto& c : o.di_tipo(tipo::riquadro))
            if (c.colore == bianco) r.push_back({c.x1, c.x2});
        return r;
    }

    oggetto_registrato o;
};

} // namespace

TEST_F(renderer, barre_un_riquadro_per_barra_sui_pixel_di_una_linea_per_passo) {
    // Each bar is one box on the pixel columns that one line a unit step from its left edge
    // to its right edge, the end included, covers.
    struct caso {
        const char16_t* pattern;
        double m;
        std::vector<std::pair<int, int>> colonne; // per bar
    };
    const caso casi[] = {
        // A 2-module bar from 100 to 106 (lines 100..106), a space to 109, a bar to 112
        // (lines 109..112); the suffix is not drawn.
        {u"2A1/CD=7/", 3, {{100, 107}, {109, 113}}},
        {u"1a1", 1, {{100, 102}}},             // "a" is not a strip: the bars end there
        {u"1", 2.5, {{100, 103}}},             // lines 100, 101, 102; the next strip at 102.5
        {u"1A1", 0, {{100, 101}, {100, 101}}}, // module 0: one line's column per bar, at X0
        {u"1A1", -2, {}},                      // a negative module draws nothing
        {u"", 3, {}},
        {u"/ERRORE=N/", 3, {}},
        {u"A1", 1.5, {{102, 104}}}, // lines at 101.5 and 102.5 round up to 102 and 103
    };
    for (const caso& c : casi) {
        o.chiamate.clear();
        disegna(c.pattern, u"X", u"39", 40, c.m, 0);
        EXPECT_EQ(colonne_barre(), c.colonne) << QString::fromUtf16(c.pattern).toStdString();
        for (const auto& b : barre()) {
            EXPECT_EQ(b.y1, 50); // rows 50 to 89, as the lines from 50 to 90
            EXPECT_EQ(b.y2, 90);
        }
        EXPECT_TRUE(o.di_tipo(tipo::linea).empty());
        EXPECT_TRUE(o.di_tipo(tipo::testo).empty());
        EXPECT_TRUE(riquadri().empty());
    }
}

TEST_F(renderer, ean13_sotto_e_entro_le_barre) {
    const QString p = codifica_barre(u"EAN13", u"4006381333931");
    disegna(p, u"4006381333931", u"EAN13", 100, 2, db_stampa_codice | db_sotto);
    const std::vector<std::pair<double, double>> fasce = {{106, 190}, {200, 284}};
    EXPECT_EQ(riquadri(), fasce);
    for (const auto& r : o.di_tipo(tipo::riquadro)) {
        if (r.colore == nero) { // a bar, on the bars' rows
            EXPECT_EQ(r.y1, 50);
            EXPECT_EQ(r.y2, 150);
            continue;
        }
        EXPECT_EQ(r.y1, 150); // below the bars: from Y0 + h
        EXPECT_EQ(r.y2, 170); // to Y0 + h + TH
        EXPECT_EQ(r.colore, bianco);
    }
    const auto t = testi();
    ASSERT_EQ(t.size(), 13u);
    EXPECT_EQ(t[0], std::make_pair(100.0 - 7 - 2, QStringLiteral("4"))); // ends at X0 - m
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t[std::size_t(1 + i)].first, 100 + 4 * 2 + 14 * i);
        EXPECT_EQ(t[std::size_t(7 + i)].first, 100 + 51 * 2 + 14 * i);
    }
    for (const auto& c : o.di_tipo(tipo::testo))
        EXPECT_EQ(c.y1, 150);

    o.chiamate.clear();
    disegna(p, u"4006381333931", u"EAN13", 100, 2, db_stampa_codice);
    EXPECT_EQ(riquadri(), fasce);
    for (const auto& r : o.di_tipo(tipo::riquadro)) {
        if (r.colore == nero) continue; // a bar
        EXPECT_EQ(r.y1, 140);           // straddling the bars' bottom: Y0 + h - TH/2
        EXPECT_EQ(r.y2, 160);
    }
}

TEST_F(renderer, upc_a_prima_cifra_e_cifra_di_controllo_fuori) {
    const QString p = codifica_barre(u"UPC/A", u"03600029145");
    disegna(p, u"03600029145", u"UPC/A", 100, 2, db_stampa_codice | db_sotto);
    const std::vector<std::pair<double, double>> fasce = {{120, 190}, {200, 270}};
    EXPECT_EQ(riquadri(), fasce);
    const auto t = testi();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0], std::make_pair(100.0 - 7 - 2, QStringLiteral("0")));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t[std::size_t(1 + i)].first, 100 + 11 * 2 + 14 * i);
        EXPECT_EQ(t[std::size_t(6 + i)].first, 100 + 51 * 2 + 14 * i);
    }
    EXPECT_EQ(t[11], std::make_pair(100.0 + 98 * 2 - 1, QStringLiteral("2"))); // less DrawWidth
    // Without the suffix the check digit is an empty text.
    o.chiamate.clear();
    disegna(p.left(95), u"03600029145", u"UPC/A", 100, 2, db_stampa_codice | db_sotto);
    EXPECT_EQ(testi().size(), 11u);
}

TEST_F(renderer, testo_per_tipo_prima_cella_passo_e_fasce) {
    struct caso {
        const char16_t* tipo;
        const char16_t* codice;
        std::vector<std::pair<double, double>> fasce; // in modules from X0
        double prima;                                 // first character, in modules
        double passo;
    };
    const caso casi[] = {
        {u"128B", u"Abc", {{11, 44}}, 12, 11},
        {u"39", u"ABCDE", {{16, 95}}, 17, 16},
        {u"2/5BARRE", u"123", {{10, 52}}, 11, 14},
        {u"2/5IND", u"123", {{4, 46}}, 5, 14},
        {u"2/5INT", u"1234", {{4, 40}}, 5, 9},
        {u"32", u"012345676", {{16, 111}}, 17, 16 * 0.66667},
    };
    const double m = 2;
    for (const caso& c : casi) {
        o.chiamate.clear();
        disegna(codifica_barre(c.tipo, c.codice), c.codice, c.tipo, 100, m, db_stampa_codice);
        SCOPED_TRACE(QString::fromUtf16(c.tipo).toStdString());
        std::vector<std::pair<double, double>> attese;
        for (const auto& [da, a] : c.fasce)
            attese.push_back({100 + da * m, 100 + a * m});
        EXPECT_EQ(riquadri(), attese);
        const auto t = testi();
        const QString codice = QString::fromUtf16(c.codice);
        ASSERT_EQ(t.size(), std::size_t(codice.size()));
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_NEAR(t[i].first, 100 + (c.prima + c.passo * double(i)) * m, 1e-9);
            EXPECT_EQ(t[i].second, QString(codice[qsizetype(i)]));
        }
        for (const auto& s : o.di_tipo(tipo::testo))
            EXPECT_EQ(s.y1, 150 - 10);
    }
}

TEST_F(renderer, ean8_posizioni_fisse_anche_con_un_testo_corto) {
    disegna(codifica_barre(u"EAN8", u"96385074"), u"963", u"EAN8", 100, 2, db_stampa_codice);
    const auto stampe = o.di_tipo(tipo::testo);
    ASSERT_EQ(stampe.size(), 8u); // eight fixed places; the missing five print empty texts
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stampe[std::size_t(i)].x1, 100 + 4 * 2 + 14 * i);
        EXPECT_EQ(stampe[std::size_t(4 + i)].x1, 100 + 37 * 2 + 14 * i);
    }
    EXPECT_EQ(stampe[2].testo, u"3");
    EXPECT_EQ(stampe[3].testo, u"");
    EXPECT_EQ(riquadri(), (std::vector<std::pair<double, double>>{{106, 162}, {172, 228}}));
}

TEST_F(renderer, opzioni_e_tipi_senza_testo) {
    const QString p = codifica_barre(u"39", u"AB");
    disegna(p, u"AB", u"39", 100, 2, db_sotto); // placement given, printing not
    EXPECT_FALSE(barre().empty());
    EXPECT_TRUE(o.di_tipo(tipo::testo).empty());
    EXPECT_TRUE(riquadri().empty());

    o.chiamate.clear();
    disegna(p, u"AB", u"93", 100, 2, db_stampa_codice); // an unknown type prints no text
    EXPECT_FALSE(barre().empty());
    EXPECT_TRUE(o.di_tipo(tipo::testo).empty());
}

TEST_F(renderer, industrial_il_testo_resta_nella_fascia) {
    // 3 mm above the bars' bottom would be 30 pixels up; the band is one text line (20) high, so
    // the text stays at the band's top in both placements.
    const QString p = codifica_barre(u"2/5IND", u"12");
    disegna(p, u"12", u"2/5IND", 100, 2, db_stampa_codice);
    for (const auto& s : o.di_tipo(tipo::testo))
        EXPECT_EQ(s.y1, 140);
    for (const auto& r : o.di_tipo(tipo::riquadro)) {
        if (r.colore != bianco) continue;
        EXPECT_EQ(r.y1, 140);
        EXPECT_EQ(r.y2, 160);
    }
    o.chiamate.clear();
    disegna(p, u"12", u"2/5IND", 100, 2, db_stampa_codice | db_sotto);
    for (const auto& s : o.di_tipo(tipo::testo))
        EXPECT_EQ(s.y1, 150);
}

TEST_F(renderer, ingressi_cattivi) {
    // 10,000 strips, a code text longer than the pattern, an empty code text, a bar height of
    // 0 and an absurd module: all end, and nothing is drawn left of X0 or past the page.
    QString lungo;
    for (int i = 0; i < 5000; ++i)
        lungo += QStringLiteral("1A");
    disegna(lungo, u"", u"39", 100, 0.1, db_stampa_codice);
    EXPECT_EQ(barre().size(), 5000u);
    EXPECT_TRUE(testi().empty());

    o.chiamate.clear();
    disegna(u"1A1", QString(500, QChar(u'Z')), u"39", 0, 1, db_stampa_codice);
    // The four columns of the four lines, two a bar.
    EXPECT_EQ(colonne_barre(), (std::vector<std::pair<int, int>>{{100, 102}, {102, 104}}));
    EXPECT_EQ(testi().size(), 500u);

    o.chiamate.clear();
    disegna(u"1", u"Z", u"39", 100, 1e12, 0);
    const auto colonne = colonne_barre();
    ASSERT_EQ(colonne.size(), 1u);
    EXPECT_GE(colonne[0].first, 100);
    EXPECT_LE(colonne[0].second - 1, o.ScaleWidth() + 2); // the last line 2 past the page
    EXPECT_TRUE(o.di_tipo(tipo::linea).empty());

    o.chiamate.clear();
    disegna(u"11", u"", u"39", 100, std::nan(""), db_stampa_codice);
    EXPECT_TRUE(barre().empty());
    EXPECT_TRUE(o.di_tipo(tipo::linea).empty());
}
