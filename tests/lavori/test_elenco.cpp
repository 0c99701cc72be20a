// Lists of codes: how a file is split into rows and columns, and how the rows are checked.
#include "elenco_di_prova.h"
#include "lavori/elenco.h"
#include "lavori/testo_file.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/modello_elenco.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(elenco, separatori_virgolette_e_righe) {
    const struct {
        const char* nota;
        QByteArray file;
        QStringList codici;
        std::vector<qsizetype> righe; // the line each row starts on
    } casi[] = {
        {"comma", "codice,varie\nA,1\nB,2\n", {"A", "B"}, {2, 3}},
        {"semicolon, CR LF, case", "CODICE;Varie\r\nA;1\r\nB;2\r\n", {"A", "B"}, {2, 3}},
        {"CR alone, as old Mac exports", "codice;varie\rA;1\rB;2\r", {"A", "B"}, {2, 3}},
        {"CR alone, one column", "codice\rA\rB", {"A", "B"}, {2, 3}},
        {"tab, the first separator of the header wins",
         "codice\tdescrizione,x\nA,1\tz\n",
         {"A,1"},
         {2}},
        {"RFC 4180 quotes: separator, doubled quote, line break inside",
         "varie,codice\n\"a,b\",\"X\"\"Y\"\n\"riga\nlunga\",Z\n",
         {"X\"Y", "Z"},
         {2, 3}},
        {"blank lines left out", "codice\n\nA\n\n\nB", {"A", "B"}, {3, 6}},
        {"UTF-8 BOM",
         "\xef\xbb\xbf"
         "codice\nA\n",
         {"A"},
         {2}},
        {"one column: whole lines, quotes and separators kept",
         "codice\n\"A\",1;2\n B \n",
         {"\"A\",1;2", " B "},
         {2, 3}},
    };
    for (const auto& k : casi) {
        const elenco_codici e = leggi_elenco(QStringLiteral("x.csv"), k.file);
        EXPECT_EQ(e.errore, u"") << k.nota;
        EXPECT_EQ(codici(e), k.codici) << k.nota;
        std::vector<qsizetype> righe;
        for (const riga_elenco& r : e.righe)
            righe.push_back(r.riga);
        EXPECT_EQ(righe, k.righe) << k.nota;
    }
    const elenco_codici e =
        leggi_elenco(QStringLiteral("x.csv"), "varie,codice\n\"a,b\",\"X\"\"Y\"\n");
    EXPECT_EQ(e.righe[0].cella(colonna_elenco::varie), u"a,b");
    EXPECT_TRUE(e.colonne[std::size_t(colonna_elenco::varie)]);
    EXPECT_FALSE(e.colonne[std::size_t(colonna_elenco::copie)]);
}

// A warning does not stop the reading: the list still has its rows, and errore is not involved.
TEST(elenco, avvisi) {
    // The path has a folder, but the warning names the file alone.
    const elenco_codici sconosciuta =
        leggi_elenco(QStringLiteral("/tmp/x.csv"), "codice;prezzo\nA;1\n");
    EXPECT_EQ(sconosciuta.avvisi, QStringList{QStringLiteral(
                                      "x.csv, riga 1: colonna sconosciuta \"prezzo\", ignorata")});
    // E8 opens a three-byte UTF-8 sequence that the line feed cuts short after 9C, so the file
    // holds no valid sequence and falls back to Windows-1252. There 9C is œ, while in Latin-1 it
    // would be a control character: the expected text tells the two encodings apart.
    const elenco_codici vecchio = leggi_elenco(QStringLiteral("x.csv"), "codice\nA\xe8\x9c\n");
    EXPECT_EQ(vecchio.avvisi, QStringList{QStringLiteral(
                                  "x.csv: il file non è in UTF-8, letto come Windows-1252")});
    EXPECT_EQ(codici(vecchio), QStringList{QStringLiteral("Aèœ")});
}

// Each file has at most one bad row, and its refusal names line and column before the reason. The
// code 40063813339A1 has 13 characters, so its length is right and the letter is what refuses it;
// the # of type 39 is reported by its decimal character code, 035.
TEST(elenco, righe_esaminate) {
    con_locale locale{locale_virgola()};
    const struct {
        const char* tipo;
        QByteArray file;
        // Empty when the list must pass with no refusal.
        const char16_t* primo_rifiuto;
    } casi[] = {
        {"EAN13", "codice\n4006381333931\n12345\n", u"riga 3, codice: Codice non di 13 cifre"},
        {"EAN13", "codice\n40063813339A1\n", u"riga 2, codice: Codice non totalmente numerico"},
        {"2/5INT", "codice\n123\n",
         u"riga 2, codice: Codice con un numero di cifre dispari, "
         u"devono essere pari"},
        {"39", "codice\nA#\n", u"riga 2, codice: Carattere peso 035 non ammesso"},
        {"39", "codice;descrizione\nA;" + QByteArray(100, 'x') + "\n",
         u"riga 2, descrizione: al massimo 99 caratteri"},
        {"39", "codice;copie\nA;1000\n", u"riga 2, copie: Numero copie per codice non ammesso"},
        {"39", "codice;copie\nA;\n", u""}, // an empty cell: one label
        {"39", "codice;copie\n;3\n", u"riga 2, codice: Codice non indicato"},
    };
    for (const auto& k : casi) {
        const esame_elenco e =
            esamina_elenco(leggi_elenco(QStringLiteral("x.csv"), k.file), regole_di(k.tipo));
        EXPECT_EQ(e.primo_rifiuto, QString::fromUtf16(k.primo_rifiuto)) << k.file.toStdString();
    }
}

// Upper case comes from the check, not from the reading: the same list gives AB1 under type 39 and
// ab1 under 128B.
TEST(elenco, maiuscole_testi_e_copie) {
    const elenco_codici l = leggi_elenco(
        QStringLiteral("x.csv"), "codice;descrizione;copie;libero3\nab1;Latte;2;\ncd;;;z\n");
    const esame_elenco e39 = esamina_elenco(l, regole_di("39"));
    // Must stop the test on failure, since the lines below index both labels.
    ASSERT_EQ(e39.voci.size(), 2u);
    EXPECT_EQ(e39.voci[0].codice(), u"AB1");
    EXPECT_EQ(e39.voci[0].des(), u"Latte");
    EXPECT_EQ(e39.voci[0].copie, 2);
    EXPECT_EQ(e39.voci[1].codice(), u"CD");
    EXPECT_EQ(e39.voci[1].des(), u""); // the job's own
    EXPECT_EQ(e39.voci[1].cl3(), u"z");
    EXPECT_EQ(e39.voci[1].copie, 1);
    EXPECT_EQ(e39.voci[1].riga, 3);
    // The sum of the copies, 2 for the first row and 1 for the empty cell of the second.
    EXPECT_EQ(e39.etichette, 3);
    EXPECT_EQ(esamina_elenco(l, regole_di("128B")).voci[0].codice(), u"ab1"); // 128B keeps case
}

TEST(elenco, una_domanda_per_le_cifre_di_controllo) {
    // A global that stays set after this test.
    titolo_messaggi = QStringLiteral("KTP0STRV");
    QByteArray file = "codice\n";
    for (int i = 0; i < 3; ++i)
        file += "4006381333932\n96385074\n";
    const esame_elenco e =
        esamina_elenco(leggi_elenco(QStringLiteral("x.csv"), file), regole_di("EAN13"));
    // EAN-8 codes are refused by EAN-13's length: only the first rows' are wrong digits here.
    EXPECT_EQ(e.primo_rifiuto, u"riga 3, codice: Codice non di 13 cifre");
    const esame_elenco giusto =
        esamina_elenco(leggi_elenco(QStringLiteral("x.csv"),
                                    "codice\n4006381333932\n4006381333931\n4006381333930\n"),
                       regole_di("EAN13"));
    ASSERT_EQ(giusto.cifre_errate.size(), 2u);
    messaggi_registrati box;
    // The answer has to be set before the call that asks, because the recorded box replies with
    // it.
    box.rispondi(risposta_no);
    EXPECT_FALSE(cifre_di_controllo_accettate(giusto));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo,
              u"Cifra di controllo errata nei codici di queste righe:\r\nriga 2: 4006381333932, "
              u"la cifra corretta è 1\r\nriga 4: 4006381333930, la cifra corretta è 1\r\n\r\n"
              u"Intendi procedere ugualmente?");
    EXPECT_EQ(box.chiamate[0].stile, stile_si_no + stile_domanda + stile_secondo_predefinito);
    box.rispondi(risposta_si);
    EXPECT_TRUE(cifre_di_controllo_accettate(giusto));
    // No question when every digit is right.
    const esame_elenco nessuna = esamina_elenco(
        leggi_elenco(QStringLiteral("x.csv"), "codice\n4006381333931\n"), regole_di("EAN13"));
    // True with no box opened: the count stays at the two questions asked above.
    EXPECT_TRUE(cifre_di_controllo_accettate(nessuna));
    EXPECT_EQ(box.chiamate.size(), 2u);
}

TEST(elenco, modello_per_la_tabella) {
    modello_elenco m;
    elenco_codici l = leggi_elenco(QStringLiteral("x.csv"), "codice;copie;varie\nab;2;v\n1#;;\n");
    // The check needs the list's rows, so it comes before the list is moved into the model; after
    // imposta neither l nor e may be read again.
    esame_elenco e = esamina_elenco(l, regole_di("39"));
    m.imposta(std::move(l), std::move(e));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), modello_elenco::colonne);
    EXPECT_EQ(m.data(m.index(0, modello_elenco::riga)).toInt(), 2);
    // The code as the check leaves it, in upper case, though the file has ab.
    EXPECT_EQ(m.data(m.index(0, modello_elenco::codice)).toString(), u"AB");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::varie)).toString(), u"v");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::copie)).toString(), u"2");
    // The empty cell shows as the one label it stands for, even on a refused row.
    EXPECT_EQ(m.data(m.index(1, modello_elenco::copie)).toString(), u"1");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::esito)).toString(), u"");
    // The user role tells whether the row is refused, false for the good row and true for the
    // other.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::UserRole).toBool());
    // Without the "riga 3" that primo_rifiuto would put in front: the table has a column for the
    // line.
    EXPECT_EQ(m.data(m.index(1, modello_elenco::esito)).toString(),
              u"codice: Carattere peso 035 non ammesso");
    EXPECT_TRUE(m.data(m.index(1, 0), Qt::UserRole).toBool());
    EXPECT_EQ(m.headerData(modello_elenco::esito, Qt::Horizontal).toString(), u"Rifiutata perché");
}

TEST(elenco, testo_non_utf8_e_nul_per_riga) {
    // A file is read as Windows-1252 only when no valid UTF-8 sequence of more than one byte
    // is in it; otherwise the first byte that is not UTF-8 is refused with its line and
    // column (characters from 1); a NUL byte, in either, with its line.
    const struct {
        const char* nota;
        // Some literals are split because a hex escape takes in every hex digit after it: "\xffB"
        // would be one escape. The NUL cases give a length, since a QByteArray made from a bare C
        // string ends at the first NUL.
        QByteArray file;
        const char16_t* errore;
    } casi[] = {
        {"a bad byte after an è",
         "codice\nCaff\xc3\xa8\nA\xff"
         "B\n",
         u"x.csv, riga 3, colonna 2: testo non in UTF-8"},
        {"a bad byte before the è", "codice\nA\xff\nCaff\xc3\xa8\n",
         u"x.csv, riga 2, colonna 2: testo non in UTF-8"},
        {"columns count characters",
         "codice\n\xc3\x80"
         "B\xe8\n",
         u"x.csv, riga 2, colonna 3: testo non in UTF-8"},
        {"an overlong form", "codice\n\xc3\xa8\xc0\xaf\n",
         u"x.csv, riga 2, colonna 2: testo non in UTF-8"},
        {"a surrogate", "codice\n\xc3\xa8\xed\xa0\x80\n",
         u"x.csv, riga 2, colonna 2: testo non in UTF-8"},
        {"a sequence cut by the end", "codice\n\xc3\xa8\xe2\x82",
         u"x.csv, riga 2, colonna 2: testo non in UTF-8"},
        {"a NUL in UTF-8", QByteArray("codice\nA\n\0B\n", 12),
         u"x.csv, riga 3: byte NUL, non è un file di testo"},
        {"a NUL in Windows-1252", QByteArray("codice\nCaff\xe8\nA\0\n", 17),
         u"x.csv, riga 3: byte NUL, non è un file di testo"},
    };
    for (const auto& k : casi) {
        const elenco_codici e = leggi_elenco(QStringLiteral("x.csv"), k.file);
        // With C3 80, B, E8 the bad byte is the fourth of its line but column 3, because À is one
        // character of two bytes.
        EXPECT_EQ(e.errore, QString::fromUtf16(k.errore)) << k.nota;
        // An error leaves nothing of the file, not even the good rows that come before the bad
        // byte.
        EXPECT_TRUE(e.righe.empty()) << k.nota;
        EXPECT_TRUE(e.avvisi.isEmpty()) << k.nota;
    }
    // Four-byte sequences and a BOM are text.
    const elenco_codici emoji =
        leggi_elenco(QStringLiteral("x.csv"), "\xef\xbb\xbf"
                                              "codice\nA\xf0\x9f\x98\x80\n");
    // The BOM must not become part of the first header name, or the codice column would not be
    // found.
    EXPECT_EQ(emoji.errore, u"");
    EXPECT_EQ(codici(emoji), QStringList{QString::fromUtf8("A\xf0\x9f\x98\x80")});
}

// Only the first unknown column is named; the others are counted in one more warning, so a broken
// header cannot flood the user. Twenty thousand commas after codice make 20,000 nameless columns:
// one named, 19,999 counted.
TEST(elenco, avvisi_di_un_tipo_contati) {
    const struct {
        QByteArray file;
        QStringList avvisi;
    } casi[] = {
        {"codice;a;b\nA\n",
         {QStringLiteral("x.csv, riga 1: colonna sconosciuta \"a\", ignorata"),
          QStringLiteral("x.csv, riga 1: e un'altra colonna sconosciuta")}},
        {"codice;a;b;c\nA\n",
         {QStringLiteral("x.csv, riga 1: colonna sconosciuta \"a\", ignorata"),
          QStringLiteral("x.csv, riga 1: e altre 2 colonne sconosciute")}},
        {"codice" + QByteArray(20000, ',') + "\nA\n",
         {QStringLiteral("x.csv, riga 1: colonna sconosciuta \"\", ignorata"),
          QStringLiteral("x.csv, riga 1: e altre 19.999 colonne sconosciute")}},
    };
    for (const auto& k : casi) {
        const elenco_codici e = leggi_elenco(QStringLiteral("x.csv"), k.file);
        EXPECT_EQ(e.errore, u"");
        EXPECT_EQ(e.avvisi, k.avvisi);
        // The row has a single cell under a much wider header and is still accepted.
        EXPECT_EQ(codici(e), QStringList{QStringLiteral("A")});
    }
}

TEST(elenco, file_letto_per_quello_che_tiene) {
    cartella_temporanea c;
    const QString file = c.file(QStringLiteral("l.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("codice\nA\n");
    f.close();
    // The file is 9 bytes long, and a limit of exactly 9 lets it through; 8 refuses it. The
    // message gives the limit in whole megabytes, so 8 bytes reads as 0 MB and 1048576 as 1 MB.
    EXPECT_EQ(leggi_byte(file, 9).dati, "codice\nA\n");
    EXPECT_EQ(leggi_byte(file, 8).errore, QStringLiteral("Impossibile leggere il file ") + file +
                                              QStringLiteral(": supera 0 MB"));
    // A device without an end: read a piece at a time up to the limit, then refused.
    const byte_letti zeri = leggi_byte(QStringLiteral("/dev/zero"), 1048576);
    EXPECT_EQ(zeri.errore, u"Impossibile leggere il file /dev/zero: supera 1 MB");
    // What was read before the limit is not handed back with the error.
    EXPECT_TRUE(zeri.dati.isEmpty());
    const elenco_codici assente = leggi_elenco(c.file(QStringLiteral("manca.csv")));
    // Set apart from errore, which holds the text for the user.
    EXPECT_TRUE(assente.illeggibile);
    EXPECT_TRUE(assente.errore.endsWith(u"manca.csv: il file non esiste"));
}

TEST(elenco, esame_durante_la_lettura_come_dopo) {
    // A job's list is checked as it is read, row by row: the same labels, refusals and
    // questions as reading it whole and checking it after.
    cartella_temporanea c;
    const QString file = c.file(QStringLiteral("l.csv"));
    const regole_codifica ean = regole_di("EAN13");
    // In order: a blank line and a wrong check digit, a code of 12 digits, a copies cell of zero,
    // and a quote left open.
    const QByteArray casi[] = {
        "codice;descrizione;copie\n4006381333931;Latte;2\n\n4006381333932;;1\n",
        "codice\n4006381333931\n400638133393\n",
        "codice;copie\n4006381333931;0\n",
        "codice,varie\nA,\"aperte\n",
    };
    for (const QByteArray& k : casi) {
        QFile f(file);
        // Opening for writing empties the file, so each case replaces the one before at the same
        // path. The close below matters too: it flushes the bytes before the file is read again by
        // name.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k);
        f.close();
        elenco_codici letto;
        const esame_elenco durante = esamina_file_elenco(file, ean, letto);
        const elenco_codici intero = leggi_elenco(file);
        const esame_elenco dopo = esamina_elenco(intero, ean);
        EXPECT_EQ(letto.errore, intero.errore) << k.toStdString();
        // The one-pass check does not keep the rows it reads; their labels are in durante.voci.
        EXPECT_TRUE(letto.righe.empty());
        // When the list cannot be read the two ways need to agree on the error alone.
        if (!intero.errore.isEmpty()) continue;
        EXPECT_EQ(durante.primo_rifiuto, dopo.primo_rifiuto) << k.toStdString();
        EXPECT_EQ(durante.etichette, dopo.etichette) << k.toStdString();
        EXPECT_EQ(durante.cifre_errate.size(), dopo.cifre_errate.size()) << k.toStdString();
        // Stops here on a mismatch, as the loop indexes both vectors by the size of one.
        ASSERT_EQ(durante.voci.size(), dopo.voci.size()) << k.toStdString();
        for (std::size_t i = 0; i < dopo.voci.size(); ++i) {
            EXPECT_EQ(durante.voci[i].codice(), dopo.voci[i].codice());
            EXPECT_EQ(durante.voci[i].des(), dopo.voci[i].des());
            EXPECT_EQ(durante.voci[i].copie, dopo.voci[i].copie);
            EXPECT_EQ(durante.voci[i].riga, dopo.voci[i].riga);
        }
    }
    elenco_codici assente;
    // A missing file gives an empty result, which looks like a list without rows; the caller has
    // to look at the list passed in to tell them apart.
    EXPECT_TRUE(
        esamina_file_elenco(c.file(QStringLiteral("manca.csv")), ean, assente).voci.empty());
    EXPECT_TRUE(assente.illeggibile);
}
