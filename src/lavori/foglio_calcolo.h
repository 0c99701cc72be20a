#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A spreadsheet (.xlsx or .ods, known by its content) read as a list of codes: one sheet's
// rows, each cell as the spreadsheet shows it. The parts of the file are unpacked with a bound,
// their XML read by liborcus's parser.

struct cella_foglio {
    int colonna = 0; // from 0 (A)
    QString testo;
    enum class stato : unsigned char {
        letta,
        errore,          // an error value (testo: "#N/D")
        senza_risultato, // a formula the file holds no result of
    };
    stato come = stato::letta;
    QString formato_ignoto; // a number whose format was shown as General: that format
};

// Who takes the rows of the sheet read: row 1 (the header) with all its cells, then the others
// with only the columns it asked for, in the sheet's order.
class righe_del_foglio {
  public:
    virtual ~righe_del_foglio() = default;
    // Row 1 (no cells when the sheet has none): the columns wanted from the others, from 0;
    // none stops the reading.
    virtual std::vector<int> intestazione(std::vector<cella_foglio>&& celle) = 0;
    // A later row that has a cell, numbered as the spreadsheet numbers it; false stops.
    virtual bool riga(qint64 numero, std::vector<cella_foglio>&& celle) = 0;
};

struct lettura_foglio {
    QString errore;    // the file refused ("file danneggiato (xl/workbook.xml)"), without its name
    QStringList fogli; // its sheets, in file order
    QString foglio;    // the one read
};

// Bytes of a spreadsheet as this reader takes them (a zip archive, or the compound file of an
// .xls or of an encrypted document, to refuse by name); anything else is text.
inline bool contenuto_di_foglio(const QByteArray& dati) {
    return dati.startsWith("PK\x03\x04") || dati.startsWith("PK\x05\x06") ||
           dati.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// The sheet called foglio (empty: the first in file order) of a .xlsx or .ods file, its rows
// handed to righe in order; what its parts unpack to is bounded by byte_massimi.
lettura_foglio leggi_foglio(const QByteArray& dati, const QString& foglio, qint64 byte_massimi,
                            righe_del_foglio& righe);
