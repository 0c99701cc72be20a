// Lists of codes: how a file is split into rows and columns, and how the rows are checked.
#include "lavori/elenco.h"
#include "lavori/modello_elenco.h"
#include "support/finti.h"

#include <gtest/gtest.h>

// Readable QStrings in the failures.
inline void PrintTo(const QString& s, std::ostream* o) {
    *o << '"' << s.toStdString() << '"';
}

namespace {

regole_codifica regole_di(const char* tipo) {
    for (const QString& v : voci_tipo_codifica)
        if (v.endsWith(QStringLiteral("[") + QString::fromLatin1(tipo) + u']'))
            return ricava_tipo_codifica(v);
    ADD_FAILURE() << tipo;
    return {};
}

QStringList codici(const elenco_codici& e) {
    QStringList c;
    for (const riga_elenco& r : e.righe)
        c << r.cella(colonna_elenco::codice);
    return c;
}

} // namespace

TEST(elenco, separatori_virgolette_e_righe) {
    const struct {
        const char* nota;
        QByteArray file;
        QStringList codici;
        std::vector<qsizetype> righe; // the line each row starts on
    } casi[] = {
        {"comma", "codice,varie\nA,1\nB,2\n", {"A", "B"}, {2, 3}},
        {"semicolon, CR LF, case", "CODICE;Varie\r\nA;1\r\nB;2\r\n", {"A", "B"}, {2, 3}},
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

TEST(elenco, avvisi) {
    const elenco_codici sconosciuta =
        leggi_elenco(QStringLiteral("/tmp/x.csv"), "codice;prezzo\nA;1\n");
    EXPECT_EQ(sconosciuta.avvisi, QStringList{QStringLiteral(
                                      "x.csv, riga 1: colonna sconosciuta \"prezzo\", ignorata")});
    const elenco_codici vecchio = leggi_elenco(QStringLiteral("x.csv"), "codice\nA\xe8\x9c\n");
    EXPECT_EQ(vecchio.avvisi, QStringList{QStringLiteral(
                                  "x.csv: il file non è in UTF-8, letto come Windows-1252")});
    EXPECT_EQ(codici(vecchio), QStringList{QStringLiteral("Aèœ")});
}

TEST(elenco, righe_esaminate) {
    con_locale locale{locale_virgola()};
    const struct {
        const char* tipo;
        QByteArray file;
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

TEST(elenco, maiuscole_testi_e_copie) {
    const elenco_codici l = leggi_elenco(
        QStringLiteral("x.csv"), "codice;descrizione;copie;libero3\nab1;Latte;2;\ncd;;;z\n");
    const esame_elenco e39 = esamina_elenco(l, regole_di("39"));
    ASSERT_EQ(e39.voci.size(), 2u);
    EXPECT_EQ(e39.voci[0].codice, u"AB1");
    EXPECT_EQ(e39.voci[0].des, u"Latte");
    EXPECT_EQ(e39.voci[0].copie, 2);
    EXPECT_EQ(e39.voci[1].codice, u"CD");
    EXPECT_EQ(e39.voci[1].des, u""); // the job's own
    EXPECT_EQ(e39.voci[1].cl3, u"z");
    EXPECT_EQ(e39.voci[1].copie, 1);
    EXPECT_EQ(e39.voci[1].riga, 3);
    EXPECT_EQ(e39.etichette, 3);
    EXPECT_EQ(esamina_elenco(l, regole_di("128B")).voci[0].codice, u"ab1"); // 128B keeps case
}

TEST(elenco, una_domanda_per_le_cifre_di_controllo) {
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
    EXPECT_TRUE(cifre_di_controllo_accettate(nessuna));
    EXPECT_EQ(box.chiamate.size(), 2u);
}

TEST(elenco, modello_per_la_tabella) {
    modello_elenco m;
    elenco_codici l = leggi_elenco(QStringLiteral("x.csv"), "codice;copie;varie\nab;2;v\n1#;;\n");
    esame_elenco e = esamina_elenco(l, regole_di("39"));
    m.imposta(std::move(l), std::move(e));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), modello_elenco::colonne);
    EXPECT_EQ(m.data(m.index(0, modello_elenco::riga)).toInt(), 2);
    EXPECT_EQ(m.data(m.index(0, modello_elenco::codice)).toString(), u"AB");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::varie)).toString(), u"v");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::copie)).toString(), u"2");
    EXPECT_EQ(m.data(m.index(1, modello_elenco::copie)).toString(), u"1");
    EXPECT_EQ(m.data(m.index(0, modello_elenco::esito)).toString(), u"");
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::UserRole).toBool());
    EXPECT_EQ(m.data(m.index(1, modello_elenco::esito)).toString(),
              u"codice: Carattere peso 035 non ammesso");
    EXPECT_TRUE(m.data(m.index(1, 0), Qt::UserRole).toBool());
    EXPECT_EQ(m.headerData(modello_elenco::esito, Qt::Horizontal).toString(), u"Rifiutata perché");
}
