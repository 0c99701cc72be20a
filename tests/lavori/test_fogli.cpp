// Spreadsheets as lists: files of independent writers (openpyxl, odfpy, Gnumeric's ssconvert,
// made by fogli_di_prova.py at build time into KTP_FOGLI) read as the same rows as the CSV of
// what they show, with the same checks; the formats a cell is shown by; damaged, oversized and
// encrypted files refused.
#include "elenco_di_prova.h"
#include "lavori/elenco.h"
#include "lavori/formato_celle.h"
#include "support/pdf.h"
#include "ui/modello_elenco.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString foglio(const char* nome) {
    return QStringLiteral(KTP_FOGLI "/") + QString::fromLatin1(nome);
}

// A list's messages with the file's name taken out, to compare a spreadsheet's with its CSV's.
QStringList senza_nome(QStringList avvisi, const QString& file) {
    for (QString& a : avvisi)
        a.replace(file, QStringLiteral("FILE"));
    return avvisi;
}

struct riga_attesa {
    qsizetype riga;
    std::array<QString, colonne_elenco> celle;
};

std::vector<riga_attesa> righe_di(const elenco_codici& e) {
    std::vector<riga_attesa> r;
    for (const riga_elenco& x : e.righe)
        r.push_back({x.riga, x.celle});
    return r;
}

bool operator==(const riga_attesa& a, const riga_attesa& b) {
    return a.riga == b.riga && a.celle == b.celle;
}

void PrintTo(const riga_attesa& r, std::ostream* o) {
    *o << "riga " << r.riga << ":";
    for (const QString& c : r.celle)
        *o << " [" << c.toStdString() << "]";
}

// The labels a list gives: code, texts and copies of each, and what the check said.
std::vector<QStringList> etichette(const esame_elenco& e) {
    std::vector<QStringList> v;
    for (const voce_elenco& x : e.voci)
        v.push_back({x.codice(), x.des(), x.varie(), x.cl1(), QString::number(x.copie)});
    return v;
}

} // namespace

TEST(fogli, ogni_scrittore_da_le_righe_del_csv) {
    const elenco_codici csv = leggi_elenco(foglio("codici.csv"));
    ASSERT_TRUE(csv.errore.isEmpty()) << csv.errore.toStdString();
    ASSERT_EQ(csv.righe.size(), 5u);
    const esame_elenco dal_csv = esamina_elenco(csv, regole_di("128B"));
    ASSERT_TRUE(dal_csv.primo_rifiuto.isEmpty()) << dal_csv.primo_rifiuto.toStdString();
    // openpyxl's and odfpy's own files, and Gnumeric's conversions of both: row 5 empty,
    // row 7 and column B hidden, column D unknown.
    for (const char* nome : {"codici.xlsx", "codici.ods", "gnumeric-codici.xlsx",
                             "gnumeric-codici.ods", "gnumeric-da-ods-codici.xlsx"}) {
        SCOPED_TRACE(nome);
        const elenco_codici e = leggi_elenco(foglio(nome));
        ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
        EXPECT_EQ(righe_di(e), righe_di(csv));
        EXPECT_EQ(senza_nome(e.avvisi, QString::fromLatin1(nome)),
                  senza_nome(csv.avvisi, QStringLiteral("codici.csv")));
        EXPECT_EQ(e.fogli, (QStringList{QStringLiteral("Codici"), QStringLiteral("Altro")}));
        EXPECT_EQ(e.foglio, QStringLiteral("Codici"));
        const esame_elenco esame = esamina_elenco(e, regole_di("128B"));
        EXPECT_EQ(esame.primo_rifiuto, dal_csv.primo_rifiuto);
        EXPECT_EQ(etichette(esame), etichette(dal_csv));
    }
}

TEST(fogli, un_altro_foglio_per_nome) {
    const elenco_codici csv = leggi_elenco(foglio("altro.csv"));
    for (const char* nome : {"codici.xlsx", "codici.ods", "gnumeric-codici.xlsx"}) {
        SCOPED_TRACE(nome);
        const elenco_codici e = leggi_elenco_del_foglio(foglio(nome), QStringLiteral("Altro"));
        ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
        EXPECT_EQ(righe_di(e), righe_di(csv));
        EXPECT_EQ(e.foglio, QStringLiteral("Altro"));
        const elenco_codici manca = leggi_elenco_del_foglio(foglio(nome), QStringLiteral("Prezzi"));
        EXPECT_EQ(manca.errore, QString::fromLatin1(nome) +
                                    QStringLiteral(": non ha il foglio \"Prezzi\": i suoi fogli "
                                                   "sono Codici, Altro"));
        EXPECT_TRUE(manca.righe.empty());
    }
    EXPECT_EQ(leggi_elenco_del_foglio(foglio("codici.csv"), QStringLiteral("Altro")).errore,
              QStringLiteral("codici.csv: è un file di testo, senza fogli: non ha il foglio "
                             "\"Altro\""));
}

TEST(fogli, formule_errori_e_formati_non_previsti) {
    const struct {
        const char* file;
        QString codice_riga_2; // the formula's result, or empty when the file holds none
    } casi[] = {
        // openpyxl writes formulas without their results; Gnumeric computes them.
        {"formule.xlsx", {}},
        {"gnumeric-formule.xlsx", QStringLiteral("XY")},
        {"gnumeric-formule.ods", QStringLiteral("XY")},
        {"formule.ods", QStringLiteral("XY")},
        {"gnumeric-da-ods-formule.xlsx", QStringLiteral("XY")},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.file);
        const QString nome = QString::fromLatin1(k.file);
        const elenco_codici e = leggi_elenco(foglio(k.file));
        ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
        ASSERT_EQ(e.righe.size(), 2u);
        // "#,##0.00" is not one of the formats read: General, said once for the column.
        EXPECT_EQ(
            e.avvisi.filter(QStringLiteral("formato")),
            QStringList{nome + QStringLiteral(", colonna C (libero1): formato dei numeri \"") +
                        (nome.endsWith(u".ods") ? QStringLiteral("con separatore delle migliaia")
                                                : QStringLiteral("#,##0.00")) +
                        QStringLiteral("\" non previsto, letti come Generale")});
        EXPECT_EQ(e.righe[0].cella(colonna_elenco::libero1), QStringLiteral("1234,5"));
        const esame_elenco esame = esamina_elenco(e, regole_di("128B"));
        ASSERT_EQ(esame.rifiuti.size(), 2u);
        if (k.codice_riga_2.isEmpty()) {
            EXPECT_EQ(esame.rifiuti[0],
                      QStringLiteral("colonna A: formula senza risultato salvato nel file"));
            EXPECT_EQ(
                esame.primo_rifiuto,
                QStringLiteral("riga 2, colonna A: formula senza risultato salvato nel file"));
        } else {
            EXPECT_EQ(esame.voci[0].codice(), k.codice_riga_2);
            EXPECT_EQ(esame.rifiuti[0], QString());
            EXPECT_EQ(esame.primo_rifiuto, QStringLiteral("riga 3, colonna B: #N/D"));
        }
        // The error value refuses its row, named as the spreadsheet names the cell.
        EXPECT_EQ(esame.rifiuti[1], QStringLiteral("colonna B: #N/D"));
    }
}

TEST(fogli, la_cella_corretta_nella_tabella_toglie_il_rifiuto) {
    modello_elenco m;
    const elenco_codici e = leggi_elenco(foglio("gnumeric-formule.xlsx"));
    m.imposta(e, esamina_elenco(e, regole_di("128B")));
    ASSERT_EQ(m.elenco().righe[1].illeggibile, QStringLiteral("colonna B: #N/D"));
    // Another column's cell leaves it; the refused cell's own clears it.
    m.setData(m.index(1, modello_elenco::codice), QStringLiteral("B3"));
    EXPECT_EQ(m.elenco().righe[1].illeggibile, QStringLiteral("colonna B: #N/D"));
    m.setData(m.index(1, modello_elenco::descrizione), QStringLiteral("corretta"));
    EXPECT_TRUE(m.elenco().righe[1].illeggibile.isEmpty());
    EXPECT_TRUE(esamina_elenco(m.elenco(), regole_di("128B")).primo_rifiuto.isEmpty());
}

TEST(fogli, file_rifiutati_ognuno_col_suo_messaggio) {
    const QString danneggiato = QStringLiteral("file danneggiato");
    const QString oltre =
        QStringLiteral("le parti del file, estratte, superano il limite di 256 MB");
    const struct {
        const char* file;
        QString messaggio; // what the refusal begins with, after the file's name
    } casi[] = {
        {"codici.xls", QStringLiteral("è un foglio di Excel 97-2003 (.xls), che il programma non "
                                      "legge: salvalo come .xlsx o .ods")},
        {"cifrato.xlsx", QStringLiteral("è protetto da una password")},
        {"cifrato.ods", QStringLiteral("è protetto da una password")},
        // The sheet's compressed bytes changed; the file cut in half.
        {"guasto.xlsx", danneggiato},
        {"troncato.xlsx", danneggiato},
        // Refused on what its part declares, before unpacking; and while unpacking a part that
        // declares 4 kB and gives 300 MB.
        {"dichiarato_grande.xlsx", oltre},
        {"mentito.xlsx", oltre},
        {"troppe.xlsx", QStringLiteral("l'elenco supera il limite di 100.000 righe")},
        {"troppe.ods", QStringLiteral("l'elenco supera il limite di 100.000 righe")},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.file);
        elenco_codici letto;
        const esame_elenco esame = esamina_file_elenco(foglio(k.file), regole_di("128B"), letto);
        EXPECT_TRUE(letto.errore.startsWith(QString::fromLatin1(k.file) + QStringLiteral(": ") +
                                            k.messaggio))
            << letto.errore.toStdString();
        EXPECT_FALSE(letto.illeggibile);
        EXPECT_TRUE(esame.voci.empty());
    }
}

TEST(fogli, il_contenuto_sceglie_il_lettore_non_il_nome) {
    cartella_temporanea c;
    const QString xlsx_come_csv = c.file(QStringLiteral("elenco.csv"));
    const QString csv_come_xlsx = c.file(QStringLiteral("elenco.xlsx"));
    metti_file(xlsx_come_csv, contenuto_file(foglio("gnumeric-codici.xlsx")));
    metti_file(csv_come_xlsx, contenuto_file(foglio("codici.csv")));
    const elenco_codici csv = leggi_elenco(foglio("codici.csv"));
    EXPECT_EQ(righe_di(leggi_elenco(xlsx_come_csv)), righe_di(csv));
    EXPECT_EQ(leggi_elenco(xlsx_come_csv).foglio, QStringLiteral("Codici"));
    EXPECT_EQ(righe_di(leggi_elenco(csv_come_xlsx)), righe_di(csv));
    EXPECT_TRUE(leggi_elenco(csv_come_xlsx).fogli.isEmpty());
}

TEST(fogli, numeri_come_li_mostra_il_foglio) {
    const struct {
        double valore;
        const char16_t* codice;
        const char* atteso;
        const char* nota;
    } casi[] = {
        {12345678905, u"0000000000000", "0012345678905", "EAN-13 with its leading zeros"},
        {8001234567890, u"General", "8001234567890", "an integer: no exponent, no comma"},
        {1e20, u"General", "100000000000000000000", "a large integer in full"},
        {0.1, u"General", "0,1", "15 significant digits, Italian comma"},
        {1234567.891, u"", "1234567,891", "no code is General"},
        {-42, u"General", "-42", "negative"},
        {3.25, u"0.00", "3,25", "fixed decimals"},
        {2.675, u"0.00", "2,68", "halves away from zero on the decimal digits"},
        {-0.004, u"0.00", "0,00", "no minus on a zero"},
        {7, u"0.000", "7,000", "zeros after the comma"},
        {0.5, u"#.00", ",50", "no digit before the comma when the code has none"},
        {9.99, u"0.0", "10,0", "rounding carries"},
        {42, u"0", "42", "0 is whole numbers"},
        {41.6, u"000", "042", "rounded, then padded"},
        {42, u"@", "42", "a number in a text cell: General"},
        {45352, u"dd/mm/yyyy", "01/03/2024", "a date"},
        {45352, u"[$-410]d mmmm yyyy", "1 marzo 2024", "a locale tag, the month's name"},
        {45352, u"ddd d mmm yy", "ven 1 mar 24", "abbreviated weekday and month"},
        {45352.5729166667, u"dd/mm/yyyy hh:mm", "01/03/2024 13:45", "mm after hh: minutes"},
        {0.0104166667, u"mm:ss", "15:00", "mm before ss: minutes"},
        {60, u"dd/mm/yyyy", "28/02/1900", "the 1900 calendar's day that never was"},
        {1, u"d/m/yyyy", "1/1/1900", "serial 1"},
        {1234.5, u"#,##0.00", "1234,5", "thousands: not read, General"},
        {0.25, u"0%", "0,25", "percent: not read, General"},
        {12, u"0\" pz\"", "12", "a text in the code: not read, General"},
        {12, u"hh:mm AM/PM", "12", "AM/PM: not read, General"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nota);
        const formato_numero f = formato_da_codice(QStringView(k.codice));
        EXPECT_EQ(testo_del_numero(k.valore, f), QString::fromUtf8(k.atteso));
    }
    EXPECT_EQ(formato_da_codice(u"#,##0.00").t, formato_numero::tipo::altro);
    EXPECT_EQ(formato_da_codice(u"0.00;[Red]-0.00").t, formato_numero::tipo::altro);
    EXPECT_EQ(formato_incorporato(14).t, formato_numero::tipo::data);
    EXPECT_EQ(testo_del_numero(45352, formato_incorporato(14)), QStringLiteral("01/03/2024"));
    EXPECT_EQ(testo_del_numero(0, formato_da_codice(u"dd/mm/yyyy"), true),
              QStringLiteral("01/01/1904"));
}
