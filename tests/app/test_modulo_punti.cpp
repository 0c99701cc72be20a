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
    EXPECT_EQ(e.errori, u"modulo effettivo 0.169 mm = 2 punti a 300 dpi\n");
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
