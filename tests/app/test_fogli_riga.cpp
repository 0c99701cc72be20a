// Spreadsheets as lists from the command line: the PDF of an .xlsx or .ods list is the PDF of
// the same rows as CSV, EAN-13 codes formatted with their leading zeros read back with them,
// and the refusals' messages and exit status.
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString foglio(const char* nome) {
    return QStringLiteral(KTP_FOGLI "/") + QString::fromLatin1(nome);
}

// A PDF's bytes without the lines that change from one run to the next.
QByteArray senza_data(const QByteArray& pdf) {
    static const QRegularExpression data(QStringLiteral("/CreationDate \\([^)]*\\)"));
    return QString::fromLatin1(pdf).remove(data).toLatin1();
}

} // namespace

TEST(fogli_riga, ean13_con_gli_zeri_davanti_si_rileggono_con_gli_zeri) {
    cartella_temporanea c;
    const QString dal_csv = c.file(QStringLiteral("csv.pdf"));
    ASSERT_EQ(esegui({"--elenco", foglio("ean13.csv"), "--tipo", "EAN13", "--pdf", dal_csv}).uscita,
              0);
    // The codes as the CSV writes them, zeros in front.
    QStringList attesi = QString::fromLatin1(contenuto_file(foglio("ean13.csv"))).split(u'\n');
    attesi.removeFirst();
    for (QString& a : attesi)
        a = a.section(u';', 0, 0);
    ASSERT_EQ(attesi.size(), 5); // and the last line's end
    ASSERT_TRUE(attesi[0].startsWith(QStringLiteral("00")));
    for (const char* nome : {"ean13.xlsx", "ean13.ods"}) {
        SCOPED_TRACE(nome);
        const QString pdf = c.file(QStringLiteral("e.pdf"));
        const esecuzione e = esegui({"--elenco", foglio(nome), "--tipo", "EAN13", "--pdf", pdf});
        ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
        EXPECT_EQ(senza_data(contenuto_file(pdf)), senza_data(contenuto_file(dal_csv)));
        // The default sheet: labels of 72 x 23 mm from (1, 1), 2.5 and 2 apart, two a row.
        constexpr int dpi = 200;
        const QImage pagina = rasterizza_pdf(pdf, dpi);
        const auto px = [](double mm) { return int(mm / 25.4 * dpi); };
        for (int k = 0; k < 4; ++k) {
            const QRect cella(px(1 + 74.5 * (k % 2)), px(1 + 25 * (k / 2)), px(72), px(23));
            EXPECT_EQ(leggi(in_grigio(pagina.copy(cella)), lettore::ean13), attesi[k].toStdString())
                << k;
        }
    }
}

TEST(fogli_riga, un_foglio_come_il_suo_csv) {
    cartella_temporanea c;
    const QString dal_csv = c.file(QStringLiteral("csv.pdf"));
    ASSERT_EQ(esegui({"--elenco", foglio("altro.csv"), "--tipo", "128B", "--pdf", dal_csv}).uscita,
              0);
    for (const char* nome : {"codici.xlsx", "gnumeric-codici.ods"}) {
        SCOPED_TRACE(nome);
        const QString pdf = c.file(QStringLiteral("f.pdf"));
        const esecuzione e = esegui(
            {"--elenco", foglio(nome), "--foglio-elenco", "Altro", "--tipo", "128B", "--pdf", pdf});
        ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
        EXPECT_EQ(senza_data(contenuto_file(pdf)), senza_data(contenuto_file(dal_csv)));
    }
}

TEST(fogli_riga, rifiuti) {
    const struct {
        QStringList argomenti;
        int uscita;
        QString errori;
    } casi[] = {
        {{"--elenco", foglio("gnumeric-formule.xlsx"), "--tipo", "128B"},
         1,
         QStringLiteral("gnumeric-formule.xlsx, colonna C (libero1): formato dei numeri "
                        "\"#,##0.00\" non previsto, letti come Generale\n"
                        "riga 3, colonna B: #N/D\n")},
        {{"--elenco", foglio("codici.xlsx"), "--foglio-elenco", "Prezzi"},
         1,
         QStringLiteral(
             "codici.xlsx: non ha il foglio \"Prezzi\": i suoi fogli sono Codici, Altro\n")},
        {{"--elenco", foglio("codici.xls")},
         1,
         QStringLiteral("codici.xls: è un foglio di Excel 97-2003 (.xls), che il programma non "
                        "legge: salvalo come .xlsx o .ods\n")},
        {{"--elenco", foglio("guasto.xlsx")},
         1,
         QStringLiteral("guasto.xlsx: file danneggiato (xl/worksheets/sheet1.xml non si legge)\n")},
        {{"--foglio-elenco", "Altro", "--codice", "A1"},
         2,
         QStringLiteral("ktp0strv: --foglio-elenco senza --elenco\nPer l'elenco delle opzioni: "
                        "ktp0strv --help\n")},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.argomenti.join(u' ').toStdString());
        cartella_temporanea c;
        const QString pdf = c.file(QStringLiteral("e.pdf"));
        const esecuzione e = esegui(k.argomenti + QStringList{"--pdf", pdf});
        EXPECT_EQ(e.uscita, k.uscita);
        EXPECT_EQ(e.errori, k.errori);
        // Nothing is written.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}
