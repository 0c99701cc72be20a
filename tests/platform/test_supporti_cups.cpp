// What a queue offers as paper, from its media names and its PPD: sizes, margins, whether it is
// a label printer and takes a roll.
#include "platform/supporti_cups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

struct caso_nome {
    const char* nome;
    double larghezza, lunghezza; // 0: no size in the name
};

// Self-describing names as PWG 5101.1 gives them, from CUPS and LPrint queues.
TEST(supporti_cups, la_misura_nel_nome) {
    const caso_nome casi[] = {
        {"oe_2x1-label_2x1in", 50.8, 25.4},
        {"custom_35.63x88.9mm_35.63x88.9mm", 35.63, 88.9},
        {"iso_a4_210x297mm", 210, 297},
        {"na_index-4x6_4x6in", 101.6, 152.4},
        {"custom_max_101.6x1005.84mm", 101.6, 1005.84},
        {"A4", 0, 0},
        {"custom_1x2cm_1x2cm", 0, 0},
        {"oe_2x1-label_2x1", 0, 0},
    };
    for (const caso_nome& c : casi) {
        const std::optional<QSizeF> m = misura_del_nome(QString::fromLatin1(c.nome));
        if (c.larghezza == 0) {
            EXPECT_FALSE(m) << c.nome;
            continue;
        }
        ASSERT_TRUE(m) << c.nome;
        EXPECT_NEAR(m->width(), c.larghezza, 1e-9) << c.nome;
        EXPECT_NEAR(m->height(), c.lunghezza, 1e-9) << c.nome;
    }
}

struct caso_coda {
    const char* nota;
    QStringList nomi;
    QByteArray ppd;
    bool etichette, rotolo;
};

// A case as gtest names it in its output: its note.
void PrintTo(const caso_coda& c, std::ostream* os) {
    *os << c.nota;
}

class tipo_di_coda : public ::testing::TestWithParam<caso_coda> {};

TEST_P(tipo_di_coda, etichette_e_rotolo) {
    descrizione_coda d;
    leggi_nomi_supporti(d, GetParam().nomi, GetParam().nomi.value(0));
    leggi_ppd(d, GetParam().ppd);
    EXPECT_EQ(d.etichette(), GetParam().etichette);
    EXPECT_EQ(d.rotolo(), GetParam().rotolo);
    ASSERT_TRUE(d.predefinito);
    EXPECT_EQ(d.predefinito->nome, GetParam().nomi.value(0));
}

// The media lists as this machine's queues give them (cups-pdf, the ZPL and DYMO drivers,
// LPrint through CUPS), shortened.
INSTANTIATE_TEST_SUITE_P(
    code, tipo_di_coda,
    ::testing::Values(
        caso_coda{
            "office paper, custom sizes",
            {"iso_a4_210x297mm", "na_letter_8.5x11in", "custom_min_1x1in", "custom_max_8.5x14in"},
            "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n",
            false,
            true},
        caso_coda{
            "ZPL driver: A4 offered, rastertolabel",
            {"custom_2x1in_2x1in", "iso_a4_210x297mm", "custom_min_0.5x0.5in", "custom_max_8x50in"},
            "*cupsFilter: \"application/vnd.cups-raster 50 rastertolabel\"\n",
            true,
            true},
        caso_coda{"DYMO driver: die-cut only",
                  {"custom_35.63x88.9mm_35.63x88.9mm", "custom_57.15x79.38mm_57.15x79.38mm"},
                  "*cupsFilter: \"application/vnd.cups-raster 50 rastertolabel\"\n",
                  true,
                  false},
        caso_coda{"LPrint: every media up to 4 in wide",
                  {"custom_2x1in_2x1in", "na_index-4x6_4x6in", "prc_1_102x165mm",
                   "custom_min_0.75x0.25in", "custom_max_101.6x1005.84mm"},
                  "*cupsFilter2: \"image/urf image/urf 100 -\"\n",
                  true,
                  true},
        caso_coda{"a roll_ medium", {"oe_2x1-label_2x1in", "roll_max_8x39.37in"}, {}, true, false},
        caso_coda{"one medium wider than 104 mm",
                  {"custom_2x1in_2x1in", "custom_105x50mm_105x50mm"},
                  {},
                  false,
                  false}),
    [](const ::testing::TestParamInfo<caso_coda>& i) { return std::to_string(i.index); });

// DYMO's PPD as CUPS's driver compiler writes it: margins of 2 and 14.9 points.
const QByteArray ppd_dymo =
    "*PaperDimension w101h252/Large Address: \"101 252\"\n"
    "*ImageableArea w101h252/Large Address: \"2 14.89999961853 99 237.100006103516\"\n"
    "*PaperDimension w81h252/Address: \"81 252\"\n"
    "*ImageableArea w81h252/Address: \"2 14.89999961853 79 237.100006103516\"\n";

TEST(supporti_cups, margini_e_misura_esatti_dal_ppd) {
    descrizione_coda d;
    leggi_nomi_supporti(d,
                        {"custom_35.63x88.9mm_35.63x88.9mm", "custom_28.58x88.9mm_28.58x88.9mm",
                         "custom_2.25x4in_2.25x4in"},
                        "custom_35.63x88.9mm_35.63x88.9mm");
    leggi_ppd(d, ppd_dymo);
    ASSERT_EQ(d.supporti.size(), 3u);
    const supporto_coda& s = d.supporti[0];
    EXPECT_DOUBLE_EQ(s.mm.width(), 101 * 25.4 / 72);
    EXPECT_DOUBLE_EQ(s.mm.height(), 252 * 25.4 / 72);
    EXPECT_NEAR(s.margini.left(), 2 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(s.margini.right(), 2 * 25.4 / 72, 1e-9);
    const double alto = 252 - 237.100006103516; // as the PPD gives it
    EXPECT_NEAR(s.margini.top(), alto * 25.4 / 72, 1e-9);
    EXPECT_NEAR(d.predefinito->margini.left(), 2 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(d.supporti[1].margini.left(), 2 * 25.4 / 72, 1e-9);
    // A size the PPD does not list keeps what it had.
    EXPECT_EQ(d.supporti[2].margini, QMarginsF());
    EXPECT_DOUBLE_EQ(d.supporti[2].mm.width(), 2.25 * 25.4);

    // The dots begin a third of a dot into the paper at 300 dpi, at its edge at 72.
    EXPECT_NEAR(inizio_dei_punti(s, 300).x(), 1.0 / 3, 1e-9);
    EXPECT_NEAR(inizio_dei_punti(s, 300).y(), alto / 72 * 300 - 62, 1e-9);
    EXPECT_EQ(inizio_dei_punti(s, 72).x(), 0);
    EXPECT_EQ(inizio_dei_punti(d.supporti[2], 203), QPointF());
}

TEST(supporti_cups, il_supporto_piu_vicino_entro_un_millimetro) {
    descrizione_coda d;
    leggi_nomi_supporti(
        d, {"custom_35.63x88.9mm_35.63x88.9mm", "custom_36.5x89mm_36.5x89mm", "custom_2x1in_2x1in"},
        {});
    const auto vicino = [&d](QSizeF mm) {
        const supporto_coda* s = d.piu_vicino(mm);
        return s ? s->nome : QString();
    };
    EXPECT_EQ(vicino({36, 89}), u"custom_35.63x88.9mm_35.63x88.9mm"); // DYMO 99012
    EXPECT_EQ(vicino({36.4, 89}), u"custom_36.5x89mm_36.5x89mm");     // the nearer one
    EXPECT_EQ(vicino({89, 36}), u"custom_35.63x88.9mm_35.63x88.9mm"); // either way round
    EXPECT_EQ(vicino({51, 25}), u"custom_2x1in_2x1in");
    EXPECT_EQ(vicino({52, 25.4}), QString()); // 1.2 mm off
    EXPECT_EQ(vicino({38, 89}), QString());
}

TEST(supporti_cups, la_riga_di_stampanti) {
    descrizione_coda d;
    d.nome = QStringLiteral("ZPL");
    d.dpi = 203;
    leggi_nomi_supporti(d, {"custom_2x1in_2x1in", "custom_min_0.5x0.5in", "custom_max_8x50in"},
                        QStringLiteral("custom_2x1in_2x1in"));
    d.filtro_etichette = true;
    EXPECT_EQ(riga_stampante(d, false),
              u"ZPL — 203 dpi, custom_2x1in_2x1in 50.80 × 25.40 mm, stampante di etichette, "
              u"rotolo");
    descrizione_coda pdf;
    pdf.nome = QStringLiteral("PDF");
    pdf.dpi = 300;
    leggi_nomi_supporti(pdf, {"iso_a4_210x297mm", "custom_min_1x1in", "custom_max_8.5x14in"},
                        QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(riga_stampante(pdf, true),
              u"PDF — 300 dpi, iso_a4_210x297mm 210.00 × 297.00 mm, predefinita");
    descrizione_coda ignota;
    ignota.nome = QStringLiteral("X");
    EXPECT_EQ(riga_stampante(ignota, false), u"X — risoluzione sconosciuta");
}

} // namespace
