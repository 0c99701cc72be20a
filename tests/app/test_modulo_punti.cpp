// --modulo-sui-punti: every narrow bar and space the same number of the destination's dots.
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(modulo_sui_punti, barre_e_spazi_su_punti_interi) {
    cartella_temporanea c;
    const QString sui_punti = c.file(QStringLiteral("punti.pdf"));
    const esecuzione e = esegui({QStringLiteral("--codice"), QStringLiteral("ABC"),
                                 QStringLiteral("--modulo"), QStringLiteral("0.19"),
                                 QStringLiteral("--modulo-sui-punti"), QStringLiteral("--dpi"),
                                 QStringLiteral("300"), QStringLiteral("--pdf"), sui_punti});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"modulo effettivo 0.169 mm = 2 punti a 300 dpi: sotto il minimo di 0.19 "
                        u"mm per 39\n");
    const QImage pagina = rasterizza_pdf(sui_punti, 300);
    ASSERT_FALSE(pagina.isNull());
    const std::vector<int> w = elementi_prima_etichetta(pagina);
    // Code 39 "ABC" with start and stop: 5 characters of 9 elements and 4 gaps between them.
    ASSERT_EQ(w.size(), 49u);
    const std::set<int> diverse(w.begin(), w.end());
    EXPECT_EQ(diverse, (std::set<int>{2, 6})); // narrow 2 dots, wide 6: exactly 3 to 1
    EXPECT_EQ(leggi(in_grigio(pagina), lettore::code39), "ABC");

    // Without it the same module falls on the dots as it may: uneven narrow elements.
    const QString libero = c.file(QStringLiteral("libero.pdf"));
    ASSERT_EQ(esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--modulo"),
                      QStringLiteral("0.19"), QStringLiteral("--pdf"), libero})
                  .uscita,
              0);
    const QImage senza = rasterizza_pdf(libero, 300);
    std::map<int, int> quante;
    for (const int l : elementi_prima_etichetta(senza))
        ++quante[l];
    EXPECT_GT(quante.size(), 2u) << "narrow and wide widths should vary without the option";
    EXPECT_EQ(leggi(in_grigio(senza), lettore::code39), "ABC");
}

// The dot snap never makes a module one dot, or one narrower than its type's minimum, without
// saying so; a module it keeps whole and wide enough is said as it is.
TEST(modulo_sui_punti, un_punto_solo_o_sotto_il_minimo_lo_dice) {
    const struct {
        const char* tipo;
        const char* codice;
        const char* modulo;
        const char* dpi;
        const char16_t* messaggio;
    } casi[] = {
        {"39", "ABC", "0.17", "203",
         u"modulo effettivo 0.125 mm = 1 punto a 203 dpi (arrotondato da 0.170 mm): barre e spazi "
         u"stretti di un solo punto, sotto il minimo di 0.19 mm per 39"},
        {"QR", "ABC", "0.1", "203",
         u"modulo effettivo 0.125 mm = 1 punto a 203 dpi: barre e spazi stretti di un solo punto, "
         u"sotto il minimo di 0.25 mm per QR"},
        {"EAN13", "4006381333931", "0.33", "300", u"modulo effettivo 0.339 mm = 4 punti a 300 dpi"},
        {"EAN13", "4006381333931", "0.28", "300",
         u"modulo effettivo 0.254 mm = 3 punti a 300 dpi: sotto il minimo di 0.264 mm per EAN13"},
    };
    cartella_temporanea c;
    for (const auto& k : casi) {
        SCOPED_TRACE(k.tipo);
        const esecuzione e = esegui({QStringLiteral("--tipo"), QString::fromLatin1(k.tipo),
                                     QStringLiteral("--codice"), QString::fromLatin1(k.codice),
                                     QStringLiteral("--modulo"), QString::fromLatin1(k.modulo),
                                     QStringLiteral("--modulo-sui-punti"), QStringLiteral("--dpi"),
                                     QString::fromLatin1(k.dpi), QStringLiteral("--pdf"),
                                     c.file(QStringLiteral("m.pdf"))});
        EXPECT_EQ(e.uscita, 0);
        EXPECT_EQ(e.errori.toStdString(), QString::fromUtf16(k.messaggio).toStdString() + '\n');
    }
}
