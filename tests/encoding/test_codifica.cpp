// Worked examples: the expected patterns are written out from the symbologies' own tables and
// the construction of each symbol, strip by strip.
#include "encoding/barre.h"
#include "encoding/codifica.h"

#include <gtest/gtest.h>

namespace {

// Checks codifica_barre against literal patterns, total widths in modules, and pairs of codes that
// must give the same symbol. In a pattern the digits are bars and the letters spaces, A to D
// meaning 1 to 4 modules; EAN and UPC write one character per module instead. A refusal comes back
// in the same string as an /ERRORE=.../ marker, an unknown type as the empty text. UPC/A adds its
// computed check digit in a /CD=n/ tail that is no part of the symbol. The tests share no state,
// so their order does not matter.
struct esempio {
    const char16_t* tipo;
    QString codice;
    QString atteso;
};

// Digits count up from 1, with 0 after 9: cifre(12) is "123456789012". Zero gives an empty string.
QString cifre(int n) {
    QString t;
    for (int i = 0; i < n; ++i)
        t.append(QChar(u'0' + (i + 1) % 10));
    return t;
}

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

} // namespace

TEST(codifica_barre, esempi) {
    // The number after P: agrees with the refused character's weight in Windows-1252: € gives 128,
    // while ж, absent from that page, gives 063, the weight of "?". N marks text that is not all
    // digits, L a wrong length, D an odd count. Fifteen digits in 2/5BARRE also answer N, not L.
    const esempio esempi[] = {
        // Code 39: start, gap, "A", gap, stop.
        {u"39", s(u"A"), s(u"1C1A3A3A1A3A1A1C1A3A1C1A3A3A1")},
        {u"39", s(u"a"), s(u"1C1A3A3A1A3A1A1C1A3A1C1A3A3A1")},
        {u"39", s(u" "), s(u"1C1A3A3A1A1C3A1A3A1A1C1A3A3A1")},
        {u"39", s(u""), s(u"1C1A3A3A1A1C1A3A3A1")},
        {u"39", s(u"A*"), s(u"/ERRORE=P:042/")},
        {u"39", s(u"#"), s(u"/ERRORE=P:035/")},
        {u"39", s(u"é"), s(u"/ERRORE=P:201/")}, // upper-cased to "É" first
        {u"39", s(u"ж"), s(u"/ERRORE=P:063/")},
        {u"39", s(u"A😀"), s(u"/ERRORE=P:063/")},
        {u"39", s(u"A\tB"), s(u"/ERRORE=P:009/")},
        {u"39", QString(QChar(0)), s(u"/ERRORE=P:000/")},
        // Code 32 carried in Code 39: "000000" is six times the Code 39 "0".
        {u"32", s(u"000000000"),
         QStringLiteral("1C1A3A3A1") + QStringLiteral("A1A1C3A3A1").repeated(6) +
             QStringLiteral("A1C1A3A3A1")},
        {u"32", s(u"12345678"), s(u"/ERRORE=L/")},
        {u"32", s(u"A12345678"), s(u"/ERRORE=N/")},
        {u"32", s(u"1234567890"), s(u"/ERRORE=L/")},
        // 2 of 5.
        {u"2/5BARRE", s(u"1"), s(u"3A3A1A3A1A1A1A3A3A1A3")},
        {u"2/5IND", s(u"1"), s(u"1A1A3A1A1A1A3A3A1")},
        {u"2/5INT", s(u"12"), s(u"1A1A3A1C1A1A3C3A1A")},
        {u"2/5INT", s(u"0000"), s(u"1A1A1A1A3C3C1A1A1A3C3C1A3A1A")},
        {u"2/5INT", s(u"123"), s(u"/ERRORE=D/")},
        {u"2/5INT", s(u"12a"), s(u"/ERRORE=N/")},
        {u"2/5INT", cifre(16), s(u"/ERRORE=N/")}, // the digits check comes first
        {u"2/5BARRE", cifre(15), s(u"/ERRORE=N/")},
        {u"2/5BARRE", s(u""), s(u"3A3A1A3A1A3")},
        {u"2/5IND", s(u""), s(u"1A1A3A1")},
        {u"2/5INT", s(u""), s(u"1A1A3A1A")},
        // EAN and UPC.
        {u"EAN8", s(u"96385074"),
         s(u"1A1AAA1A11A1A1111A1111A1A11A111A1A1A1AA111A111AA1A1AAA1AA1A111AA1A1")},
        {u"EAN8", s(u""), s(u"/ERRORE=L/")},
        {u"EAN13", cifre(12), s(u"/ERRORE=L/")},
        {u"EAN13", s(u"123456789012x"), s(u"/ERRORE=N/")},
        {u"EAN13", s(u"400638133393a"), s(u"/ERRORE=N/")},
        {u"UPC/A", cifre(12), s(u"/ERRORE=L/")},
        // Code 128 set B.
        {u"128B", s(u"A"), s(u"2A1B1D1A1C2C1C1A2C2C3A1A2")},
        {u"128B", s(u"Hi"), s(u"2A1B1D2C1A1C1D2A1B1B4A1B2C3A1A2")},
        {u"128B", s(u""), s(u"2A1B1D2B2A2B2C3A1A2")},
        {u"128B", s(u"~"), s(u"2A1B1D1C1A4A1A4A1C2C3A1A2")},
        {u"128B", s(u"a\tb"), s(u"/ERRORE=P:009/")},
        {u"128B", s(u"é"), s(u"/ERRORE=P:233/")},
        {u"128B", s(u"€"), s(u"/ERRORE=P:128/")},
        // The type code is upper-cased; an unknown one gives the empty text.
        {u"ean8", s(u"96385074"),
         s(u"1A1AAA1A11A1A1111A1111A1A11A111A1A1A1AA111A111AA1A1AAA1AA1A111AA1A1")},
        {u"93", s(u"A"), s(u"")},
        {u"", s(u"A"), s(u"")},
    };
    for (const esempio& e : esempi)
        EXPECT_EQ(codifica_barre(e.tipo, e.codice), e.atteso)
            << QString::fromUtf16(e.tipo).toStdString() << " " << e.codice.toStdString();
}

TEST(codifica_barre, larghezze_in_moduli) {
    struct caso {
        const char16_t* tipo;
        QString codice;
        int moduli;
    };
    // Each width is a fixed part plus a constant per character. Code 39 has 15 for the start, 1
    // for the gap and 15 for the stop, then 16 a character, so "A" is 31 + 16 = 47; Code 32 always
    // carries six characters, 31 + 96 = 127. 2/5INT is 4 + 9 a digit + 6, hence 28 for two digits.
    // Code 128 spends 11 on the start, 11 on the check symbol and 13 on the stop.
    const caso casi[] = {
        {u"39", s(u"A"), 47},
        {u"39", s(u"ab-1"), 95},
        {u"39", s(u""), 31},
        {u"32", s(u"012345676"), 127},
        {u"32", s(u"999999999"), 127},
        {u"2/5BARRE", s(u"1"), 33},
        {u"2/5IND", s(u"1"), 23},
        {u"2/5INT", s(u"12"), 28},
        {u"2/5BARRE", cifre(14), 215},
        {u"EAN8", s(u"96385074"), 67},
        {u"EAN13", s(u"4006381333931"), 95},
        {u"UPC/A", s(u"03600029145"), 95},
        {u"128B", s(u"A"), 46},
        {u"128B", cifre(99), 35 + 11 * 99},
    };
    for (const caso& c : casi)
        EXPECT_EQ(larghezza_in_moduli(codifica_barre(c.tipo, c.codice)), c.moduli)
            << QString::fromUtf16(c.tipo).toStdString() << " " << c.codice.toStdString();
}

TEST(codifica_barre, codice_39_minuscole_come_maiuscole_e_128_no) {
    // Code 39 has no lower case of its own, so folding loses nothing the symbol could hold; set B
    // has separate symbols for both cases and must keep them apart.
    EXPECT_EQ(codifica_barre(u"39", u"ab-1"), codifica_barre(u"39", u"AB-1"));
    EXPECT_NE(codifica_barre(u"128B", u"a"), codifica_barre(u"128B", u"A"));
}

TEST(codifica_barre, codice_32_passa_per_sei_caratteri_in_base_32) {
    struct caso {
        const char16_t* nove;
        const char16_t* sei;
    };
    // The digits are read as one number and written in base 32, padded with zeros to six places:
    // 32 becomes "000010". The alphabet leaves out vowels, so 29 is X and 31 is Z. Six places are
    // enough, since 32^6 = 1073741824 exceeds 999999999.
    const caso casi[] = {{u"012345676", u"0CSSBD"},
                         {u"000000000", u"000000"},
                         {u"999999999", u"XTPLHZ"},
                         {u"000000032", u"000010"}};
    for (const caso& c : casi)
        EXPECT_EQ(codifica_barre(u"32", c.nove), codifica_barre(u"39", c.sei))
            << QString::fromUtf16(c.nove).toStdString();
}

TEST(codifica_barre, ean_e_upc) {
    const QString ean13 = codifica_barre(u"EAN13", u"4006381333931");
    EXPECT_EQ(ean13.size(), 95);
    // The leading 4 has no modules of its own but picks the number sets of the left half. After
    // the guard 1A1, the first 0 is in set A (AAA11A1), the second in set B (A1AA111), and the 6
    // in set A again.
    EXPECT_TRUE(ean13.startsWith(u"1A1AAA11A1A1AA111A1A1111A"));
    EXPECT_TRUE(ean13.endsWith(u"A11AA11A1A1"));
    // A wrong check digit is encoded as typed: only the last digit's seven modules differ.
    const QString sbagliato = codifica_barre(u"EAN13", u"4006381333932");
    // The last digit starts at 3 + 42 + 5 + 35 = 85: left guard, six left digits, centre guard,
    // five right digits. Its seven modules end at 92, where the closing guard begins.
    EXPECT_EQ(ean13.left(85), sbagliato.left(85));
    EXPECT_NE(ean13.mid(85, 7), sbagliato.mid(85, 7));
    EXPECT_EQ(ean13.right(3), sbagliato.right(3));

    const QString upc = codifica_barre(u"UPC/A", u"03600029145");
    // Odd places weigh 3: 3 * (0+6+0+2+1+5) + (3+0+0+9+4) = 58, and 2 more reach 60.
    EXPECT_TRUE(upc.endsWith(u"/CD=2/"));
    EXPECT_EQ(upc.size(), 95 + 6);
    EXPECT_TRUE(codifica_barre(u"UPC/A", u"12345678901").endsWith(u"/CD=2/"));
    // A sum of 0 must give check digit 0, not 10. UPC-A is EAN-13 led by 0, so eleven zeros, the
    // check digit and that leading 0 make thirteen.
    const QString zeri = codifica_barre(u"UPC/A", u"00000000000");
    EXPECT_TRUE(zeri.endsWith(u"/CD=0/"));
    EXPECT_EQ(zeri.left(95), codifica_barre(u"EAN13", u"0000000000000"));
}

TEST(codifica_barre, codice_128_di_99_caratteri) {
    // 99 delete characters give the largest weighted sum of the field:
    // 104 + 95 * (1 + ... + 99) = 470354, modulo 103 = 56, the symbol "331121".
    const QString codice(99, QChar(127));
    const QString p = codifica_barre(u"128B", codice);
    EXPECT_EQ(larghezza_in_moduli(p), 35 + 11 * 99);
    // The last 6 strips before the stop are the check symbol, 331121 written as 3C1A2A; the stop
    // has 7 strips, 2C3A1A2. A sum kept in 16 bits would pick another symbol here.
    EXPECT_EQ(p.right(6 + 7), QStringLiteral("3C1A2A2C3A1A2"));
}
