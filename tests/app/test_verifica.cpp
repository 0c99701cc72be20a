// --verifica: the labels read back before paper is used.
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(verifica, si_legge_o_si_dice_perche) {
    const struct {
        QStringList argomenti;
        int uscita;
        const char16_t* ultima_riga;
    } casi[] = {
        {{"--codice", "ABC123", "--verifica", "--dpi", "300"},
         0,
         u"3 etichette su 3 leggibili a 300 dpi"},
        {{"--codice", "ABC123", "--copie", "20", "--verifica"},
         0,
         u"20 etichette su 20 leggibili a 300 dpi"}, // 300 dpi unless told
        {{"--tipo", "128B", "--codice", "ABCDEFGHIJKLMNOPQRST", "--procedi", "--verifica", "--dpi",
          "300"},
         1,
         u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato dal bordo dell'etichetta: "
         u"è largo 255 moduli, l'etichetta 185"},
        {{"--tipo", "2/5IND", "--codice", "1234", "--verifica"},
         0,
         u"3 etichette non verificabili a 300 dpi: nessun lettore legge questo tipo"},
        {{"--tipo", "2/5INT", "--codice", "1234", "--verifica"},
         0,
         u"3 etichette non verificabili a 300 dpi: il lettore legge questo tipo da 6 cifre"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.argomenti.join(u' ').toStdString());
        const esecuzione e = esegui(c.argomenti);
        EXPECT_EQ(e.uscita, c.uscita) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.endsWith(QString::fromUtf16(c.ultima_riga) + u'\n'))
            << e.errori.toStdString();
    }
}

TEST(verifica, la_destinazione_solo_se_si_legge) {
    cartella_temporanea c;
    const QString buono = c.file(QStringLiteral("buono.pdf"));
    const esecuzione si = esegui({QStringLiteral("--codice"), QStringLiteral("ABC123"),
                                  QStringLiteral("--verifica"), QStringLiteral("--pdf"), buono});
    EXPECT_EQ(si.uscita, 0);
    EXPECT_EQ(si.errori, u"3 etichette su 3 leggibili a 300 dpi\n");
    EXPECT_EQ(pagine_pdf(buono), 1);

    // Not read: nothing written. The size question is asked once, by the preflight.
    const QString tagliato = c.file(QStringLiteral("tagliato.pdf"));
    const esecuzione no =
        esegui({QStringLiteral("--tipo"), QStringLiteral("128B"), QStringLiteral("--codice"),
                QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("--procedi"),
                QStringLiteral("--verifica"), QStringLiteral("--pdf"), tagliato});
    EXPECT_EQ(no.uscita, 1);
    EXPECT_EQ(no.errori.count(QStringLiteral("Intendi procedere ugualmente?")), 1);
    EXPECT_FALSE(QFile::exists(tagliato));

    // Read, after a question answered Yes (bars taller than the label): the destination's job
    // does not ask again.
    const QString largo = c.file(QStringLiteral("alto.pdf"));
    const esecuzione domanda = esegui({QStringLiteral("--codice"), QStringLiteral("ABC123"),
                                       QStringLiteral("--altezza-barre"), QStringLiteral("24"),
                                       QStringLiteral("--procedi"), QStringLiteral("--verifica"),
                                       QStringLiteral("--pdf"), largo});
    EXPECT_EQ(domanda.errori.count(QStringLiteral("Intendi procedere ugualmente?")), 1)
        << domanda.errori.toStdString();
    EXPECT_EQ(domanda.uscita, 0);
    EXPECT_EQ(pagine_pdf(largo), 1);
}
