// The first free label and the printer's correction in the label loop, against a recording
// printer and preview (10 pixels a millimetre).
#include "common/numeri.h"
#include "job/campi_del_modello.h"
#include "job/lavoro.h"
#include "job/voci_impostazioni.h"
#include "support/ambiente_finto.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using tipo = oggetto_registrato::tipo;
using punto = std::pair<double, double>;

// The surroundings with a printer that has a correction of its own.
class ambiente_corretto : public ambiente_finto {
  public:
    correzione_stampante correzione() override { return corr; }
    correzione_stampante corr;
};

class prima_e_correzione : public ::testing::Test {
  protected:
    void SetUp() override {
        imp = impostazioni_predefinite(); // 10 rows by 2 columns, 72 x 23 mm
        imp.codice = QStringLiteral("AB12");
        imp.opt_video = false;
        imp.opt_stampa = true;
    }

    // Each label's top-left corner (the first arm of its marks), and the labels on each page.
    static std::vector<punto> angoli(const oggetto_registrato& o) {
        std::vector<punto> a;
        int orizzontali = 0;
        for (const auto& c : o.chiamate)
            if (c.cosa == tipo::linea && c.y1 == c.y2 && orizzontali++ % 4 == 0)
                a.push_back({c.x1, c.y1});
        return a;
    }
    static std::vector<int> per_pagina(const oggetto_registrato& o) {
        std::vector<int> pagine{0};
        int orizzontali = 0;
        for (const auto& c : o.chiamate) {
            if (c.cosa == tipo::pagina) pagine.push_back(0);
            if (c.cosa == tipo::linea && c.y1 == c.y2 && orizzontali++ % 4 == 0) ++pagine.back();
        }
        return pagine;
    }
    // Where position p (from 1, along the rows) of the default sheet starts, in pixels.
    static punto posto(int p) {
        const int r = (p - 1) / 2, c = (p - 1) % 2;
        return {10 + c * 745.0, 10 + r * 250.0};
    }
    // The widths of the bars drawn, whatever their place.
    static std::multiset<double> larghezze_barre(const oggetto_registrato& o) {
        std::multiset<double> l;
        for (const auto& c : o.di_tipo(tipo::riquadro))
            l.insert(std::round(std::abs(c.x2 - c.x1) * 1e6) / 1e6);
        return l;
    }

    con_locale locale{locale_virgola()};
    impostazioni_etichette imp;
    ambiente_corretto amb;
    messaggi_registrati box;
};

} // namespace

TEST_F(prima_e_correzione, la_prima_etichetta_libera_su_uno_e_due_fogli) {
    struct caso {
        const char* prima;
        int copie;
        std::vector<int> pagine; // labels on each page
    };
    const caso casi[] = {
        {"1", 3, {3}},      {"5", 3, {3}},      {"20", 1, {1}}, // 20: rows x columns
        {"1", 25, {20, 5}}, {"5", 20, {16, 4}}, {"20", 3, {1, 2}},
        {"", 3, {3}}, // an empty field is the first label
    };
    for (const bool anteprima : {false, true}) {
        for (const caso& c : casi) {
            SCOPED_TRACE(std::string(c.prima) + " " + std::to_string(c.copie) +
                         (anteprima ? " anteprima" : ""));
            imp.prima_etichetta = QString::fromUtf8(c.prima);
            imp.copie = QString::number(c.copie);
            amb.anteprima_voluta = anteprima;
            amb.documento_registrato.chiamate.clear();
            ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
            const oggetto_registrato& o =
                anteprima ? amb.figura_registrata() : amb.documento_registrato;
            // The copies count is the number of labels drawn; the first sheet fills from its
            // first free position on (the ones before stay untouched), the later ones from 1.
            const int prima = std::max(1, QString::fromUtf8(c.prima).toInt());
            std::vector<punto> attesi;
            for (int k = 0; k < c.copie; ++k) {
                const int p = prima + k;
                attesi.push_back(posto(p <= 20 ? p : (p - 21) % 20 + 1));
            }
            EXPECT_EQ(angoli(o), attesi);
            // In the preview later sheets are drawn over the first, on one picture.
            if (!anteprima) {
                EXPECT_EQ(per_pagina(o), c.pagine);
            }
        }
    }
    EXPECT_TRUE(box.chiamate.empty());
}

TEST(rifiuto_prima_etichetta, da_uno_a_righe_per_colonne) {
    impostazioni_etichette imp = impostazioni_predefinite(); // 20 labels a sheet
    const struct {
        const char* testo;
        bool ammessa;
    } casi[] = {{"1", true},   {"5", true},   {"20", true},   {"", true},     {"0", false},
                {"21", false}, {"-1", false}, {"2,5", false}, {"abc", false}, {"+3", false}};
    for (const auto& c : casi) {
        imp.prima_etichetta = QString::fromUtf8(c.testo);
        const QString r = rifiuto_prima_etichetta(imp);
        EXPECT_EQ(r.isEmpty(), c.ammessa) << c.testo << " " << r.toStdString();
        if (!c.ammessa) {
            EXPECT_EQ(r, QStringLiteral("Prima etichetta non ammessa: da 1 a 20")) << c.testo;
        }
    }
}

TEST_F(prima_e_correzione, la_correzione_sposta_e_scala_i_posti_non_le_misure) {
    imp.copie = QStringLiteral("4");
    ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    const auto senza = angoli(amb.documento_registrato);
    const auto barre_senza = larghezze_barre(amb.documento_registrato);
    const auto segni_senza = amb.documento_registrato.di_tipo(tipo::linea);

    amb.corr = {1.5, -2, 101, 99}; // mm, mm, %, %
    amb.documento_registrato.chiamate.clear();
    ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    const auto con = angoli(amb.documento_registrato);
    ASSERT_EQ(con.size(), senza.size());
    for (std::size_t k = 0; k < con.size(); ++k) {
        EXPECT_DOUBLE_EQ(con[k].first, senza[k].first * 1.01 + 15) << k;
        EXPECT_DOUBLE_EQ(con[k].second, senza[k].second * 0.99 - 20) << k;
    }
    // Bars and marks keep their sizes.
    EXPECT_EQ(larghezze_barre(amb.documento_registrato), barre_senza);
    const auto segni_con = amb.documento_registrato.di_tipo(tipo::linea);
    ASSERT_EQ(segni_con.size(), segni_senza.size());
    for (std::size_t k = 0; k < segni_con.size(); ++k) {
        EXPECT_NEAR(segni_con[k].x2 - segni_con[k].x1, segni_senza[k].x2 - segni_senza[k].x1, 1e-9);
        EXPECT_NEAR(segni_con[k].y2 - segni_con[k].y1, segni_senza[k].y2 - segni_senza[k].y1, 1e-9);
    }

    // The preview gets none of the printer's correction.
    amb.anteprima_voluta = true;
    ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    EXPECT_EQ(angoli(amb.figura_registrata()), senza);
    EXPECT_EQ(larghezze_barre(amb.figura_registrata()), barre_senza);
}

TEST(campi_del_modello, testi_letti_dal_lettore_di_numeri) {
    modello_etichette m;
    m.colonne = 3;
    m.righe = 7;
    m.larghezza = 63.99;
    m.altezza = 38.1;
    m.margine_sinistro = 7.48;
    m.margine_alto = 15.49;
    m.distanza_orizzontale = 2.05;
    m.distanza_verticale = 0;
    for (const QLocale& l : {locale_virgola(), locale_punto(), QLocale(QStringLiteral("ar_EG"))}) {
        con_locale locale{l};
        impostazioni_etichette imp = impostazioni_predefinite();
        imp.copie = QStringLiteral("7");
        applica_modello(imp, m);
        SCOPED_TRACE(l.name().toStdString() + " " + imp.l_e.toStdString());
        EXPECT_EQ(imp.et_o, u"3");
        EXPECT_EQ(imp.et_v, u"7");
        EXPECT_EQ(numero(imp.l_e), 63.99);
        EXPECT_EQ(numero(imp.a_e), 38.1);
        EXPECT_EQ(numero(imp.d_sinistra), 7.48);
        EXPECT_EQ(numero(imp.d_alto), 15.49);
        EXPECT_EQ(numero(imp.d_e_o), 2.05);
        EXPECT_EQ(imp.d_e_v, u"0");
        EXPECT_EQ(imp.copie, u"7");
    }
}
