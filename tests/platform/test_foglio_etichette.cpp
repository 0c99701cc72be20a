// A label printer's stock as the sheet: which media a label prints on, a roll cut to length,
// the sheet fields of one label a page, and when the content is turned.
#include "platform/foglio_etichette.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The queues of the tests' scheduler as they describe themselves (names from media-supported).
descrizione_coda coda(const char* nome, const QStringList& supporti, bool rastertolabel) {
    descrizione_coda d;
    d.nome = QString::fromLatin1(nome);
    leggi_nomi_supporti(d, supporti, supporti.value(0));
    d.filtro_etichette = rastertolabel;
    return d;
}

const descrizione_coda zpl = coda("ZPL",
                                  {"custom_2x1in_2x1in", "custom_4x6in_4x6in", "iso_a4_210x297mm",
                                   "custom_min_0.5x0.5in", "custom_max_8x50in"},
                                  true);
const descrizione_coda dymo =
    coda("DYMO", {"custom_28.58x88.9mm_28.58x88.9mm", "custom_35.63x88.9mm_35.63x88.9mm"}, true);
const descrizione_coda pdf = coda("PDF", {"iso_a4_210x297mm", "na_letter_8.5x11in"}, false);

TEST(foglio_etichette, la_carta_piu_vicina_o_il_rotolo_tagliato) {
    const auto nome = [](const std::optional<carta_etichette>& c) {
        return c ? c->media : QStringLiteral("-");
    };
    EXPECT_EQ(nome(carta_per_etichetta(zpl, {50.8, 25.4}, 0)), u"custom_2x1in_2x1in");
    EXPECT_EQ(nome(carta_per_etichetta(zpl, {25, 51}, 0)), u"custom_2x1in_2x1in");
    EXPECT_EQ(nome(carta_per_etichetta(dymo, {36, 89}, 0)), u"custom_35.63x88.9mm_35.63x88.9mm");
    EXPECT_EQ(nome(carta_per_etichetta(dymo, {41, 89}, 0)), u"-");  // no media that near
    EXPECT_EQ(nome(carta_per_etichetta(pdf, {210, 297}, 0)), u"-"); // no label printer
    EXPECT_EQ(nome(carta_per_etichetta(dymo, {36, 89}, 50)),        // no roll: die-cut labels
              u"custom_35.63x88.9mm_35.63x88.9mm");

    const std::optional<carta_etichette> rotolo = carta_per_etichetta(zpl, {50.8, 25.4}, 30);
    ASSERT_TRUE(rotolo);
    EXPECT_TRUE(rotolo->rotolo);
    EXPECT_EQ(rotolo->media, u"Custom.144x85.04"); // points, as the scheduler takes them
    EXPECT_DOUBLE_EQ(rotolo->supporto.mm.width(), 50.8);
    EXPECT_DOUBLE_EQ(rotolo->supporto.mm.height(), 85.04 * 25.4 / 72);
}

TEST(foglio_etichette, la_lunghezza_del_rotolo_nei_limiti_della_coda) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(rifiuto_lunghezza_rotolo(zpl, 30), QString());
    EXPECT_EQ(rifiuto_lunghezza_rotolo(zpl, 12.7), QString());
    EXPECT_EQ(rifiuto_lunghezza_rotolo(zpl, 1270), QString());
    EXPECT_EQ(rifiuto_lunghezza_rotolo(zpl, 5),
              u"Lunghezza del rotolo fuori dai limiti della stampante ZPL: da 12.7 a 1270 mm");
    EXPECT_FALSE(rifiuto_lunghezza_rotolo(zpl, 1300).isEmpty());
    EXPECT_EQ(rifiuto_lunghezza_rotolo(dymo, 5), QString()); // no roll: nothing to cut
}

TEST(foglio_etichette, un_etichetta_per_pagina) {
    QLocale::setDefault(QLocale::c());
    impostazioni_etichette imp = impostazioni_predefinite();
    EXPECT_FALSE(una_etichetta_per_pagina(imp));
    foglio_di_una_etichetta(imp, {50.8, 25.4});
    EXPECT_TRUE(una_etichetta_per_pagina(imp));
    EXPECT_EQ(imp.l_e, u"50.8");
    EXPECT_EQ(imp.a_e, u"25.4");
    for (const QString* zero : {&imp.d_alto, &imp.d_sinistra, &imp.d_e_v, &imp.d_e_o})
        EXPECT_EQ(*zero, u"0");
    EXPECT_EQ(testo_foglio_predefinito(QStringLiteral("ZPL"), *zpl.predefinito),
              u"Stampante di etichette ZPL: un'etichetta per pagina di custom_2x1in_2x1in "
              u"(50.8 × 25.4 mm)");
}

TEST(foglio_etichette, contenuto_piu_largo_che_alto) {
    QLocale::setDefault(QLocale::c());
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC123");
    imp.larghezza_barre = QStringLiteral("0.25"); // Code 39 of 8 characters: 128 modules, 32 mm
    imp.altezza_barre = QStringLiteral("12");
    EXPECT_TRUE(contenuto_piu_largo_che_alto(imp, 10));
    imp.altezza_barre = QStringLiteral("30");
    EXPECT_TRUE(contenuto_piu_largo_che_alto(imp, 10));
    imp.des = QStringLiteral("descrizione");
    imp.xf_des = QStringLiteral("3"); // a line of about 12 mm
    EXPECT_FALSE(contenuto_piu_largo_che_alto(imp, 10));
}

} // namespace
