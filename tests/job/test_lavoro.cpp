// The label job against a recording printer and preview (10 pixels a millimetre; a text is 7
// pixels a character wide and 20 high).
#include "common/numeri.h"
#include "job/lavoro.h"
#include "render/regole_pixel.h"
#include "support/ambiente_finto.h"
#include "support/finti.h"

#include <gtest/gtest.h>

namespace {

using tipo = oggetto_registrato::tipo;

class lavoro : public ::testing::Test {
  protected:
    void SetUp() override {
        titolo_messaggi = QStringLiteral("KTP0STRV - Orzan Strivio");
        titolo_versione = titolo_messaggi + QStringLiteral(" 1.0.0");
        imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("AB12");
        imp.opt_video = false;
        imp.opt_stampa = true;
    }

    void scegli(int voce) {
        imp.cbo_tipo = voci_tipo_codifica[std::size_t(voce)];
        imp.regole = ricava_tipo_codifica(imp.cbo_tipo);
    }

    esito_lavoro esegui() { return ok_Click(imp, amb); }

    // The top-left corner of each label, from the first horizontal arm of its corner marks.
    static std::vector<std::pair<double, double>> angoli(const oggetto_registrato& o) {
        std::vector<std::pair<double, double>> a;
        int orizzontali = 0;
        for (const auto& c : o.chiamate) {
            if (c.cosa != tipo::linea || c.y1 != c.y2) continue;
            if (orizzontali++ % 4 == 0) a.push_back({c.x1, c.y1});
        }
        return a;
    }
    // Labels drawn on each page, as counts.
    static std::vector<int> etichette_per_pagina(const oggetto_registrato& o) {
        std::vector<int> pagine{0};
        int orizzontali = 0;
        for (const auto& c : o.chiamate) {
            if (c.cosa == tipo::pagina) pagine.push_back(0);
            if (c.cosa == tipo::linea && c.y1 == c.y2 && orizzontali++ % 4 == 0) ++pagine.back();
        }
        return pagine;
    }
    static bool disegnato(const oggetto_registrato& o) {
        for (const auto& c : o.chiamate)
            if (c.cosa != tipo::fine_documento) return true;
        return false;
    }
    const oggetto_registrato::chiamata* testo(const oggetto_registrato& o, const QString& t) {
        for (const auto& c : o.chiamate)
            if (c.cosa == tipo::testo && c.testo == t) return &c;
        return nullptr;
    }

    con_locale locale{locale_virgola()};
    impostazioni_etichette imp;
    ambiente_finto amb;
    messaggi_registrati box;
};

} // namespace

TEST_F(lavoro, fogli_e_pagine) {
    struct caso {
        const char* et_v;
        const char* et_o;
        const char* copie;
        std::vector<int> pagine; // labels on each page
    };
    const caso casi[] = {
        {"10", "2", "3", {3}},
        {"10", "2", "20", {20}}, // a full sheet and no empty page after it
        {"10", "2", "25", {20, 5}},
        {"10", "2", "40", {20, 20}},
        {"1", "1", "3", {1, 1, 1}},
        {"10", "2", "0", {0}},
        {"10", "2", "-2", {0}},
        {"3", "-1", "4", {2, 2}}, // no column count: every label wraps to the next row
        {"-1", "2", "3", {2, 1}}, // no row count: every wrap starts a page
    };
    for (const caso& c : casi) {
        amb.documento_registrato.chiamate.clear();
        imp.et_v = QString::fromUtf8(c.et_v);
        imp.et_o = QString::fromUtf8(c.et_o);
        imp.copie = QString::fromUtf8(c.copie);
        EXPECT_EQ(esegui(), esito_lavoro::completato);
        EXPECT_EQ(etichette_per_pagina(amb.documento_registrato), c.pagine)
            << c.et_v << " x " << c.et_o << ", " << c.copie;
        // The document is always ended, once, last.
        ASSERT_FALSE(amb.documento_registrato.chiamate.empty());
        EXPECT_EQ(amb.documento_registrato.chiamate.back().cosa, tipo::fine_documento);
        EXPECT_EQ(amb.documento_registrato.di_tipo(tipo::fine_documento).size(), 1u);
    }
    EXPECT_TRUE(box.chiamate.empty());
}

TEST_F(lavoro, una_pagina_di_sole_barre_e_segni_e_usata) {
    // One label a sheet, as tall as its bars, from the top edge, with no text at all: nothing
    // leaves the current position below the top, yet every page is used.
    imp.et_v = imp.et_o = QStringLiteral("1");
    imp.d_alto = QStringLiteral("0");
    imp.a_e = imp.altezza_barre = QStringLiteral("25,4");
    imp.chk_stampa_cc = imp.chk_stampa_codifica = false;
    imp.copie = QStringLiteral("3");
    for (const bool angoli : {true, false}) {
        amb.documento_registrato.chiamate.clear();
        imp.chk_angoli_etichetta = angoli;
        EXPECT_EQ(esegui(), esito_lavoro::completato);
        EXPECT_EQ(amb.documento_registrato.di_tipo(tipo::pagina).size(), 2u) << angoli;
        EXPECT_TRUE(amb.documento_registrato.di_tipo(tipo::testo).empty());
        if (angoli) {
            EXPECT_EQ(etichette_per_pagina(amb.documento_registrato), (std::vector<int>{1, 1, 1}));
        }
    }
}

TEST_F(lavoro, posto_di_ogni_etichetta_in_millimetri) {
    imp.copie = QStringLiteral("25");
    esegui();
    const auto a = angoli(amb.documento_registrato);
    ASSERT_EQ(a.size(), 25u);
    // Column 2, row 3: 1 + 72 + 2.5 mm from the left, 1 + 2 x (23 + 2) mm from the top.
    EXPECT_EQ(a[5], std::make_pair(755.0, 510.0));
    EXPECT_EQ(a[0], std::make_pair(10.0, 10.0));
    EXPECT_EQ(a[19], std::make_pair(755.0, 2260.0));
    EXPECT_EQ(a[20], std::make_pair(10.0, 10.0));  // label 21 at the top of page 2
    EXPECT_EQ(a[24], std::make_pair(10.0, 510.0)); // label 25: row 3, column 1
    // The eight arms of label 1, each 1 mm.
    std::vector<oggetto_registrato::chiamata> segni;
    for (const auto& c : amb.documento_registrato.di_tipo(tipo::linea))
        if (c.y1 == c.y2 || (c.x1 == 10 || c.x1 == 730)) segni.push_back(c);
    const double X = 10, Y = 10, WE = 720, HE = 230, d = 10;
    const double attesi[8][4] = {{X, Y, X, Y + d},
                                 {X, Y, X + d, Y},
                                 {X + WE, Y, X + WE, Y + d},
                                 {X + WE - d, Y, X + WE, Y},
                                 {X + WE, Y + HE - d, X + WE, Y + HE},
                                 {X + WE - d, Y + HE, X + WE, Y + HE},
                                 {X, Y + HE - d, X, Y + HE},
                                 {X, Y + HE, X + d, Y + HE}};
    ASSERT_GE(segni.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(segni[std::size_t(i)].x1, attesi[i][0]) << i;
        EXPECT_EQ(segni[std::size_t(i)].y1, attesi[i][1]) << i;
        EXPECT_EQ(segni[std::size_t(i)].x2, attesi[i][2]) << i;
        EXPECT_EQ(segni[std::size_t(i)].y2, attesi[i][3]) << i;
    }
}

TEST_F(lavoro, messaggi_del_codificatore) {
    struct caso {
        int voce;
        const char16_t* codice;
        const char16_t* messaggio;
    };
    const caso casi[] = {
        {6, u"123456789012", u"Cod.non di 13 caratteri\r\n123456789012"},
        {6, u"12345678901a", u"Cod.non numerico\r\n12345678901a"},
        {2, u"123", u"Cod.di lunghezza dispari\r\n123"},
        {3, u"AB*1", u"Carattere peso 042 non ammesso\r\nAB*1"},
        {8, u"é", u"Carattere peso 233 non ammesso\r\né"},
    };
    for (const caso& c : casi) {
        box.chiamate.clear();
        amb.documento_registrato.chiamate.clear();
        amb.fuoco = 0;
        scegli(c.voce);
        imp.codice = QString::fromUtf16(c.codice);
        EXPECT_EQ(esegui(), esito_lavoro::errore_codice);
        ASSERT_EQ(box.chiamate.size(), 1u);
        EXPECT_EQ(box.chiamate[0].testo, QString::fromUtf16(c.messaggio));
        EXPECT_EQ(box.chiamate[0].stile, 48);
        EXPECT_EQ(box.chiamate[0].titolo, titolo_messaggi);
        EXPECT_TRUE(amb.documento_registrato.chiamate.empty()); // the target is not touched
        EXPECT_EQ(amb.fuoco, 1);
    }
}

TEST_F(lavoro, il_codice_12_cifre_col_tipo_cambiato_in_ean13) {
    // Typed under Code 39, then the list switched to EAN-13: the job's own check speaks.
    scegli(3);
    imp.codice = QStringLiteral("123456789012");
    scegli(6);
    amb.anteprima_voluta = true;
    EXPECT_EQ(esegui(), esito_lavoro::errore_codice);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Cod.non di 13 caratteri\r\n123456789012");
    EXPECT_EQ(amb.caricata, 0); // no preview
}

TEST_F(lavoro, cifra_di_controllo_errata) {
    struct caso {
        int voce;
        const char16_t* codice;
        int giusta; // -1: the typed digit is right, nothing is asked
    };
    const caso casi[] = {
        {6, u"4006381333932", 1}, {6, u"4006381333931", -1}, {5, u"96385075", 4},
        {5, u"96385074", -1},     {4, u"012345675", 6},      {4, u"012345676", -1},
    };
    for (const caso& c : casi) {
        for (const int risposta : {risposta_no, risposta_si}) {
            box.chiamate.clear();
            amb.documento_registrato.chiamate.clear();
            scegli(c.voce);
            imp.codice = QString::fromUtf16(c.codice);
            imp.l_e = QStringLiteral("100");
            box.rispondi(risposta);
            const esito_lavoro esito = esegui();
            SCOPED_TRACE(imp.codice.toStdString());
            if (c.giusta < 0) {
                EXPECT_TRUE(box.chiamate.empty());
                EXPECT_EQ(esito, esito_lavoro::completato);
                continue;
            }
            ASSERT_EQ(box.chiamate.size(), 1u);
            EXPECT_EQ(box.chiamate[0].testo,
                      QStringLiteral("Cifra di controllo errata nel codice:\r\n") + imp.codice +
                          QStringLiteral("\r\nla cifra corretta è ") + QString::number(c.giusta) +
                          QStringLiteral("\r\n\r\nIntendi procedere ugualmente?"));
            EXPECT_EQ(box.chiamate[0].stile, 292);
            if (risposta == risposta_si) {
                EXPECT_EQ(esito, esito_lavoro::completato);
                EXPECT_EQ(angoli(amb.documento_registrato).size(), 3u);
            } else {
                EXPECT_EQ(esito, esito_lavoro::cifra_rifiutata);
                EXPECT_TRUE(amb.documento_registrato.chiamate.empty());
            }
        }
    }
}

TEST_F(lavoro, domanda_sulle_dimensioni) {
    const QString domanda =
        QStringLiteral("Le dimensioni del codice a barre:\r\nAB12\r\nsuperano la/le dimensione/i "
                       "dell'etichetta.\r\n\r\nIntendi procedere ugualmente?");
    // Bars 30 mm high on a 23 mm label; No draws nothing but still ends the document.
    imp.altezza_barre = QStringLiteral("30");
    box.rispondi(risposta_no);
    EXPECT_EQ(esegui(), esito_lavoro::dimensioni_rifiutate);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, domanda);
    EXPECT_EQ(box.chiamate[0].stile, 292);
    EXPECT_FALSE(disegnato(amb.documento_registrato));
    EXPECT_EQ(amb.documento_registrato.di_tipo(tipo::fine_documento).size(), 1u);

    // The same in the preview: the empty preview is still shown.
    box.chiamate.clear();
    amb.anteprima_voluta = true;
    box.rispondi(risposta_no);
    EXPECT_EQ(esegui(), esito_lavoro::dimensioni_rifiutate);
    EXPECT_EQ(amb.anteprima->mostrata, 1);
    EXPECT_TRUE(amb.figura_registrata().di_tipo(tipo::linea).empty());
    EXPECT_TRUE(amb.figura_registrata().di_tipo(tipo::riquadro).empty()); // no bars either

    // Yes draws.
    box.chiamate.clear();
    box.rispondi(risposta_si);
    EXPECT_EQ(esegui(), esito_lavoro::completato);
    EXPECT_EQ(angoli(amb.figura_registrata()).size(), 3u);

    // A barcode exactly as wide as the label asks nothing: "A" is 47 modules of 0.5 mm.
    box.chiamate.clear();
    imp.altezza_barre = QStringLiteral("12");
    imp.codice = QStringLiteral("A");
    imp.larghezza_barre = QStringLiteral("0.5");
    imp.l_e = QStringLiteral("23.5");
    {
        con_locale punto(locale_punto());
        EXPECT_EQ(esegui(), esito_lavoro::completato);
    }
    EXPECT_TRUE(box.chiamate.empty());

    // Negative copies draw nothing, but still ask.
    imp.altezza_barre = QStringLiteral("30");
    imp.copie = QStringLiteral("-1");
    box.rispondi(risposta_si);
    esegui();
    EXPECT_EQ(box.chiamate.size(), 1u);
}

// A square symbol is asked about with its quiet zone all round and its texts, along both axes;
// when nothing is asked, every module lies inside the label with the zone to spare. QR "AB12"
// is 21 modules of 0.5 mm (105 px) with a zone of 4 (20 px) and its text a line below the zone
// (20 + 20 px); Data Matrix "AB12" 10 modules (50 px) with a zone of 1 (5 px).
TEST_F(lavoro, domanda_sulle_dimensioni_dei_simboli_quadrati) {
    const struct {
        int voce;
        const char* l_e;
        const char* a_e;
        bool codice, descrizione, libero;
        bool domanda;
        const char* nota;
    } casi[] = {
        {11, "30", "18,5", true, false, false, false, "105 + 40 + 2 x 20: just fits"},
        {11, "30", "18,4", true, false, false, true, "a tenth of a mm short in height"},
        {11, "14,5", "30", true, false, false, false, "105 + 2 x 20 across"},
        {11, "14,4", "30", true, false, false, true, "the zone short across"},
        {11, "20,6", "30", true, false, true, false, "free text of 21 px: 105 + 21 + 4 x 20"},
        {11, "20,5", "30", true, false, true, true, "free text beside, the zone short"},
        {11, "30", "14,5", false, false, false, false, "no code text: 105 + 2 x 20"},
        {11, "30", "14,4", false, false, false, true, "no code text, short"},
        {9, "30", "9", false, true, false, false, "description below: 50 + 20 + 4 x 5"},
        {9, "30", "8,9", false, true, false, true, "description below, short"},
        {9, "6", "30", false, false, false, false, "50 + 2 x 5 across"},
        {9, "5,9", "30", false, false, false, true, "Data Matrix's zone short across"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nota);
        scegli(c.voce);
        imp.codice = QStringLiteral("AB12");
        imp.larghezza_barre = QStringLiteral("0,5");
        imp.copie = QStringLiteral("1");
        imp.l_e = QString::fromLatin1(c.l_e);
        imp.a_e = QString::fromLatin1(c.a_e);
        imp.chk_stampa_cc = c.codice;
        imp.des = c.descrizione ? QStringLiteral("D") : QString();
        imp.cl1 = c.libero ? QStringLiteral("XYZ") : QString();
        imp.chk_angoli_etichetta = false;
        imp.chk_stampa_codifica = false;
        amb.documento_registrato = oggetto_registrato();
        box.chiamate.clear();
        box.rispondi(risposta_no);
        const esito_lavoro e = esegui();
        EXPECT_EQ(box.chiamate.size(), c.domanda ? 1u : 0u);
        EXPECT_EQ(e, c.domanda ? esito_lavoro::dimensioni_rifiutate : esito_lavoro::completato);
        if (c.domanda) continue;
        // The label's first at (10, 10) px; its modules with their zone inside it.
        const double zona = c.voce == 11 ? 20 : 5;
        const double X = 10, Y = 10, WE = numero(imp.l_e) * 10, HE = numero(imp.a_e) * 10;
        const auto moduli = amb.documento_registrato.di_tipo(tipo::riquadro);
        ASSERT_FALSE(moduli.empty());
        for (const auto& m : moduli) {
            EXPECT_GE(std::min(m.x1, m.x2), X + zona - 1e-6);
            EXPECT_LE(std::max(m.x1, m.x2), X + WE - zona + 1e-6);
            EXPECT_GE(std::min(m.y1, m.y2), Y + zona - 1e-6);
            EXPECT_LE(std::max(m.y1, m.y2), Y + HE - zona + 1e-6);
        }
    }
}

// A linear symbol is asked about when the texts beside it or below it, centred with it, would
// push its bars past the label's edge. Code 39 "AB12": 370.5 px of bars on a label of 720 x
// 230 px; a text is 7 px a character and 20 high.
TEST_F(lavoro, domanda_sulle_dimensioni_con_i_testi) {
    const struct {
        int libero;          // characters of free text 1
        const char* altezza; // of the bars, mm
        bool sotto;          // the code text below the bars, else in them (half its height)
        bool domanda;
        const char* nota;
    } casi[] = {
        {49, "12", true, false, "370.5 + 343 px across"},
        {50, "12", true, true, "370.5 + 350 px: past the edge"},
        {0, "17", true, false, "170 + 20 + 20 + 20 px down: just fits"},
        {0, "17,1", true, true, "a tenth of a mm more"},
        {0, "17,1", false, false, "the code text in the bars takes half its height"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nota);
        imp.copie = QStringLiteral("1");
        imp.cl1 = QString(c.libero, u'X');
        imp.des = QStringLiteral("D");
        imp.varie = QStringLiteral("V");
        imp.altezza_barre = QString::fromLatin1(c.altezza);
        imp.opt_cc_sotto = c.sotto;
        box.chiamate.clear();
        box.rispondi(risposta_no);
        const esito_lavoro e = esegui();
        EXPECT_EQ(box.chiamate.size(), c.domanda ? 1u : 0u);
        EXPECT_EQ(e, c.domanda ? esito_lavoro::dimensioni_rifiutate : esito_lavoro::completato);
    }
}

TEST_F(lavoro, contenuto_centrato_e_testi) {
    // Code 39 "AB12": 95 modules of 0.39 mm = 370.5 px; bars 120 px; code text 20 px.
    imp.copie = QStringLiteral("1");
    const double X = 10, Y = 10, WE = 720, HE = 230, WB = 370.5, HB = 120;
    struct caso {
        const char* cl1;
        const char* cl2;
        const char* cl3;
        bool sotto;
        double WL;
        double T;
    };
    const caso casi[] = {
        {"", "", "", false, 0, 10},
        {"", "", "", true, 0, 20},
        {"XYZ", "", "", false, 21, 10},
        {"", "Q", "WWWW", false, 28, 10},
    };
    for (const caso& c : casi) {
        amb.documento_registrato.chiamate.clear();
        imp.cl1 = QString::fromUtf8(c.cl1);
        imp.cl2 = QString::fromUtf8(c.cl2);
        imp.cl3 = QString::fromUtf8(c.cl3);
        imp.opt_cc_sotto = c.sotto;
        imp.opt_cc_entro = !c.sotto;
        esegui();
        const double X0 = X + (WE - (WB + c.WL)) / 2;
        const double Y0 = Y + (HE - (HB + c.T)) / 2;
        // The first bar, one box, on the pixels its first line from (X0, Y0) to (X0, Y0 + HB)
        // covered.
        const auto barre = amb.documento_registrato.di_tipo(tipo::riquadro);
        ASSERT_FALSE(barre.empty());
        EXPECT_EQ(barre[0].colore, nero);
        EXPECT_DOUBLE_EQ(barre[0].x1, al_pixel(X0));
        EXPECT_DOUBLE_EQ(barre[0].y1, al_pixel(Y0));
        EXPECT_DOUBLE_EQ(barre[0].y2, al_pixel(Y0 + HB));
        double riga = Y0;
        for (const char* libero : {c.cl1, c.cl2, c.cl3}) {
            const QString t = QString::fromUtf8(libero);
            if (t.isEmpty()) continue;
            const auto* s = testo(amb.documento_registrato, t);
            ASSERT_NE(s, nullptr);
            EXPECT_DOUBLE_EQ(s->x1, (X0 + WB) + ((X + WE) - (X0 + WB) - 7.0 * t.size()) / 2);
            EXPECT_DOUBLE_EQ(s->y1, riga); // an empty free text takes no line
            riga += 20;
        }
        // The caption at half size, flush with the bottom-right corner.
        const auto* didascalia = testo(amb.documento_registrato, QStringLiteral("39"));
        ASSERT_NE(didascalia, nullptr);
        EXPECT_DOUBLE_EQ(didascalia->x1, X + WE - 14);
        EXPECT_DOUBLE_EQ(didascalia->y1, Y + HE - 20);
        EXPECT_DOUBLE_EQ(didascalia->dimensione, 5);
    }
}

TEST_F(lavoro, descrizione_accorciata_e_testo_in_fondo) {
    imp.copie = QStringLiteral("2");
    imp.des = QString(110, QChar(u'D')); // 770 px on a 720 px label
    imp.varie = QStringLiteral("VV");
    imp.xf_varie = QStringLiteral("2");
    amb.documento_registrato.font.Size = 8;
    esegui();
    EXPECT_EQ(imp.des, QString(102, QChar(u'D'))); // the longest leading part that fits
    const auto* d = testo(amb.documento_registrato, imp.des);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->x1, 10);
    const auto* v = testo(amb.documento_registrato, QStringLiteral("VV"));
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->x1, 10);
    EXPECT_DOUBLE_EQ(v->y1, 10 + 230 - 20); // on the label's bottom edge
    EXPECT_DOUBLE_EQ(v->dimensione, 16);    // multiplier 2 on a base of 8 points
    // The description sits between the code text and the bottom text.
    const double HB = 120, HC = 20, HD = 20, HV = 20;
    const double Y0 = 10 + (230 - (HB + HC / 2 + HD + HV)) / 2;
    const double YB = Y0 + HB + HC / 2;
    EXPECT_DOUBLE_EQ(d->y1, YB + ((10 + 230 - YB - HV) - HD) / 2);
    // The base size is back after the job; a second job draws the cut text unchanged.
    EXPECT_EQ(amb.documento_registrato.Font().Size, 8);
    esegui();
    EXPECT_EQ(imp.des, QString(102, QChar(u'D')));

    // Not even one character fits: the description empties.
    imp.l_e = QStringLiteral("0,5");
    imp.des = QStringLiteral("DD");
    box.rispondi(risposta_si); // the bars are now wider than the label
    esegui();
    EXPECT_EQ(imp.des, u"");
}

TEST_F(lavoro, descrizione_accorciata_fra_caratteri_interi) {
    // 102 UTF-16 units fit a label (7 px each, 720 px); the cut falls where a character would
    // be split, so the whole character goes.
    const QString i101(101, QChar(u'i'));
    const struct {
        QString des, atteso;
        const char* nota;
    } casi[] = {
        {i101 + QStringLiteral("\U0001F600x"), i101, "a surrogate pair across the cut"},
        {i101 + QStringLiteral("e\u0301x"), i101, "a letter and its combining accent"},
        {i101 + QStringLiteral("\u00E9x"), i101 + QStringLiteral("\u00E9"),
         "one precomposed letter"},
        {i101.left(100) + QStringLiteral("\U0001F600\U0001F600"),
         i101.left(100) + QStringLiteral("\U0001F600"), "a whole pair fits before the cut"},
    };
    for (const auto& c : casi) {
        imp.des = c.des;
        esegui();
        EXPECT_EQ(imp.des, c.atteso) << c.nota;
        EXPECT_FALSE(imp.des.back().isHighSurrogate()) << c.nota;
        EXPECT_TRUE(imp.des.isValidUtf16()) << c.nota;
    }
}

TEST_F(lavoro, scala_rimessa_dopo_il_lavoro) {
    amb.documento_registrato.ScaleMode(unita_twip);
    esegui();
    EXPECT_EQ(amb.documento_registrato.ScaleMode(), unita_twip);
    amb.anteprima_voluta = true;
    amb.crea_figura = [] {
        auto f = std::make_unique<oggetto_registrato>();
        f->ScaleMode(unita_millimetri);
        return f;
    };
    esegui();
    EXPECT_EQ(amb.anteprima->pic().ScaleMode(), unita_millimetri);
}

TEST_F(lavoro, stampante_non_disponibile) {
    amb.motivo_assente = QStringLiteral("nessuna stampante installata");
    EXPECT_EQ(esegui(), esito_lavoro::stampante_assente);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Stampante non disponibile\r\nnessuna stampante installata");
    EXPECT_EQ(box.chiamate[0].stile, 48);
    EXPECT_TRUE(amb.documento_registrato.chiamate.empty());
    EXPECT_EQ(amb.fuoco, 1);

    // A printer that refuses the document: reported after it, never as success.
    box.chiamate.clear();
    amb.motivo_assente.clear();
    amb.motivo_rifiuto = QStringLiteral("PDF");
    EXPECT_EQ(esegui(), esito_lavoro::stampante_assente);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Stampante non disponibile\r\nPDF");
}

TEST_F(lavoro, anteprima_preparata_e_disposta) {
    amb.anteprima_voluta = true;
    amb.documento_registrato.font = {
        QStringLiteral("Liberation Sans"), 8.25, true, true, false, false};
    EXPECT_EQ(esegui(), esito_lavoro::completato);
    ASSERT_TRUE(amb.anteprima);
    EXPECT_EQ(amb.anteprima->mostrata, 1);
    // The picture has the printer page's size, and the printer's font cut to whole points.
    EXPECT_DOUBLE_EQ(amb.anteprima->pic_larghezza, amb.documento_registrato.ScaleWidth());
    EXPECT_DOUBLE_EQ(amb.anteprima->pic_altezza, amb.documento_registrato.ScaleHeight());
    const carattere_font f = amb.anteprima->pic().Font();
    EXPECT_EQ(f.Size, 8);
    EXPECT_TRUE(f.Bold);
    EXPECT_TRUE(f.Italic);
    EXPECT_EQ(amb.documento_registrato.Font().Size, 8.25); // the printer keeps its own
    EXPECT_EQ(angoli(amb.figura_registrata()).size(), 3u);
    EXPECT_TRUE(amb.documento_registrato.chiamate.empty()); // nothing went to the printer
    EXPECT_EQ(amb.fuoco, 1);
}

TEST(impostazioni_predefinite, decimali_letti_sotto_ogni_locale) {
    for (const char* nome : {"ar_EG", "fa_IR", "bn_BD", "mr_IN", "ne_NP", "my_MM", "it_IT", "C"}) {
        con_locale l{QLocale(QString::fromLatin1(nome))};
        const impostazioni_etichette i = impostazioni_predefinite();
        EXPECT_EQ(numero(i.d_e_o), 2.5) << nome << " " << i.d_e_o.toStdString();
        EXPECT_EQ(numero(i.larghezza_barre), 0.39) << nome;
    }
}

TEST(cifra_controllo_attesa, tipi_con_la_cifra_digitata) {
    EXPECT_EQ(cifra_controllo_attesa(u"EAN13", u"4006381333931"), 1);
    EXPECT_EQ(cifra_controllo_attesa(u"EAN8", u"96385074"), 4);
    EXPECT_EQ(cifra_controllo_attesa(u"32", u"012345676"), 6);
    EXPECT_EQ(cifra_controllo_attesa(u"32", u"000000000"), 0);
    // 9 doubled is 18, whose digits add up to 9: 9 + 9 + ... over 8 digits = 72.
    EXPECT_EQ(cifra_controllo_attesa(u"32", u"999999990"), 2);
    EXPECT_EQ(cifra_controllo_attesa(u"UPC/A", u"03600029145"), -1);
    EXPECT_EQ(cifra_controllo_attesa(u"39", u"ABC"), -1);
}
