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

// What a label shows is what the preflight says of it: the measured cause of a label that does
// not read (or reads only for the second reader), and a warning for a label that reads below
// its type's standard; a label that reads with nothing below it gets none.
TEST(verifica, la_causa_misurata) {
    const QStringList gs1_128 = {"--tipo",
                                 "GS1128",
                                 "--codice",
                                 "(01)08012345678907(17)271231(10)L1",
                                 "--codice-entro",
                                 "--descrizione",
                                 "Descrizione molto lunga di un articolo che non entra nella "
                                 "etichetta",
                                 "--procedi"};
    const QStringList quadrato = {"--modulo", "0.3", "--senza-codice-in-chiaro", "--procedi"};
    const struct {
        QStringList argomenti;
        int uscita;
        const char16_t* ultima_riga;
    } casi[] = {
        // The description's ink is far below the bars: nothing to say.
        {{"--codice", "A000001", "--descrizione", "Articolo numero 1"},
         0,
         u"3 etichette su 3 leggibili a 300 dpi"},
        // Narrow spaces of one dot (not a short quiet zone): zbar reads it, ZXing does not.
        {{"--dpi", "300", "--tipo", "128B", "--codice", "ABC123", "--modulo", "0.17",
          "--margine-sinistro", "1.04"},
         0,
         u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile da un solo lettore "
         u"(zbar): barre strette di larghezza irregolare: da 1 a 3 punti per un modulo di 2.01 "
         u"punti (0.170 mm); modulo di 0.170 mm = 2 punti a 300 dpi: sotto il minimo di 0.19 mm "
         u"per 128B (e altre 2)"},
        // A whole symbol, its text in the bars and a long description below: its narrow
        // elements, not its edge.
        {gs1_128 + QStringList{"--modulo", "0.17"}, 1,
         u"1 etichetta su 3 leggibile a 300 dpi: etichetta 1: barre strette di larghezza "
         u"irregolare: da 1 a 3 punti per un modulo di 2.01 punti (0.170 mm); modulo di 0.170 mm "
         u"= 2 punti a 300 dpi: sotto il minimo di 0.495 mm per GS1128"},
        // Interleaved 2 of 5's narrow elements are measured like the other types'.
        {{"--tipo", "2/5INT", "--codice", "12345678", "--modulo", "0.17", "--margine-sinistro",
          "1.04"},
         0,
         u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile, ma barre e spazi stretti "
         u"da 1 a 3 punti per un modulo di 2.01 punti (0.170 mm); modulo di 0.170 mm = 2 punti a "
         u"300 dpi: sotto il minimo di 0.19 mm per 2/5INT (e altre 2)"},
        // The dot snap makes the module one dot.
        {{"--codice", "ABC123", "--modulo", "0.17", "--dpi", "203", "--modulo-sui-punti"},
         0,
         u"3 etichette su 3 leggibili a 203 dpi; etichetta 1: leggibile, ma modulo di 0.125 mm = "
         u"1 punto a 203 dpi: barre e spazi stretti di un solo punto, sotto il minimo di 0.19 mm "
         u"per 39 (e altre 2)"},
        {{"--tipo", "UPC/A", "--codice", "03600029145", "--modulo", "0.17", "--dpi", "203"},
         1,
         u"0 etichette su 3 leggibili a 203 dpi: barre strette di larghezza irregolare: 5 barre "
         u"su 30 si confondono con le vicine, il modulo è di 1.36 punti (0.170 mm); modulo di "
         u"0.170 mm = 1.36 punti a 203 dpi: barre e spazi stretti di un solo punto, sotto il "
         u"minimo di 0.264 mm per UPC/A"},
        // Square symbols: the quiet zone on each side, and a symbol past its label's edge.
        {QStringList{"--tipo", "QR", "--codice", "ABC123", "--altezza-etichetta", "8.5"} + quadrato,
         0,
         u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile, ma zona di rispetto di "
         u"3.7 moduli in alto: ne servono 4 (1.1 mm su 1.2 mm); zona di rispetto di 3.7 moduli "
         u"in basso: ne servono 4 (1.1 mm su 1.2 mm) (e altre 2)"},
        {QStringList{"--tipo", "QR", "--codice", "ABC123", "--larghezza-etichetta", "7",
                     "--senza-didascalia"} +
             quadrato,
         0,
         u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile, ma zona di rispetto di "
         u"1.1 moduli a sinistra: ne servono 4 (0.3 mm su 1.2 mm); zona di rispetto di 1.4 "
         u"moduli a destra: ne servono 4 (0.4 mm su 1.2 mm) (e altre 2)"},
        {QStringList{"--tipo", "DM", "--codice", "ABC123", "--altezza-etichetta", "4"} + quadrato,
         0,
         u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile, ma zona di rispetto di "
         u"0.6 moduli in alto: ne servono 1 (0.2 mm su 0.3 mm); zona di rispetto di 0.6 moduli "
         u"in basso: ne servono 1 (0.2 mm su 0.3 mm) (e altre 2)"},
        {{"--tipo", "QR", "--codice", "ABC123", "--modulo", "1.0", "--procedi"},
         1,
         u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato dal bordo dell'etichetta: "
         u"esce di 3 mm in alto"},
        // ZXing reads a small Data Matrix where the job drew it, not in the text below it.
        {{"--tipo", "DM", "--codice", "ABC123", "--modulo", "0.1", "--dpi", "600"},
         0,
         u"3 etichette su 3 leggibili a 600 dpi; etichetta 1: leggibile, ma modulo di 0.100 mm = "
         u"2.36 punti a 600 dpi: sotto il minimo di 0.25 mm per DM (e altre 2)"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.argomenti.join(u' ').toStdString());
        const esecuzione e = esegui(c.argomenti + QStringList{QStringLiteral("--verifica")});
        EXPECT_EQ(e.uscita, c.uscita) << e.errori.toStdString();
        EXPECT_EQ(e.errori.trimmed().section(u'\n', -1).toStdString(),
                  QString::fromUtf16(c.ultima_riga).toStdString());
    }
}

// A square symbol that would leave its label, or its quiet zone, is asked about first.
TEST(verifica, un_simbolo_quadrato_fuori_dall_etichetta_chiede) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("f.pdf"));
    const esecuzione e = esegui(
        {QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
         QStringLiteral("ABC123"), QStringLiteral("--righe"), QStringLiteral("1"),
         QStringLiteral("--colonne"), QStringLiteral("1"), QStringLiteral("--larghezza-etichetta"),
         QStringLiteral("30"), QStringLiteral("--altezza-etichetta"), QStringLiteral("12"),
         QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.uscita, 1);
    EXPECT_EQ(e.errori, u"Le dimensioni del codice a barre:\nABC123\nsuperano la/le dimensione/i "
                        u"dell'etichetta.\n\nIntendi procedere ugualmente?\n"
                        u"risposta: No; --procedi per rispondere Sì\n");
    EXPECT_FALSE(QFile::exists(pdf));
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
        // The jobs of la_causa_misurata that sit on the default sheet.
        {{"--codice", "A000001", "--descrizione", "Articolo numero 1"}, 300, 1, u"A000001"},
        {{"--tipo", "128B", "--codice", "ABC123", "--modulo", "0.17", "--margine-sinistro", "1.04"},
         300,
         1.04,
         u"ABC123"},
        {{"--tipo", "GS1128", "--codice", "(01)08012345678907(17)271231(10)L1", "--codice-entro",
          "--descrizione", "Descrizione molto lunga di un articolo che non entra nella etichetta",
          "--procedi", "--modulo", "0.17"},
         300,
         1,
         u"01080123456789071727123110L1"},
        {{"--tipo", "2/5INT", "--codice", "12345678", "--modulo", "0.17", "--margine-sinistro",
          "1.04"},
         300,
         1.04,
         u"12345678"},
        {{"--codice", "ABC123", "--modulo", "0.17", "--modulo-sui-punti"}, 203, 1, u"ABC123"},
        {{"--tipo", "UPC/A", "--codice", "03600029145", "--modulo", "0.17"},
         203,
         1,
         u"036000291452"},
        {{"--tipo", "UPC/A", "--codice", "03600029145", "--modulo", "0.17", "--modulo-sui-punti"},
         203,
         1,
         u"036000291452"},
        {{"--tipo", "QR", "--codice", "ABC123", "--modulo", "0.17", "--modulo-sui-punti"},
         203,
         1,
         u"ABC123"},
        {{"--tipo", "QR", "--codice", "ABC123"}, 300, 1, u"ABC123"},
        {{"--tipo", "QR", "--codice", "ABC123", "--modulo", "1.0", "--procedi"}, 300, 1, u"ABC123"},
        {{"--tipo", "EAN13", "--codice", "4006381333931", "--modulo", "0.26"},
         300,
         1,
         u"4006381333931"},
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
        // A label that reads only just says so ("leggibile, ma ...", "leggibile da un solo
        // lettore"): it is no clean pass.
        const bool avviso = esito.contains(u"leggibile, ma") || esito.contains(u"solo lettore");
        std::printf("%s | leggibili: %s | zbar: %d su 3 | avviso: %s | %s\n", qPrintable(riga),
                    leggibili ? "sì" : "no", da_zbar, avviso ? "sì" : "no", qPrintable(esito));
        if (leggibili && !avviso) {
            EXPECT_EQ(da_zbar, 3) << esito.toStdString();
            ++lette_da_entrambi;
        }
    }
    // The table is not all refusals: most of it reads.
    EXPECT_GE(lette_da_entrambi, 12);
}
