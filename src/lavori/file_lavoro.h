#pragma once

#include "job/impostazioni.h" // impostazioni_lavoro

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Job files: every setting of the window in a UTF-8 text a person can read and edit, an INI
// file of sections and "chiave = valore" lines, with a format version. Numbers are written
// with "." decimals and read with the command line's strict rules, whatever the locale.

// The format this program writes, and the newest it reads.
inline constexpr int versione_file_lavoro = 1;

struct lettura_lavoro {
    // The file refused: why, naming the file and the line or key; the settings are unchanged.
    QString errore;
    // Keys the program does not know, left out; the rest is used.
    QStringList avvisi;
    // The keys read, with their lines.
    struct chiave_letta {
        QString chiave;
        int riga;
    };
    std::vector<chiave_letta> lette;
    QString file; // the file's name as the messages give it

    bool letta(QStringView chiave) const;
    // "lavoro.ini, riga 7, altezza-etichetta", for a message about a key read; the file's
    // name alone for one that was not.
    QString dove(QStringView chiave) const;
};

// Reads a job file over imp: the keys it holds replace those settings, the others stay. On an
// error imp is as it was. The code is upper-cased as its type would have it typed; each value
// is checked for its form (a number, a length, a choice), not for the field's own rules,
// which the caller applies naming dove(chiave_del_campo(...)).
lettura_lavoro leggi_lavoro(const QString& file, impostazioni_lavoro& imp);
lettura_lavoro leggi_lavoro(const QString& file, const QByteArray& contenuto,
                            impostazioni_lavoro& imp);

// The job file of these settings.
QByteArray testo_lavoro(const impostazioni_lavoro& imp);

// The key of a label setting held as text ("altezza-etichetta"); empty for one the files do
// not keep.
QString chiave_del_campo(QString impostazioni_etichette::*campo);
