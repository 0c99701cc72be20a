/*
 * Checks the small number and text helpers: rounding, largest value, text between delimiters,
 * trimming, replacement, capitals and Windows-1252 codes. The tests call the functions directly on
 * literal data and share no state, so they can run in any order.
 */
#include "common/testo.h"

#include <gtest/gtest.h>

TEST(arrotonda, potenze_di_dieci_e_passi) {
    struct caso {
        double v;
        int d;
        double passo;
        double atteso;
    };
    // d is a power of ten: -4 keeps four decimals, 2 rounds to hundreds. A passo other than 0
    // rounds to its multiples: 7.6 / 5 is 1.52, rounded to 2, which gives 10. Halves go away from
    // zero on both sides. 1.005 is stored slightly below its written value, so a plain multiply,
    // round and divide would give 1.00 instead of 1.01.
    const caso casi[] = {
        {2.5, 0, 0, 3},
        {-2.5, 0, 0, -3},
        {1234.56789, -4, 0, 1234.5679},
        {1250, 2, 0, 1300},
        {1.005, -2, 0, 1.01},
        {0, -4, 0, 0},
        {-1234.56785, -4, 0, -1234.5679},
        {7.6, 0, 5, 10},
        {7.4, 0, 5, 5},
        {12, 0, 10, 10},
        {15, 0, 10, 20},
        {-7.6, 0, 5, -10},
        {1e20, -4, 0, 1e20},                   // past the fixed-point range
        {283.46456692913387, -4, 0, 283.4646}, // 72 mm at 100 dpi
    };
    for (const caso& c : casi)
        EXPECT_DOUBLE_EQ(arrotonda(c.v, c.d, c.passo), c.atteso)
            << c.v << " d=" << c.d << " passo=" << c.passo;
}

TEST(massimo, il_primo_dei_pari) {
    EXPECT_EQ(massimo({3, 7, 7}), 7);
    EXPECT_EQ(massimo({4}), 4);
    // With negative values alone, a search that started from 0 would wrongly answer 0.
    EXPECT_EQ(massimo({-1, -5}), -1);
    EXPECT_EQ(massimo({0, 0, 0}), 0);
}

TEST(estrai_tra, delimitatori) {
    struct caso {
        const char16_t* inizio;
        const char16_t* testo;
        const char16_t* fine;
        const char16_t* atteso;
    };
    // The opening delimiter is found without regard to case and its first match counts. If it is
    // missing the result is empty; if just the closing one is missing, the rest of the text is
    // taken, "12" from "x/CD=12".
    const caso casi[] = {
        {u"/CD=", u"1A1A/CD=7/", u"/", u"7"},
        {u"/cd=", u"1A1A/CD=7/", u"/", u"7"},
        {u"/ERRORE=", u"/ERRORE=P:042/", u"/", u"P:042"},
        {u"/ERRORE=", u"1A1C3A", u"/", u""},
        {u"/CD=", u"x/CD=12", u"/", u"12"},
        {u"/CD=", u"x/cd=1/ /CD=2/", u"/", u"1"},
        {u"[", u"a[b]c[d]", u"]", u"b"},
    };
    for (const caso& c : casi)
        EXPECT_EQ(estrai_tra(c.inizio, c.testo, c.fine), QStringView(c.atteso))
            << QString::fromUtf16(c.testo).toStdString();
}

TEST(pulisci_testo, tabulazioni_spazi_e_nul) {
    EXPECT_EQ(pulisci_testo(u"\tab\t"), u"ab");
    EXPECT_EQ(pulisci_testo(u"\tab\t", pt_tieni_tabulazioni), u"\tab\t");
    // While trimming, the text still ends in "cd", so the two spaces are not at its end; cutting
    // at the nul first would give "ab".
    EXPECT_EQ(pulisci_testo(QStringLiteral("ab  ") + QChar(0) + QStringLiteral("cd")),
              u"ab  "); // cut after the spaces are trimmed
    EXPECT_EQ(pulisci_testo(u"   "), u"");
    EXPECT_EQ(pulisci_testo(u" a b "), u"a b");
}

TEST(sostituisci, prima_o_tutte_esatto_o_no) {
    struct caso {
        const char16_t* testo;
        const char16_t* cerca;
        const char16_t* con;
        int opzioni;
        const char16_t* atteso;
    };
    // Without so_tutte just the first match changes. Without so_esatto case is ignored, for
    // accented letters too, so "éÉ" becomes "ee".
    const caso casi[] = {
        {u"1010", u"0", u"A", so_tutte, u"1A1A"},
        {u"1010", u"0", u"A", 0, u"1A10"},
        {u"aXa", u"x", u"-", so_tutte, u"a-a"},
        {u"aXa", u"x", u"-", so_tutte | so_esatto, u"aXa"},
        {u"00", u"0", u"00", so_tutte, u"0000"}, // the replacement is not searched again
        {u"abc", u"", u"-", 0, u"-abc"},
        {u"abc", u"", u"-", so_tutte, u"-abc"}, // an empty find ends after one replacement
        {u"éÉ", u"é", u"e", so_tutte, u"ee"},
    };
    for (const caso& c : casi)
        EXPECT_EQ(sostituisci(c.testo, c.cerca, c.con, c.opzioni), QStringView(c.atteso))
            << QString::fromUtf16(c.testo).toStdString() << " " << c.opzioni;
}

TEST(maiuscole, carattere_per_carattere) {
    EXPECT_EQ(maiuscole(u"abc-é"), u"ABC-É");
    EXPECT_EQ(maiuscole(u"ß"), u"ß"); // one character stays one character
    EXPECT_EQ(maiuscole(u"ÿ"), u"Ÿ");
    EXPECT_EQ(maiuscole(u"µ"), u"µ"); // its capital is outside the 8-bit page
    EXPECT_EQ(maiuscole(u"жx"), u"ЖX");
    // Half of a surrogate pair must pass through unchanged and not swallow the letter after it.
    const QString solitario = QString(QChar(0xD800)) + u'a';
    EXPECT_EQ(maiuscole(solitario), QString(QChar(0xD800)) + u'A');
    EXPECT_EQ(maiuscole(u"😀a"), u"😀A");
}

TEST(codice_ansi, windows_1252) {
    // A character without a code gives 63, the question mark. The euro sign has code 128, while
    // the control character 0x80 has none; 0x81, unassigned in the chart, keeps its own number.
    struct caso {
        char32_t c;
        int codice;
    };
    // Windows-1252 code chart.
    const caso casi[] = {
        {U'A', 65},    {U'\0', 0},  {U'\t', 9},   {U'é', 233},      {U'É', 201}, {U'€', 128},
        {U'Ÿ', 159},   {U'‚', 130}, {U'ž', 158},  {0x81, 129},      {0x80, 63},  {U'ж', 63},
        {0x1F600, 63}, {U'ÿ', 255}, {0xD800, 63}, {U'\u00A0', 160},
    };
    for (const caso& c : casi)
        EXPECT_EQ(codice_ansi(c.c), c.codice) << unsigned(c.c);
}
