// --verifica: the labels read back before paper is used.
#include "support/eseguibile.h"
#include "support/pdf.h"
#include "support/zbar.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cmath>
#include <cstdio>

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
        {{"--codice", "ABC123", "--copie", "1", "--verifica"},
         0,
         u"1 etichetta su 1 leggibile a 300 dpi"},
        {{"--tipo", "2/5IND", "--codice", "1234", "--copie", "1", "--verifica"},
         0,
         u"1 etichetta non verificabile a 300 dpi: nessun lettore legge questo tipo"},
        {{"--tipo", "128B", "--codice", "ABCDEFGHIJKLMNOPQRST", "--procedi", "--verifica", "--dpi",
          "300"},
         1,
         u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato dal bordo dell'etichetta: "
         u"il simbolo è largo 99.5 mm, l'etichetta 72 mm (255 moduli e 185)"},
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

namespace {

// The default sheet's label k (from 0) of the first page, in pixels at dpi: 72 x 23 mm, 2.5
// and 2 mm apart, the first 1 mm from the top and `sinistra` from the left.
QRect etichetta_del_foglio(int k, double sinistra, int dpi) {
    const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    const double x = sinistra + (k % 2) * 74.5, y = 1 + (k / 2) * 25.0;
    return QRect(px(x), px(y), px(72), px(23));
}

// The label cut from the page and set on white, as a die-cut label stands alone.
QImage ritagliata(const QImage& pagina, const QRect& r) {
    constexpr int bordo = 60;
    QImage e(r.width() + 2 * bordo, r.height() + 2 * bordo, QImage::Format_Grayscale8);
    e.fill(255);
    QPainter(&e).drawImage(bordo, bordo, pagina.convertToFormat(QImage::Format_Grayscale8), r.x(),
                           r.y(), r.width(), r.height());
    return e;
}

} // namespace

// The preflight against an independent read of the real output: the PDF that --pdf writes
// with the same settings, rasterised by pdftoppm at the same resolution with no anti-aliasing,
// each of its three labels cut and read by zbar. No job the preflight passes without a warning
// may have a label zbar cannot read. The table goes to standard output.
TEST(verifica, d_accordo_con_zbar_sul_pdf_scritto) {
    struct caso {
        QStringList argomenti;
        int dpi;
        double sinistra;      // --margine-sinistro
        const char16_t* zbar; // what zbar reads, or nullptr for a type zbar does not read
    };
    std::vector<caso> casi;
    const QStringList del_128 = {"--tipo",       "128B",      "--codice",  "Abc-123",
                                 "--modulo",     "0.25",      "--procedi", "--libero1",
                                 "Prezzo 12,50", "--libero2", "Lotto 42"};
    for (int i = 0; i <= 11; ++i) {
        const double m = 1.00 + i / 100.0;
        casi.push_back({del_128 + QStringList{"--margine-sinistro", QString::number(m, 'f', 2)},
                        203, m, u"Abc-123"});
    }
    const caso altri[] = {
        {{"--codice", "ABC123"}, 300, 1, u"ABC123"},
        {{"--codice", "ABC123"}, 203, 1, u"ABC123"},
        {{"--codice", "ABC123", "--modulo", "0.19"}, 203, 1, u"ABC123"},
        {{"--codice", "ABC123", "--modulo", "0.11"}, 300, 1, u"ABC123"},
        {{"--codice", "ABC123", "--modulo", "0.19", "--modulo-sui-punti"}, 203, 1, u"ABC123"},
        {{"--tipo", "32", "--codice", "012345676"}, 300, 1, u"0CSSBD"}, // Code 32 as Code 39
        {{"--tipo", "EAN13", "--codice", "4006381333931", "--modulo", "0.33"},
         300,
         1,
         u"4006381333931"},
        {{"--tipo", "EAN13", "--codice", "4006381333931", "--modulo", "0.26"},
         203,
         1,
         u"4006381333931"},
        {{"--tipo", "EAN8", "--codice", "96385074", "--modulo", "0.33"}, 300, 1, u"96385074"},
        {{"--tipo", "UPC/A", "--codice", "03600029145", "--modulo", "0.33"},
         300,
         1,
         u"036000291452"},
        {{"--tipo", "2/5INT", "--codice", "12345678"}, 300, 1, u"12345678"},
        {{"--tipo", "2/5INT", "--codice", "12345678", "--modulo", "0.2"}, 203, 1, u"12345678"},
        {{"--tipo", "128B", "--codice", "ABC123456", "--libero1", "Prezzo 12,50", "--modulo", "0.4",
          "--procedi"},
         300,
         1,
         u"ABC123456"}, // the free text over the bars
        {{"--tipo", "128B", "--codice", "ABCDEFGHIJKLMNOPQRST", "--procedi"},
         300,
         1,
         u"ABCDEFGHIJKLMNOPQRST"}, // wider than the label
        {{"--tipo", "2/5IND", "--codice", "1234"}, 300, 1, nullptr},
        {{"--tipo", "2/5BARRE", "--codice", "1234"}, 300, 1, nullptr},
    };
    casi.insert(casi.end(), std::begin(altri), std::end(altri));

    cartella_temporanea c;
    int lette_da_entrambi = 0;
    for (const caso& k : casi) {
        const QString riga =
            k.argomenti.join(u' ') + QStringLiteral(" --dpi ") + QString::number(k.dpi);
        SCOPED_TRACE(riga.toStdString());
        const QStringList dpi = {QStringLiteral("--dpi"), QString::number(k.dpi)};
        const esecuzione v = esegui(k.argomenti + dpi + QStringList{QStringLiteral("--verifica")});
        const QString esito = v.errori.trimmed().section(u'\n', -1);
        if (!k.zbar) {
            EXPECT_EQ(v.uscita, 0);
            EXPECT_TRUE(esito.startsWith(u"3 etichette non verificabili")) << esito.toStdString();
            std::printf("%s | %s | zbar: tipo non letto\n", qPrintable(riga), qPrintable(esito));
            continue;
        }
        const bool leggibili = v.uscita == 0 && esito.startsWith(u"3 etichette su 3 leggibili");
        const QString pdf = c.file(QStringLiteral("e.pdf"));
        ASSERT_EQ(esegui(k.argomenti + dpi + QStringList{QStringLiteral("--pdf"), pdf}).uscita, 0);
        const QImage pagina = rasterizza_pdf(pdf, k.dpi);
        ASSERT_FALSE(pagina.isNull());
        int da_zbar = 0;
        for (int e = 0; e < 3; ++e)
            if (leggi_con_zbar(ritagliata(pagina, etichetta_del_foglio(e, k.sinistra, k.dpi)))
                    .contains(QString::fromUtf16(k.zbar)))
                ++da_zbar;
        std::printf("%s | %s | zbar: %d su 3\n", qPrintable(riga), qPrintable(esito), da_zbar);
        // A label that reads only just says so ("leggibile, ma ..."): it is no clean pass.
        if (leggibili && !esito.contains(u"leggibile, ma")) {
            EXPECT_EQ(da_zbar, 3) << esito.toStdString();
            ++lette_da_entrambi;
        }
    }
    // The table is not all refusals: most of it reads.
    EXPECT_GE(lette_da_entrambi, 12);
}
