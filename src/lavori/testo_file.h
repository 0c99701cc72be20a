#pragma once

#include <QByteArray>
#include <QString>

// A text file read whole, for the job files and the lists of codes.

// Its bytes, or why they could not be read ("Impossibile leggere il file X: il file non
// esiste"); a file larger than massimo_byte is refused naming the limit.
struct byte_letti {
    QByteArray dati;
    QString errore;
};
byte_letti leggi_byte(const QString& file, qint64 massimo_byte);

// The text of UTF-8 bytes, with or without BOM; riga_errata is the first line (from 1) that is
// not UTF-8 or holds a NUL, 0 when every line is text.
struct testo_decodificato {
    QString testo;
    int riga_errata = 0;
};
testo_decodificato da_utf8(const QByteArray& dati);
// The text of Windows-1252 bytes, what spreadsheet programs export.
QString da_windows_1252(const QByteArray& dati);
