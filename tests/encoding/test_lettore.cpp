// An independent reader, ZXing-C++, decodes what the encoder builds.
#include "encoding/codice_39.h"
#include "encoding/codifica.h"
#include "encoding/ean_upc.h"
#include "support/decodifica.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Takes codes through the whole path: codifica_barre builds the pattern, disegna_pattern draws it,
// and leggi decodes the drawing as the symbology asked for. The text read back is compared with
// what the symbol should carry, which is not always what was typed. Fixed rows pin known answers,
// then random codes widen the range. EAN codes are completed with their check digit first, because
// the encoder draws a wrong one as typed and the reader would reject it.
std::string letto(const char16_t* tipo, const QString& codice, lettore l) {
    return leggi(disegna_pattern(codifica_barre(tipo, codice)), l);
}

struct simbologia {
    const char16_t* tipo;
    lettore l;
};

// Picks UTF-16 units one by one, so the alphabet must hold single-unit characters. It must not be
// empty either: the distribution's upper bound, size - 1, would fall below 0.
QString a_caso(std::mt19937& g, QStringView alfabeto, int n) {
    std::uniform_int_distribution<qsizetype> d(0, alfabeto.size() - 1);
    QString t;
    for (int i = 0; i < n; ++i)
        t.append(alfabeto[d(g)]);
    return t;
}

const QString cifre = QStringLiteral("0123456789");
// The 43 data characters of Code 39. "*" is left out because it is the start and stop character
// and the encoder refuses it as data.
const QString alfabeto_39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

// The 96 characters of set B, from space to delete (127), which is included.
QString insieme_b() {
    QString t;
    for (char16_t c = 32; c <= 127; ++c)
        t.append(QChar(c));
    return t;
}

// A valid EAN code: the random digits and their check digit.
QString con_controllo(const QString& casuali) {
    return casuali + QChar(u'0' + cifra_controllo_ean(casuali));
}

} // namespace

TEST(lettore, esempi_e_insiemi_completi) {
    struct caso {
        const char16_t* tipo;
        QString codice;
        lettore l;
        std::string atteso;
    };
    // The expected text is what the bars hold: "ab-1" reads as "AB-1", a Code 32 number as its six
    // base-32 characters, and an 11-digit UPC/A code as 12 digits with the check digit.
    const caso casi[] = {
        {u"39", QStringLiteral("A"), lettore::code39, "A"},
        {u"39", QStringLiteral("ab-1"), lettore::code39, "AB-1"},
        {u"39", alfabeto_39, lettore::code39, alfabeto_39.toStdString()},
        {u"32", QStringLiteral("012345676"), lettore::code39, "0CSSBD"},
        {u"32", QStringLiteral("999999999"), lettore::code39, "XTPLHZ"},
        {u"128B", QStringLiteral("Hi"), lettore::code128, "Hi"},
        {u"128B", insieme_b(), lettore::code128, insieme_b().toStdString()},
        {u"2/5INT", QStringLiteral("12345678901234"), lettore::itf, "12345678901234"},
        {u"2/5INT", QStringLiteral("000000"), lettore::itf, "000000"},
        {u"EAN8", QStringLiteral("96385074"), lettore::ean8, "96385074"},
        {u"EAN13", QStringLiteral("4006381333931"), lettore::ean13, "4006381333931"},
        {u"UPC/A", QStringLiteral("03600029145"), lettore::upca, "036000291452"},
        {u"UPC/A", QStringLiteral("12345678901"), lettore::upca, "123456789012"},
    };
    for (const caso& c : casi)
        EXPECT_EQ(letto(c.tipo, c.codice, c.l), c.atteso)
            << QString::fromUtf16(c.tipo).toStdString() << " " << c.codice.toStdString();
}

TEST(lettore, ean13_ogni_prima_cifra) {
    // The first digit is carried only by the parity of the left half.
    for (int d = 0; d < 10; ++d) {
        // One leading digit and eleven fixed ones make twelve; the check digit completes thirteen.
        const QString codice = con_controllo(QChar(u'0' + d) + QStringLiteral("12345678901"));
        EXPECT_EQ(letto(u"EAN13", codice, lettore::ean13), codice.toStdString());
    }
}

TEST(lettore, codici_a_caso_di_ogni_tipo) {
    // The fixed seed makes a failure repeatable. All types draw from this one generator, so adding
    // or moving a draw changes every code after it.
    std::mt19937 g(13092003);
    std::uniform_int_distribution<int> lunghezza_99(1, 99);
    std::uniform_int_distribution<int> coppie(1, 7);
    for (int volta = 0; volta < 60; ++volta) {
        const QString c39 = a_caso(g, alfabeto_39, lunghezza_99(g));
        EXPECT_EQ(letto(u"39", c39, lettore::code39), c39.toStdString());

        const QString c128 = a_caso(g, insieme_b(), lunghezza_99(g));
        EXPECT_EQ(letto(u"128B", c128, lettore::code128), c128.toStdString());

        // Interleaved 2 of 5: 2 to 14 digits, an even count. ZXing reads ITF only from six
        // digits on, so shorter codes are read by the table test instead.
        const QString itf = a_caso(g, cifre, 2 * std::max(3, coppie(g)));
        EXPECT_EQ(letto(u"2/5INT", itf, lettore::itf), itf.toStdString());

        const QString c32 = a_caso(g, cifre, 9);
        // The expected value comes from the project's own conversion, so this tests the drawing;
        // the fixed rows such as "0CSSBD" test the conversion itself.
        EXPECT_EQ(letto(u"32", c32, lettore::code39), codice_32_in_base_32(c32).toStdString());

        const QString ean8 = con_controllo(a_caso(g, cifre, 7));
        EXPECT_EQ(letto(u"EAN8", ean8, lettore::ean8), ean8.toStdString());

        const QString ean13 = con_controllo(a_caso(g, cifre, 12));
        EXPECT_EQ(letto(u"EAN13", ean13, lettore::ean13), ean13.toStdString());

        const QString upc = a_caso(g, cifre, 11);
        // The encoder gets eleven digits and adds the twelfth itself, so the check digit is
        // appended to the expected text alone.
        EXPECT_EQ(letto(u"UPC/A", upc, lettore::upca), con_controllo(upc).toStdString());
    }
}
