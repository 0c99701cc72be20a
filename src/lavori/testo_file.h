#pragma once

#include <QByteArray>
#include <QString>

// A text file read whole, for the job files and the lists of codes.

// Its bytes, or why they could not be read ("Impossibile leggere il file X: il file non
// esiste"); a file larger than massimo_byte is refused naming the limit. Only what the file
// holds is allocated, whatever the limit.
struct byte_letti {
    QByteArray dati;
    QString errore;
};
byte_letti leggi_byte(const QString& file, qint64 massimo_byte);

// The text of UTF-8 bytes, with or without BOM, and where it first is not: riga_errata is the
// line (from 1) of the first byte that is not UTF-8 or is a NUL, 0 when every line is text;
// colonna_errata that byte's column (characters from 1). multibyte tells whether the bytes
// hold any valid sequence of more than one byte, as no file of a single-byte code page does.
struct testo_decodificato {
    QString testo;
    int riga_errata = 0;
    int colonna_errata = 0;
    bool nul = false; // the first fault is a NUL byte
    int riga_nul = 0; // the line of the first NUL byte, 0 when none
    bool multibyte = false;
};
testo_decodificato da_utf8(const QByteArray& dati);
// The text of Windows-1252 bytes, what spreadsheet programs export.
QString da_windows_1252(const QByteArray& dati);

// Warnings of one kind said once: the first in full, then how many more there were, as one
// line ("e altre 19.999 chiavi sconosciute"), so a file of many faults makes few lines.
class avvisi_di_un_tipo {
  public:
    // una: the words for one more ("un'altra chiave sconosciuta"); altre: for more ("chiavi
    // sconosciute").
    avvisi_di_un_tipo(QString una, QString altre)
        : una_(std::move(una)), altre_(std::move(altre)) {}
    // Whether this one is to be said in full (the first); each call counts one.
    bool primo() { return quanti++ == 0; }
    // The closing line after prefisso ("lavoro.ini: "), or empty when there was at most one.
    QString resto(const QString& prefisso) const;

  private:
    QString una_, altre_;
    qint64 quanti = 0;
};
