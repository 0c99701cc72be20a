/*
 * Checks how numbers typed as text are read and validated under a decimal comma and under a
 * decimal point. The tests hold a con_locale object while they call the functions, so the results
 * do not hang on the machine's settings. The three readers differ in strictness: valore_numerico
 * drops or forgives what it can and falls back to 0, controlla_numero answers 1 or 0 and may
 * rewrite the caller's text, and numero_rigoroso gives back no value at all for a text it refuses.
 */
#include "common/numeri.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <QMetaType>

namespace {

struct lettura {
    const char16_t* testo;
    int opzioni;
    QVariant atteso; // qlonglong, double or QString
};

// Compares the type as well as the value, because QVariant finds an integer 5 equal to a double 5.
// Without the type check "5," could come back as an integer and still pass.
void verifica(const std::vector<lettura>& casi) {
    for (const lettura& c : casi) {
        const QVariant letto = valore_numerico(QStringView(c.testo), c.opzioni);
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        EXPECT_EQ(letto.typeId(), c.atteso.typeId());
        if (c.atteso.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(letto.toDouble(), c.atteso.toDouble());
        else
            EXPECT_EQ(letto, c.atteso);
    }
}

QVariant intero(qlonglong v) {
    return QVariant(v);
}
QVariant reale(double v) {
    return QVariant(v);
}
QVariant testo(const char* t) {
    return QVariant(QString::fromUtf8(t));
}

} // namespace

TEST(valore_numerico, legge_con_la_virgola_come_separatore) {
    con_locale locale(locale_virgola());
    // The separator decides the type, not the value: "5," and "0,000" are doubles, "23" is an
    // integer. A minus may stand in front or behind. With vn_punto the point is the separator, so
    // the comma in "1.234,5" makes the text unreadable and gives 0. With vn_testo the result is
    // text written with a point, "12,5" becoming "12.5".
    verifica({
        {u"", 0, intero(0)},
        {u"23", 0, intero(23)},
        {u"0,39", 0, reale(0.39)},
        {u"0.39", 0, intero(39)}, // "." is dropped
        {u"1.234,5", 0, reale(1234.5)},
        {u"12,50", 0, reale(12.5)},
        {u"-2,5", 0, reale(-2.5)},
        {u"2,5-", 0, reale(-2.5)},
        {u"12-", 0, intero(-12)},
        {u",5", 0, reale(0.5)},
        {u"5,", 0, reale(5)},
        {u"12 mm", 0, intero(12)},
        {u"abc", 0, intero(0)},
        {u"1,2,3", 0, intero(0)},
        {u"--1", 0, intero(0)},
        {u"0,000", 0, reale(0)},
        {u"2,50-", 0, reale(-2.5)},
        {u"-3", 0, intero(-3)},
        // No value defined for "-" alone or between digits: read as 0, so every check refuses.
        {u"-", 0, intero(0)},
        {u"1-2", 0, intero(0)},
        {u"0.39", vn_punto, reale(0.39)},
        {u"1.234,5", vn_punto, intero(0)},
        {u"12,5", vn_testo, testo("12.5")},
        {u"", vn_testo, testo("0")},
        {u"abc", vn_testo, testo("0")},
        {u"1 234", vn_testo, testo("1234")},
    });
}

TEST(valore_numerico, legge_con_il_punto_come_separatore) {
    con_locale locale(locale_punto());
    // The roles are swapped: the comma is now dropped, so "0,39" is 39 and "1,234.5" is 1234.5.
    // With vn_punto "0.39" reads the same as under the comma locale.
    verifica({
        {u"0,39", 0, intero(39)},
        {u"2.5", 0, reale(2.5)},
        {u"1,234.5", 0, reale(1234.5)},
        {u"0.39", vn_punto, reale(0.39)},
    });
    EXPECT_EQ(separatore_locale(u"INT_DEC"), u".");
}

TEST(valore_numerico, un_numero_oltre_64_bit_resta_grande) {
    con_locale locale(locale_punto());
    // These 24 digits go far past the largest 64-bit integer, about 9.2e18, so the value must come
    // through as a double, neither wrapped nor cut to the limit, and keep its sign.
    EXPECT_DOUBLE_EQ(numero(u"123456789012345678901234"), 123456789012345678901234.0);
    EXPECT_DOUBLE_EQ(numero(u"-123456789012345678901234"), -123456789012345678901234.0);
}

TEST(separatore_locale, separatori_per_tipo) {
    con_locale locale(locale_virgola());
    EXPECT_EQ(separatore_locale(u"INT_DEC"), u",");
    EXPECT_EQ(separatore_locale(u"int_dec"), u""); // the kind is compared exactly
    EXPECT_EQ(separatore_locale(u"ALTRO"), u"");
    // Here the separator comes from the text itself: two dates give "/" and "." under the same
    // locale, and digits alone give an empty result.
    EXPECT_EQ(primo_separatore(u"13/09/2003"), u"/");
    EXPECT_EQ(primo_separatore(u"14.05.30"), u".");
    EXPECT_EQ(primo_separatore(u"140530"), u"");
    // The Italian short date and time formats are the kind the program sees.
    EXPECT_EQ(separatore_locale(u"DATA"), u"/");
    EXPECT_EQ(separatore_locale(u"ORA"), u":");
}

TEST(controlla_numero, con_gli_argomenti_del_programma) {
    con_locale locale(locale_virgola());
    struct caso {
        QString testo;
        int atteso;
    };
    // The arguments 0, 14, 0 mean no sign, at most 14 whole digits and no decimals: 14 digits
    // pass, 15 do not. An empty text passes too, so an answer of 1 does not promise that there is
    // a number.
    const caso casi[] = {
        {QString(), 1},
        {QStringLiteral("12345678901234"), 1},
        {QStringLiteral("123456789012345"), 0},
        {QStringLiteral("12a"), 0},
        {QStringLiteral("-12"), 0},
        {QStringLiteral("12.5"), 0},
        {QStringLiteral(" 12"), 0},
    };
    for (const caso& c : casi) {
        // controlla_numero may change the text it is given, so it works on a copy and the table
        // row stays as it was for the failure message.
        QString t = c.testo;
        EXPECT_EQ(controlla_numero(t, 0, 14, 0, 0), c.atteso) << c.testo.toStdString();
    }
}

TEST(controlla_numero, segno_decimali_e_separatore_sostituito) {
    con_locale locale(locale_virgola());
    struct caso {
        QString testo;
        int opzioni;
        int atteso;
        QString dopo; // the caller's text afterwards
    };
    // Checked with a sign allowed, 3 whole digits and 2 decimals: "-123,45" fills the format
    // exactly, "123,456" has a decimal too many and "1234" a whole digit too many. A leading
    // separator passes and a trailing one does not. An accepted "1.5" is rewritten as "1,5"; with
    // cn_solo_separatore_locale it is refused instead.
    const caso casi[] = {
        {QStringLiteral("-123,45"), 0, 1, QStringLiteral("-123,45")},
        {QStringLiteral(",5"), 0, 1, QStringLiteral(",5")},
        {QStringLiteral("123,456"), 0, 0, QStringLiteral("123,456")},
        {QStringLiteral("1-2"), 0, 0, QStringLiteral("1-2")},
        {QStringLiteral("12,"), 0, 0, QStringLiteral("12,")},
        {QStringLiteral("1,2,3"), 0, 0, QStringLiteral("1,2,3")},
        {QStringLiteral("1.5"), 0, 1, QStringLiteral("1,5")},
        {QStringLiteral("1.5"), cn_solo_separatore_locale, 0, QStringLiteral("1.5")},
        {QStringLiteral("-"), 0, 1, QStringLiteral("-")},
        {QStringLiteral("1234"), 0, 0, QStringLiteral("1234")},
    };
    for (const caso& c : casi) {
        QString t = c.testo;
        EXPECT_EQ(controlla_numero(t, 1, 3, 2, c.opzioni), c.atteso) << c.testo.toStdString();
        // Checked after refusals as well: a refused text must come back unchanged.
        EXPECT_EQ(t, c.dopo) << c.testo.toStdString();
    }
}

TEST(controlla_numero, con_il_punto_la_virgola_diventa_punto) {
    con_locale locale(locale_punto());
    QString t = QStringLiteral("1,5");
    EXPECT_EQ(controlla_numero(t, 0, 3, 2, 0), 1);
    EXPECT_EQ(t, u"1.5");
}

TEST(numero_rigoroso, come_la_riga_di_comando_li_prende) {
    // Either separator is accepted and the result carries the locale's own, so "0,39" becomes
    // "0.39" under a point. Nothing is dropped or turned into 0: a second separator, a unit, an
    // exponent, a plus or a trailing minus refuses the whole text. A leading minus needs segno,
    // and intero rules out any separator.
    const struct {
        const char16_t* testo;
        bool intero, segno;
        const char16_t* virgola; // under a "," locale; nullptr: refused
        const char16_t* punto;   // under a "." locale
    } casi[] = {
        {u"12", true, true, u"12", u"12"},
        {u"-5", true, true, u"-5", u"-5"},
        {u"-5", true, false, nullptr, nullptr},
        {u"0.39", false, true, u"0,39", u"0.39"},
        {u"0,39", false, true, u"0,39", u"0.39"},
        {u".5", false, false, u",5", u".5"},
        {u"2,5", true, true, nullptr, nullptr}, // a whole number takes no separator
        {u"1e6", false, true, nullptr, nullptr},
        {u"0x9", true, true, nullptr, nullptr},
        {u"12 mm", false, true, nullptr, nullptr},
        {u"1,2,3", false, true, nullptr, nullptr},
        {u"1.2.3", false, true, nullptr, nullptr},
        {u"5-", true, true, nullptr, nullptr},
        {u"--5", true, true, nullptr, nullptr},
        {u"-", true, true, nullptr, nullptr},
        {u".", false, true, nullptr, nullptr},
        {u"", true, true, nullptr, nullptr},
        {u"+5", true, true, nullptr, nullptr},
        {u"\u0661\u0662", true, true, nullptr, nullptr}, // other digits than 0-9
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        {
            // The inner block ends this locale before the next one is set, so the two never
            // overlap.
            con_locale locale(locale_virgola());
            const auto letto = numero_rigoroso(c.testo, c.intero, c.segno);
            // Stops the test if acceptance and table disagree, so a value that gets past here has
            // an expected text to be compared with.
            ASSERT_EQ(letto.has_value(), c.virgola != nullptr);
            if (letto) {
                EXPECT_EQ(*letto, QString::fromUtf16(c.virgola));
            }
        }
        {
            con_locale locale(locale_punto());
            const auto letto = numero_rigoroso(c.testo, c.intero, c.segno);
            ASSERT_EQ(letto.has_value(), c.punto != nullptr);
            if (letto) {
                EXPECT_EQ(*letto, QString::fromUtf16(c.punto));
            }
        }
    }
}
