// Job files and lists of codes from the command line, as a user would run them: files written
// here, the executable's exit status, its messages and the PDF it leaves.
#include "correzione/preferenze.h"
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// Readable QStrings in the failures.
inline void PrintTo(const QString& s, std::ostream* o) {
    *o << '"' << s.toStdString() << '"';
}

namespace {

void scrivi(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray leggi_tutto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The default sheet's geometry, in mm: labels of 72 x 23 from (1, 1), 2.5 and 2 apart.
struct foglio {
    double alto = 1, sinistro = 1, altezza = 23, larghezza = 72, dv = 2, dor = 2.5;
};

// The code read in the label of row r and column c (from 0) of a page rasterised at dpi.
std::string codice_nella_cella(const QImage& pagina, int r, int c, int dpi, lettore tipo,
                               const foglio& f = {}) {
    const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
    const QRect cella(px(f.sinistro + (f.larghezza + f.dor) * c),
                      px(f.alto + (f.altezza + f.dv) * r), px(f.larghezza), px(f.altezza));
    return leggi(in_grigio(pagina.copy(cella)), tipo);
}

// A PDF's bytes without the lines that change from one run to the next.
QByteArray senza_data(QByteArray pdf) {
    static const QRegularExpression data(QStringLiteral("/CreationDate \\([^)]*\\)"));
    return QString::fromLatin1(pdf).remove(data).toLatin1();
}

// The PDF's text as poppler extracts it.
QString testo_pdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(elenco_riga, tre_righe_su_due_fogli_ognuna_con_il_suo_codice) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("tre.csv"));
    const QString pdf = c.file(QStringLiteral("tre.pdf"));
    // A sheet of 2 labels: row 1 twice, row 2 once (it ends the first sheet), row 3 on the next.
    scrivi(csv, "Codice;Descrizione;COPIE\r\n"
                "abc1;Prima riga;2\r\n"
                "\"XY;2\";\"Seconda \"\"riga\"\"\";\r\n"
                "ZZ99;;1\r\n");
    const esecuzione ok = esegui({"--elenco", csv, "--righe", "1", "--colonne", "2",
                                  "--descrizione", "del lavoro", "--pdf", pdf});
    ASSERT_EQ(ok.uscita, 1) << ok.errori.toStdString(); // "XY;2" has a ";" Code 39 refuses
    EXPECT_EQ(ok.errori, u"riga 3, codice: Carattere peso 059 non ammesso\n");
    EXPECT_FALSE(QFile::exists(pdf));

    scrivi(csv, "Codice;Descrizione;COPIE\r\n"
                "abc1;Prima riga;2\r\n"
                "\"XY-2\";\"Seconda \"\"riga\"\"\";\r\n"
                "ZZ99;;1\r\n");
    const esecuzione e2 = esegui({"--elenco", csv, "--righe", "3", "--colonne", "1",
                                  "--descrizione", "del lavoro", "--pdf", pdf});
    ASSERT_EQ(e2.uscita, 0) << e2.errori.toStdString();
    EXPECT_EQ(e2.errori, u"");
    // 4 labels on sheets of 3: two pages, each label's own code in its own cell.
    ASSERT_EQ(pagine_pdf(pdf), 2);
    const QImage p1 = rasterizza_pdf(pdf, 300, 1);
    const QImage p2 = rasterizza_pdf(pdf, 300, 2);
    EXPECT_EQ(codice_nella_cella(p1, 0, 0, 300, lettore::code39), "ABC1");
    EXPECT_EQ(codice_nella_cella(p1, 1, 0, 300, lettore::code39), "ABC1");
    EXPECT_EQ(codice_nella_cella(p1, 2, 0, 300, lettore::code39), "XY-2");
    EXPECT_EQ(codice_nella_cella(p2, 0, 0, 300, lettore::code39), "ZZ99");
    EXPECT_EQ(codice_nella_cella(p2, 1, 0, 300, lettore::code39), "");
    // Each row's text where it gives one, the job's where it is empty.
    const QString testo = testo_pdf(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("Prima riga"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Seconda \"riga\"")));
    EXPECT_EQ(testo.count(QStringLiteral("del lavoro")), 1);
}

TEST(elenco_riga, una_colonna_con_virgole_nei_codici) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("uno.csv"));
    const QString pdf = c.file(QStringLiteral("uno.pdf"));
    scrivi(csv, "codice\nA,b;1\n\"q\",2\n");
    const esecuzione e = esegui({"--elenco", csv, "--tipo", "128B", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    const QImage p = rasterizza_pdf(pdf, 300);
    EXPECT_EQ(codice_nella_cella(p, 0, 0, 300, lettore::code128), "A,b;1"); // 128B keeps case
    EXPECT_EQ(codice_nella_cella(p, 0, 1, 300, lettore::code128), "\"q\",2");
}

TEST(elenco_riga, un_file_windows_1252) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("vecchio.csv"));
    const QString pdf = c.file(QStringLiteral("vecchio.pdf"));
    scrivi(csv, "codice\tdescrizione\nA1\tCaff\xe8 \x80 2\n");
    const esecuzione e = esegui({"--elenco", csv, "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"vecchio.csv: il file non è in UTF-8, letto come Windows-1252\n");
    EXPECT_TRUE(testo_pdf(pdf).contains(QStringLiteral("Caffè € 2")));
    EXPECT_EQ(codice_nella_cella(rasterizza_pdf(pdf, 300), 0, 0, 300, lettore::code39), "A1");
}

TEST(elenco_riga, rifiuti) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("l.csv"));
    const QString pdf = c.file(QStringLiteral("l.pdf"));
    QByteArray undici = "codice\n";
    for (int i = 0; i < 12; ++i)
        undici += "4006381333932\n"; // the check digit is 1
    QByteArray quattordici = "codice\n";
    for (int i = 0; i < 14; ++i)
        quattordici += "12\n";
    QByteArray troppe = "codice\n";
    for (int i = 0; i <= 100000; ++i)
        troppe += "1\n";
    const struct {
        QByteArray file;
        QStringList opzioni;
        int uscita;
        const char16_t* errori;
    } casi[] = {
        {"codice\n4006381333931\n400638133393\n",
         {"--tipo", "EAN13"},
         1,
         u"riga 3, codice: Codice non di 13 cifre\n"},
        // Every refused row in one run, not one a run.
        {"codice\n4006381333931\n4006381333931\n4006381333931\n400638133393\n40063813339\n"
         "400638133393A\n4006381333931\n",
         {"--tipo", "EAN13"},
         1,
         u"riga 5, codice: Codice non di 13 cifre\nriga 6, codice: Codice non di 13 cifre\n"
         u"riga 7, codice: Codice non totalmente numerico\n"},
        // The first ten, then how many more.
        {quattordici,
         {"--tipo", "EAN13"},
         1,
         u"riga 2, codice: Codice non di 13 cifre\nriga 3, codice: Codice non di 13 cifre\n"
         u"riga 4, codice: Codice non di 13 cifre\nriga 5, codice: Codice non di 13 cifre\n"
         u"riga 6, codice: Codice non di 13 cifre\nriga 7, codice: Codice non di 13 cifre\n"
         u"riga 8, codice: Codice non di 13 cifre\nriga 9, codice: Codice non di 13 cifre\n"
         u"riga 10, codice: Codice non di 13 cifre\nriga 11, codice: Codice non di 13 cifre\n"
         u"e altre 4 righe\n"},
        // Lines ended in CR alone (old Mac exports) are lines.
        {"codice;copie\rA;1\rB;0\rC;1\r",
         {},
         1,
         u"riga 3, copie: Numero copie per codice non ammesso\n"},
        {"codice;copie\nA;1\nB;0\n",
         {},
         1,
         u"riga 3, copie: Numero copie per codice non ammesso\n"},
        {"codice;copie\nA;1\nB;x\n",
         {},
         1,
         u"riga 3, copie: Numero copie per codice non ammesso\n"},
        {"descrizione\nA\n", {}, 1, u"l.csv, riga 1: l'intestazione non ha la colonna codice\n"},
        {"codice,codice\nA,B\n", {}, 1, u"l.csv, riga 1: colonna codice ripetuta\n"},
        {"codice,varie\nA,\"aperte\n", {}, 1, u"l.csv, riga 2: virgolette non chiuse\n"},
        {"codice\n", {}, 1, u"L'elenco non ha codici\n"},
        {"codice;copie\nA;999\n", {"--copie", "0"}, 0, u""}, // the copies field is not the list's
        {"codice;copie\n" + QByteArray("A;999\n").repeated(1002),
         {},
         1,
         u"L'elenco supera il limite di 1.000.000 etichette: ne chiede 1000998\n"},
        {troppe, {}, 1, u"l.csv: l'elenco supera il limite di 100.000 righe\n"},
        // The terminal's message: its lines end in LF.
        {undici,
         {"--tipo", "EAN13"},
         1,
         u"Cifra di controllo errata nei codici di queste righe:\n"
         u"riga 2: 4006381333932, la cifra corretta è 1\nriga 3: 4006381333932, la cifra "
         u"corretta è 1\nriga 4: 4006381333932, la cifra corretta è 1\nriga 5: "
         u"4006381333932, la cifra corretta è 1\nriga 6: 4006381333932, la cifra corretta è "
         u"1\nriga 7: 4006381333932, la cifra corretta è 1\nriga 8: 4006381333932, la cifra "
         u"corretta è 1\nriga 9: 4006381333932, la cifra corretta è 1\nriga 10: "
         u"4006381333932, la cifra corretta è 1\nriga 11: 4006381333932, la cifra corretta è "
         u"1\ne altre 2\n\nIntendi procedere ugualmente?\nrisposta: No; --procedi per rispondere "
         u"Sì\n"},
    };
    for (const auto& k : casi) {
        scrivi(csv, k.file);
        QFile::remove(pdf);
        const esecuzione e =
            esegui(QStringList{"--elenco", csv} + k.opzioni + QStringList{"--pdf", pdf});
        EXPECT_EQ(e.uscita, k.uscita) << k.file.left(60).toStdString();
        EXPECT_EQ(e.errori, QString::fromUtf16(k.errori)) << k.file.left(60).toStdString();
        EXPECT_EQ(QFile::exists(pdf), k.uscita == 0);
    }
    // A file that cannot be read is refused as a malformed command line is.
    const esecuzione assente =
        esegui({"--elenco", c.file(QStringLiteral("manca.csv")), "--pdf", pdf});
    EXPECT_EQ(assente.uscita, 2);
    EXPECT_EQ(assente.errori, QStringLiteral("Impossibile leggere il file ") +
                                  c.file(QStringLiteral("manca.csv")) +
                                  QStringLiteral(": il file non esiste\n"));
    // A damaged UTF-8 file is not read as Windows-1252.
    scrivi(csv, "codice;descrizione\nA;Caff\xc3\xa8\nB;n\xb0"
                "1\n");
    const esecuzione rotto = esegui({"--elenco", csv, "--pdf", pdf});
    EXPECT_EQ(rotto.uscita, 1);
    EXPECT_EQ(rotto.errori, u"l.csv, riga 3, colonna 4: testo non in UTF-8\n");
    EXPECT_FALSE(QFile::exists(pdf));

    // Yes to the one question: the labels are made.
    scrivi(csv, undici);
    const esecuzione si = esegui({"--elenco", csv, "--tipo", "EAN13", "--procedi", "--pdf", pdf});
    EXPECT_EQ(si.uscita, 0);
    EXPECT_EQ(si.errori.count(QStringLiteral("Intendi procedere")), 1);
    EXPECT_EQ(pagine_pdf(pdf), 1);
}

TEST(elenco_riga, serie_di_500_codici) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("serie.csv"));
    const QString pdf = c.file(QStringLiteral("serie.pdf"));
    QByteArray serie = "codice\n";
    for (int i = 1; i <= 500; ++i)
        serie += QStringLiteral("ABC%1\n").arg(i, 4, 10, QChar(u'0')).toLatin1();
    scrivi(csv, serie);
    const esecuzione e = esegui({"--elenco", csv, "--tipo", "39", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    ASSERT_EQ(pagine_pdf(pdf), 25);
    int letti = 0;
    for (int pagina = 1; pagina <= 25; ++pagina) {
        const QImage p = rasterizza_pdf(pdf, 200, pagina);
        for (int k = 0; k < 20; ++k) {
            const int n = (pagina - 1) * 20 + k + 1;
            const std::string atteso =
                QStringLiteral("ABC%1").arg(n, 4, 10, QChar(u'0')).toStdString();
            letti += codice_nella_cella(p, k / 2, k % 2, 200, lettore::code39) == atteso;
        }
    }
    EXPECT_EQ(letti, 500);
}

// A list job saved and run in one command: the saved file keeps the sheet without a code of
// its own, and runs the same list again.
TEST(file_lavoro_riga, elenco_salvato_e_stampato_in_un_comando) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("serie.csv"));
    const QString lavoro = c.file(QStringLiteral("j.ini"));
    const QString pdf = c.file(QStringLiteral("serie.pdf"));
    const QString di_nuovo = c.file(QStringLiteral("di_nuovo.pdf"));
    scrivi(csv, "codice\nABC0001\nABC0002\nABC0003\n");
    const esecuzione e =
        esegui({"--elenco", csv, "--tipo", "39", "--salva-lavoro", lavoro, "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 1);
    const QImage p = rasterizza_pdf(pdf, 200);
    EXPECT_EQ(codice_nella_cella(p, 0, 1, 200, lettore::code39), "ABC0002");
    ASSERT_TRUE(QFileInfo::exists(lavoro));
    const esecuzione riaperto = esegui({"--lavoro", lavoro, "--elenco", csv, "--pdf", di_nuovo});
    ASSERT_EQ(riaperto.uscita, 0) << riaperto.errori.toStdString();
    EXPECT_EQ(contenuto_file(di_nuovo), contenuto_file(pdf));
    // Without a list, a code is still needed before a job file is saved for a job.
    const QString senza = c.file(QStringLiteral("senza.ini"));
    const esecuzione rifiutato = esegui({"--salva-lavoro", senza, "--pdf", di_nuovo});
    EXPECT_EQ(rifiutato.uscita, 1);
    EXPECT_EQ(rifiutato.errori, u"Codice non indicato\n");
    EXPECT_FALSE(QFileInfo::exists(senza));
}

TEST(file_lavoro_riga, salvato_e_riaperto_da_lo_stesso_foglio) {
    cartella_temporanea c;
    const QString lavoro = c.file(QStringLiteral("lavoro.ini"));
    const QString di_nuovo = c.file(QStringLiteral("di_nuovo.ini"));
    const QString a = c.file(QStringLiteral("a.pdf"));
    const QString b = c.file(QStringLiteral("b.pdf"));
    const QStringList impostazioni{"--righe",
                                   "4",
                                   "--colonne",
                                   "3",
                                   "--altezza-etichetta",
                                   "30,5",
                                   "--larghezza-etichetta",
                                   "60",
                                   "--tipo",
                                   "ean13",
                                   "--codice",
                                   "4006381333931",
                                   "--descrizione",
                                   "Caffè \"buono\"",
                                   "--libero2",
                                   "L2",
                                   "--font-libero2",
                                   "1.5",
                                   "--copie",
                                   "7",
                                   "--codice-sotto",
                                   "--senza-angoli",
                                   "--dimensione-font",
                                   "9.5",
                                   "--pagina",
                                   "A5"};
    // Saved alone: exit 0, and the file only.
    const esecuzione salva = esegui(impostazioni + QStringList{"--salva-lavoro", lavoro});
    ASSERT_EQ(salva.uscita, 0) << salva.errori.toStdString();
    EXPECT_EQ(salva.errori, u"");
    EXPECT_TRUE(leggi_tutto(lavoro).contains("altezza-etichetta = 30.5\n"));
    // Saved before a destination, and the same settings opened again.
    ASSERT_EQ(esegui(impostazioni + QStringList{"--salva-lavoro", lavoro, "--pdf", a}).uscita, 0);
    const esecuzione riaperto =
        esegui({"--lavoro", lavoro, "--salva-lavoro", di_nuovo, "--pdf", b});
    ASSERT_EQ(riaperto.uscita, 0) << riaperto.errori.toStdString();
    EXPECT_EQ(leggi_tutto(di_nuovo), leggi_tutto(lavoro));
    EXPECT_EQ(senza_data(leggi_tutto(a)), senza_data(leggi_tutto(b)));
    EXPECT_FALSE(leggi_tutto(a).isEmpty());
    // An option given too wins over the file.
    ASSERT_EQ(esegui({"--lavoro", lavoro, "--copie", "1", "--pdf", b}).uscita, 0);
    EXPECT_NE(senza_data(leggi_tutto(a)), senza_data(leggi_tutto(b)));
}

TEST(file_lavoro_riga, file_rifiutati) {
    cartella_temporanea c;
    const QString lavoro = c.file(QStringLiteral("l.ini"));
    const QString pdf = c.file(QStringLiteral("l.pdf"));
    const struct {
        QByteArray file;
        int uscita;
        const char16_t* errori;
    } casi[] = {
        {"[lavoro]\nversione = 2\n[foglio]\nrighe = 3\n", 2,
         u"ktp0strv: l.ini, riga 2, versione: formato 2, più recente di quello che questa versione "
         u"del programma sa leggere (1)\n"},
        {"[foglio]\nrighe = 3\n", 2,
         u"ktp0strv: l.ini: manca la chiave versione nella sezione [lavoro]; non è un file di "
         u"impostazioni di ktp0strv\n"},
        {"[lavoro]\nversione = 1\n[testi]\ndescrizione = Caff\xe8\n", 2,
         u"ktp0strv: l.ini, riga 4: testo non leggibile (non in UTF-8)\n"},
        {"[lavoro]\nversione = 1\n[foglio]\naltezza-etichetta = 0\n", 2,
         u"ktp0strv: l.ini, riga 4, altezza-etichetta: Altezza etichetta non ammessa\n"},
        {"[lavoro]\nversione = 1\n[foglio]\naltezza-etichetta = 1e3\n", 2,
         u"ktp0strv: l.ini, riga 4, altezza-etichetta: numero non valido: 1e3\n"},
        {"[lavoro]\nversione = 1\n[codice]\ntipo = EAN13\ncodice = 123\n", 2,
         u"ktp0strv: l.ini, riga 5, codice: Codice non di 13 cifre\n"},
        {"[lavoro]\nversione = 1\n[stampa]\nprima-etichetta = 21\n", 2,
         u"ktp0strv: l.ini, riga 4, prima-etichetta: Prima etichetta non ammessa: da 1 a 20\n"},
        {"[lavoro]\nversione = 1\n[stampa]\ncarta = Z9\n", 2,
         u"ktp0strv: l.ini, riga 4, carta: formato di pagina sconosciuto: Z9\n"},
        {"[lavoro]\nversione = 1\n[codice]\nangoli = forse\n", 2,
         u"ktp0strv: l.ini, riga 4, angoli: atteso sì o no: forse\n"},
        {"[lavoro]\nversione = 1\n[testi]\nvarie = \"aperte\n", 2,
         u"ktp0strv: l.ini, riga 4, varie: virgolette non chiuse\n"},
        {"[lavoro]\nversione = 1\nrighe\n", 2,
         u"ktp0strv: l.ini, riga 3: attesa una riga \"chiave = valore\"\n"},
        {"[lavoro]\nversione = 1\n[foglio]\nrighe = 3\nrighe = 4\n", 2,
         u"ktp0strv: l.ini, riga 5, righe: chiave già data alla riga 4\n"},
        // An unknown key is a warning: the rest is used.
        {"[lavoro]\nversione = 1\n[foglio]\ncolore = rosso\n[codice]\ncodice = ab1\n", 0,
         u"ktp0strv: l.ini, riga 4: chiave sconosciuta \"colore\" nella sezione [foglio], "
         u"ignorata\n"},
    };
    for (const auto& k : casi) {
        scrivi(lavoro, k.file);
        QFile::remove(pdf);
        const esecuzione e = esegui({"--lavoro", lavoro, "--codice", "X", "--pdf", pdf});
        EXPECT_EQ(e.uscita, k.uscita) << k.file.toStdString();
        EXPECT_EQ(e.errori, QString::fromUtf16(k.errori)) << k.file.toStdString();
        EXPECT_EQ(QFile::exists(pdf), k.uscita == 0);
    }
    const esecuzione assente = esegui({"--lavoro", c.file("nessuno.ini"), "--pdf", pdf});
    EXPECT_EQ(assente.uscita, 2);
    EXPECT_EQ(assente.errori, QStringLiteral("ktp0strv: Impossibile leggere il file ") +
                                  c.file("nessuno.ini") + QStringLiteral(": il file non esiste\n"));
}

// On a terminal (script(1) gives one) standard error shows the sheet and label reached; the
// other runs above, with standard error a pipe, show nothing.
TEST(serie_riga, cinquecento_ean13_con_la_cifra_calcolata) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("s.pdf"));
    const esecuzione e =
        esegui({"--serie", "8001234{00001-00500}?", "--tipo", "EAN13", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    ASSERT_EQ(pagine_pdf(pdf), 25);
    // Each label read back, its check digit worked out here (weights 1 and 3 from the left).
    int lette = 0;
    for (int pagina = 1; pagina <= 25; ++pagina) {
        const QImage p = rasterizza_pdf(pdf, 200, pagina);
        for (int k = 0; k < 20; ++k) {
            const int n = (pagina - 1) * 20 + k + 1;
            QString atteso = QStringLiteral("8001234%1").arg(n, 5, 10, QChar(u'0'));
            int somma = 0;
            for (int i = 0; i < 12; ++i)
                somma += (atteso[i].unicode() - u'0') * (i % 2 ? 3 : 1);
            atteso += QChar(u'0' + (10 - somma % 10) % 10);
            lette +=
                codice_nella_cella(p, k / 2, k % 2, 200, lettore::ean13) == atteso.toStdString();
        }
    }
    EXPECT_EQ(lette, 500);
}

TEST(elenco_riga, copie_delle_opzioni_alle_righe_che_non_le_hanno) {
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("l.csv"));
    const QString pdf = c.file(QStringLiteral("l.pdf"));
    // A row with an empty copie cell takes --copie, one with its own keeps it: A A B C C on a
    // sheet of one column of 6.
    scrivi(csv, "codice;copie\nA;\nB;1\nC;\n");
    const esecuzione e = esegui(
        {"--elenco", csv, "--copie", "2", "--righe", "6", "--colonne", "1", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    const QImage p = rasterizza_pdf(pdf, 200);
    const char* attesi[] = {"A", "A", "B", "C", "C", ""};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(codice_nella_cella(p, r, 0, 200, lettore::code39), attesi[r]) << r;
    // A file without the column: every row --copie; the command line's own default is not a
    // count given, so each row one label.
    scrivi(csv, "codice\nA\nB\n");
    ASSERT_EQ(esegui({"--elenco", csv, "--copie", "3", "--righe", "6", "--colonne", "1", "--pdf",
                      pdf})
                  .uscita,
              0);
    const QImage tre = rasterizza_pdf(pdf, 200);
    const char* attesi_tre[] = {"A", "A", "A", "B", "B", "B"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(codice_nella_cella(tre, r, 0, 200, lettore::code39), attesi_tre[r]) << r;
    ASSERT_EQ(esegui({"--elenco", csv, "--righe", "6", "--colonne", "1", "--pdf", pdf}).uscita,
              0);
    const QImage una = rasterizza_pdf(pdf, 200);
    const char* attesi_una[] = {"A", "B", ""};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(codice_nella_cella(una, r, 0, 200, lettore::code39), attesi_una[r]) << r;
    // A count the copies field refuses is refused on every row that takes it.
    const esecuzione zero = esegui({"--elenco", csv, "--copie", "0", "--pdf", pdf});
    EXPECT_EQ(zero.uscita, 1);
    EXPECT_EQ(zero.errori, u"riga 2, copie: Numero copie per codice non ammesso\n"
                           u"riga 3, copie: Numero copie per codice non ammesso\n");
}

TEST(serie_riga, copie_e_rifiuti) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("s.pdf"));
    const QString csv = c.file(QStringLiteral("l.csv"));
    scrivi(csv, "codice\nA\n");
    // Counting down, two labels each: Z3 Z3 Z2 Z2 Z1 Z1 on a sheet of one column.
    const esecuzione giu = esegui(
        {"--serie", "Z{3-1}", "--copie", "2", "--righe", "6", "--colonne", "1", "--pdf", pdf});
    ASSERT_EQ(giu.uscita, 0) << giu.errori.toStdString();
    const QImage p = rasterizza_pdf(pdf, 200);
    const char* attesi[] = {"Z3", "Z3", "Z2", "Z2", "Z1", "Z1"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(codice_nella_cella(p, r, 0, 200, lettore::code39), attesi[r]) << r;

    const struct {
        QStringList opzioni;
        int uscita;
        const char16_t* errori;
    } casi[] = {
        {{"--serie", "A{1-2}", "--elenco", csv},
         2,
         u"ktp0strv: --elenco e --serie insieme\nPer l'elenco delle opzioni: ktp0strv --help\n"},
        {{"--serie", "A{1-2}?"},
         2,
         u"serie \"A{1-2}?\": la cifra di controllo calcolata \"?\" vale solo per i tipi 32, "
         u"EAN8, EAN13\n"},
        {{"--serie", "80012340000{98-100}", "--tipo", "EAN13"},
         1,
         u"codice 80012340000098: al massimo 13 caratteri\n"
         u"codice 80012340000099: al massimo 13 caratteri\n"
         u"codice 80012340000100: al massimo 13 caratteri\n"},
        {{"--serie", "A{1-2}", "--copie", "0"},
         1,
         u"codice A1, copie: Numero copie per codice non ammesso\n"
         u"codice A2, copie: Numero copie per codice non ammesso\n"},
        {{"--serie", "A{1-12}", "--tipo", "EAN13"},
         1,
         u"codice A01: Codice non totalmente numerico\ncodice A02: Codice non totalmente numerico\n"
         u"codice A03: Codice non totalmente numerico\ncodice A04: Codice non totalmente numerico\n"
         u"codice A05: Codice non totalmente numerico\ncodice A06: Codice non totalmente numerico\n"
         u"codice A07: Codice non totalmente numerico\ncodice A08: Codice non totalmente numerico\n"
         u"codice A09: Codice non totalmente numerico\ncodice A10: Codice non totalmente numerico\n"
         u"e altri 2 codici\n"},
    };
    for (const auto& k : casi) {
        QFile::remove(pdf);
        const esecuzione e = esegui(k.opzioni + QStringList{"--pdf", pdf});
        EXPECT_EQ(e.uscita, k.uscita) << k.opzioni.join(u' ').toStdString();
        EXPECT_EQ(e.errori, QString::fromUtf16(k.errori)) << k.opzioni.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST(elenco_riga, avanzamento_solo_su_un_terminale) {
    if (QProcess::execute(QStringLiteral("sh"), {"-c", "command -v script >/dev/null"}) != 0)
        GTEST_SKIP() << "script(1) not installed";
    cartella_temporanea c;
    const QString csv = c.file(QStringLiteral("t.csv"));
    const QString pdf = c.file(QStringLiteral("t.pdf"));
    scrivi(csv, "codice\nA\nB\nC\n");
    const QString comando = QStringLiteral("'%1' --elenco '%2' --righe 1 --colonne 2 --pdf '%3'")
                                .arg(QStringLiteral(KTP_ESEGUIBILE), csv, pdf);
    const esecuzione e = esegui_programma(QStringLiteral("script"), {"-qec", comando, "/dev/null"},
                                          ambiente_di_esecuzione());
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_TRUE(e.uscita_normale.contains(QStringLiteral("\rfoglio 2 di 2, etichetta 3 di 3")))
        << e.uscita_normale.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 2);
}

// The window's own defaults, saved by the user, do not reach the command line: a run gives the
// designed settings unless --lavoro names a file.
TEST(lavori_riga, le_predefinite_della_finestra_non_cambiano_la_riga_di_comando) {
    cartella_temporanea c;
    const QString conf = c.file(QStringLiteral("config/ktp0strv/ktp0strv.conf"));
    const QString senza = c.file(QStringLiteral("senza.ini"));
    const QString con = c.file(QStringLiteral("con.ini"));
    ASSERT_EQ(esegui({"--codice", "ABC", "--salva-lavoro", senza}).uscita, 0);
    ASSERT_TRUE(archivio_preferenze(conf).salva_predefinite(
        "[lavoro]\nversione = 1\n[stampa]\ncopie = 7\n"));
    QProcessEnvironment ambiente = ambiente_di_esecuzione();
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), c.file(QStringLiteral("config")));
    ASSERT_EQ(esegui({"--codice", "ABC", "--salva-lavoro", con}, ambiente).uscita, 0);
    const QByteArray atteso = contenuto_file(senza);
    EXPECT_TRUE(atteso.contains("copie = 3\n")) << atteso.toStdString();
    EXPECT_EQ(contenuto_file(con), atteso);
}
