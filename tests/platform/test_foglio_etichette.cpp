// A job's paper: which media a label or a page prints on, a roll cut to length, the sheet
// fields of one label a page, and when the content is turned.
#include "platform/carta_lavoro.h"
#include "platform/foglio_etichette.h"

#include "common/numeri.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ostream>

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

const descrizione_coda lettera =
    coda("UFFICIO", {"na_letter_8.5x11in", "na_legal_8.5x14in"}, false);

// One job's paper: the queue's media within 1 mm either way round, else made to measure
// where the queue takes that size, else refused naming its sizes; a roll cut to length; the
// page whole dots; the turn; what is said.
struct caso_carta {
    const char* nota;
    const descrizione_coda* coda;
    double dpi;
    const char* larghezza; // the sheet fields given (nullptr: none, the stock's)
    const char* altezza;
    const char* rotolo;   // the roll's length, or nullptr
    const char* supporto; // --supporto, or nullptr
    QPageSize::PageSizeId pagina;
    const char* media; // sent; "!" refused
    QSizeF punti;      // the page drawn on, in dots (turned when the label is): whole dots, but a
                       // label printer's own media is its PPD's size to the point
    bool girata;
    const char* messaggio; // part of what is said (or of the refusal)
};

// A case as gtest names it in its output: its note, the queue and its dots.
void PrintTo(const caso_carta& c, std::ostream* os) {
    *os << c.nota << " (" << (c.coda ? c.coda->nome.toStdString() : std::string("no queue")) << ", "
        << c.dpi << " dpi)";
}

class carta_del_lavoro : public ::testing::TestWithParam<caso_carta> {};

TEST_P(carta_del_lavoro, decisa_una_volta) {
    QLocale::setDefault(QLocale::c());
    const caso_carta& c = GetParam();
    impostazioni_lavoro l = lavoro_predefinito();
    l.etichette.codice = QStringLiteral("ABC123");
    foglio_dato foglio;
    foglio.intero = false;
    if (c.larghezza) {
        l.etichette.l_e = QString::fromLatin1(c.larghezza);
        l.etichette.a_e = QString::fromLatin1(c.altezza);
        l.etichette.et_v = l.etichette.et_o = QStringLiteral("1");
        foglio.campi = {&impostazioni_etichette::l_e, &impostazioni_etichette::a_e};
    }
    if (c.rotolo) l.etichette.lunghezza_rotolo = QString::fromLatin1(c.rotolo);
    richiesta_carta r;
    r.coda = c.coda;
    r.dpi = c.dpi;
    r.pagina = QPageSize(c.pagina);
    if (c.supporto) r.supporto = QString::fromUtf8(c.supporto);
    const carta_lavoro carta = decidi_carta(l, r, foglio);
    const QString atteso = QString::fromUtf8(c.messaggio);
    if (QLatin1String(c.media) == QLatin1String("!")) {
        EXPECT_TRUE(carta.errore.contains(atteso)) << carta.errore.toStdString();
        return;
    }
    ASSERT_TRUE(carta.errore.isEmpty()) << carta.errore.toStdString();
    EXPECT_EQ(carta.media, QString::fromLatin1(c.media)) << carta.media.toStdString();
    const QSizeF punti = carta.pagina_punti * c.dpi / 72;
    EXPECT_NEAR(punti.width(), c.punti.width(), 0.01);
    EXPECT_NEAR(punti.height(), c.punti.height(), 0.01);
    EXPECT_EQ(carta.girata, c.girata) << c.nota;
    EXPECT_TRUE((carta.messaggio + carta.nome).contains(atteso))
        << c.nota << ": " << carta.messaggio.toStdString() << " / " << carta.nome.toStdString();
    if (carta.etichette) {
        // The label as drawn fills its page, turned or not, within the millimetre of the media.
        EXPECT_NEAR(numero(l.etichette.l_e) / 25.4 * c.dpi, punti.width(), c.dpi / 25.4);
        EXPECT_NEAR(numero(l.etichette.a_e) / 25.4 * c.dpi, punti.height(), c.dpi / 25.4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    code, carta_del_lavoro,
    ::testing::Values(
        caso_carta{
            "no sheet given: the default media",
            &zpl,
            203,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            QPageSize::A4,
            "custom_2x1in_2x1in",
            {406, 203},
            false,
            "Stampante di etichette ZPL: un'etichetta per pagina di 2 × 1 in (50.8 × 25.4 mm)"},
        caso_carta{"a size the queue makes to measure",
                   &zpl,
                   203,
                   "60",
                   "30",
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "Custom.170.25x85.12",
                   {480, 240},
                   false,
                   "un'etichetta per pagina di 60 × 30 mm (formato personalizzato)"},
        caso_carta{"within 1 mm of a media, the other way round",
                   &zpl,
                   203,
                   "25",
                   "51",
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "custom_2x1in_2x1in",
                   {406, 203},
                   false,
                   "2 × 1 in"},
        caso_carta{"a roll cut to its length",
                   &zpl,
                   203,
                   nullptr,
                   nullptr,
                   "30",
                   nullptr,
                   QPageSize::A4,
                   "Custom.144x85.04",
                   {406, 85.04 * 203 / 72},
                   false,
                   "rotolo tagliato a 30 mm"},
        caso_carta{
            "larger than the queue takes either way",
            &zpl,
            203,
            "300",
            "1400",
            nullptr,
            nullptr,
            QPageSize::A4,
            "!",
            {},
            false,
            "La stampante ZPL non accetta il formato 300 × 1400 mm; i suoi formati: 2 × 1 in, "
            "4 × 6 in, A4, su misura"},
        caso_carta{"DYMO 99012 turned by the rule",
                   &dymo,
                   300,
                   "36",
                   "89",
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "custom_35.63x88.9mm_35.63x88.9mm",
                   {1050, 101 * 300 / 72.0},
                   true,
                   "girata di 90°"},
        caso_carta{"a queue that makes nothing to measure",
                   &dymo,
                   300,
                   "41",
                   "89",
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "!",
                   {},
                   false,
                   "non accetta il formato 41 × 89 mm"},
        caso_carta{"--supporto by keyword",
                   &zpl,
                   203,
                   nullptr,
                   nullptr,
                   nullptr,
                   "custom_4x6in_4x6in",
                   QPageSize::A4,
                   "custom_4x6in_4x6in",
                   {1218, 812},
                   true,
                   "4 × 6 in"},
        caso_carta{"--supporto by its name as read",
                   &zpl,
                   203,
                   nullptr,
                   nullptr,
                   nullptr,
                   "4 × 6 in",
                   QPageSize::A4,
                   "custom_4x6in_4x6in",
                   {1218, 812},
                   true,
                   "4 × 6 in"},
        caso_carta{"--supporto as a size",
                   &zpl,
                   203,
                   nullptr,
                   nullptr,
                   nullptr,
                   "60x30",
                   QPageSize::A4,
                   "Custom.170.25x85.12",
                   {480, 240},
                   false,
                   "formato personalizzato"},
        caso_carta{"--supporto unknown",
                   &zpl,
                   203,
                   nullptr,
                   nullptr,
                   nullptr,
                   "9x9in",
                   QPageSize::A4,
                   "!",
                   {},
                   false,
                   "Supporto sconosciuto per la stampante ZPL: 9x9in"},
        caso_carta{"a sheet printer: A4, whole dots",
                   &pdf,
                   300,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "iso_a4_210x297mm",
                   {2480, 3508},
                   false,
                   "A4"},
        caso_carta{"Letter on a Letter queue",
                   &lettera,
                   300,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   QPageSize::Letter,
                   "na_letter_8.5x11in",
                   {2550, 3300},
                   false,
                   "Letter"},
        caso_carta{"A4 on a Letter-only queue",
                   &lettera,
                   300,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "!",
                   {},
                   false,
                   "La stampante UFFICIO non accetta il formato 210 × 297 mm; i suoi formati: "
                   "Letter, Legal"},
        caso_carta{"a file of known dots",
                   nullptr,
                   203,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   QPageSize::A4,
                   "",
                   {1678, 2374},
                   false,
                   "A4"}),
    [](const ::testing::TestParamInfo<caso_carta>& i) {
        return "caso_" + std::to_string(i.index);
    });

// A PDF of no resolution keeps its page exact in millimetres.
TEST(foglio_etichette, un_pdf_senza_risoluzione_ha_la_pagina_esatta) {
    impostazioni_lavoro l = lavoro_predefinito();
    richiesta_carta r;
    r.pagina = QPageSize(QPageSize::A4);
    const carta_lavoro c = decidi_carta(l, r, {});
    EXPECT_NEAR(c.pagina_punti.width(), 210 / 25.4 * 72, 0.001);
    EXPECT_NEAR(c.pagina_punti.height(), 297 / 25.4 * 72, 0.001);
    EXPECT_EQ(c.dpi_documento, 1200);
    EXPECT_EQ(c.dpi_punti, 300);
    EXPECT_TRUE(c.media.isEmpty());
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
