#pragma once

#include "encoding/catalogo.h"
#include "encoding/controlli_codice.h" // come_digitato
#include "job/impostazioni.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// A list of codes for one job: a CSV or tab-separated file (RFC 4180 quoting) whose header
// names its columns, or a file of one column where each whole line is a code; or a sheet of a
// spreadsheet (.xlsx, .ods), its row 1 the header, its cells as the spreadsheet shows them.

enum class colonna_elenco { codice, descrizione, varie, libero1, libero2, libero3, copie };
inline constexpr std::size_t colonne_elenco = 7;
// The columns' names as a header gives them (without regard to case), in this order.
extern const std::array<QString, colonne_elenco> nomi_colonne_elenco;

inline constexpr qsizetype righe_massime_elenco = 100000;
inline constexpr qint64 etichette_massime_elenco = 1000000;

// One row of the file, its cells as they stand; a column the header does not name is empty.
struct riga_elenco {
    qsizetype riga = 0; // the line it starts on, the header being line 1
    std::array<QString, colonne_elenco> celle;
    const QString& cella(colonna_elenco c) const { return celle[std::size_t(c)]; }
    // A spreadsheet's cell that cannot be shown as text ("colonna B: #N/D") refuses the row
    // until that column's cell is corrected.
    QString illeggibile;
    int colonna_illeggibile = -1; // a colonna_elenco
};

struct elenco_codici {
    std::vector<riga_elenco> righe;
    std::array<bool, colonne_elenco> colonne{}; // which columns the header names
    QString errore;                             // the file refused as a whole; no rows then
    QStringList avvisi;                         // columns left out
    bool illeggibile = false; // the source itself not taken: a file not read, a malformed series
    bool serie = false;       // made by the program: a refusal names the code, not a line
    QStringList fogli;        // a spreadsheet's sheets, in file order
    QString foglio;           // the sheet read
};

// Reads a list file; its name goes in the messages. foglio: a spreadsheet's sheet by name
// (empty: the first), refused for a text file.
elenco_codici leggi_elenco(const QString& file);
elenco_codici leggi_elenco_del_foglio(const QString& file, const QString& foglio);
elenco_codici leggi_elenco(const QString& nome, const QByteArray& contenuto,
                           const QString& foglio = {});

// A wrong check digit of a row.
struct cifra_errata {
    qsizetype riga;
    QString codice;
    int attesa;
};

// The rows checked for a coding type as the code field and the job check a typed code.
struct esame_elenco {
    std::vector<voce_elenco> voci; // the job's labels, one a row, codes as typing leaves them
    std::vector<QString> rifiuti;  // a row's first refusal ("codice: Codice non di 13 cifre")
    QString primo_rifiuto;         // "riga 14, codice: ...", or the labels' limit; or empty
    QStringList rifiuti_detti;     // the first refused rows, each as primo_rifiuto says it
    bool serie = false;            // the rows are a series' codes
    std::vector<cifra_errata> cifre_errate;
    qint64 etichette = 0;
};
// The encoder library's types are encoded with the job's choices (QR level, Data Matrix size).
// A row whose copie cell is empty (or a file without that column) takes copie, the job's own
// count (--copie, the copies field), checked as the cell would be; empty: one label.
esame_elenco esamina_elenco(const elenco_codici& elenco, const regole_codifica& regole,
                            const opzioni_simbolo& opzioni = {}, const QString& copie = {});
// The rows a list's check refused, and the list of the rows it accepted alone (as if the others
// were not there), for a job that leaves the refused ones out.
std::size_t righe_rifiutate(const esame_elenco& esame);
// Every refused row in one message, a line each (the first ten, then how many more), or the
// list's own refusal; empty when there is none.
QString testo_dei_rifiuti(const esame_elenco& esame);
esame_elenco solo_righe_valide(const esame_elenco& esame);
// A source of rows: it hands each to ogni as it makes it, and gives back what it says of
// itself (columns, warnings, or why it was refused), without rows.
using fonte_righe = std::function<elenco_codici(const std::function<void(riga_elenco&&)>& ogni)>;
// The rows checked as the source makes them, none kept beside its label: what a job of a long
// list or series needs. letto gets what the source says of itself; after a refusal the
// examination is empty. serie: a refusal names the code, not the line.
esame_elenco esamina_righe(const fonte_righe& fonte, bool serie, const regole_codifica& regole,
                           elenco_codici& letto, const opzioni_simbolo& opzioni = {},
                           const QString& copie = {});
// The rows of a list file, checked as they are read.
esame_elenco esamina_file_elenco(const QString& file, const regole_codifica& regole,
                                 elenco_codici& letto, const opzioni_simbolo& opzioni = {},
                                 const QString& copie = {}, const QString& foglio = {});

// The one question for every wrong check digit of a list (the first ten rows, then how many
// more); true to go on, and true without asking when there is none.
QString domanda_cifre_errate(const std::vector<cifra_errata>& cifre);
bool cifre_di_controllo_accettate(const esame_elenco& esame);
