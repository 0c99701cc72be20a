#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

// A printer's correction: where it puts things against where they should go. Applied to the
// positions of what is drawn (where each label and mark starts), never to sizes, so bars keep
// their width.
struct correzione_stampante {
    double spostamento_x = 0; // mm, may be negative
    double spostamento_y = 0;
    double scala_x = 100; // percent
    double scala_y = 100;

    bool nulla() const {
        return spostamento_x == 0 && spostamento_y == 0 && scala_x == 100 && scala_y == 100;
    }
    friend bool operator==(const correzione_stampante& a, const correzione_stampante& b) {
        return a.spostamento_x == b.spostamento_x && a.spostamento_y == b.spostamento_y &&
               a.scala_x == b.scala_x && a.scala_y == b.scala_y;
    }
};

// The values a correction may take; a stored value outside them reads as none.
inline constexpr double spostamento_massimo = 50; // mm either way
inline constexpr double scala_minima = 50;        // percent
inline constexpr double scala_massima = 150;

// Each value of a correction described once: its member, its limits, the command-line option
// that gives it for one job, the dialog's caption and the name its refusal gives it. The
// command line, the dialog and the stored values' check are made from it.
struct voce_correzione {
    double correzione_stampante::*valore;
    bool segno; // may be negative
    double minimo, massimo;
    const char* opzione;
    const char* unita; // the option value's name
    const char* descrizione;
    const char* etichetta; // the dialog's caption, with its access key
    const char* cosa;      // its refusal, in its gender: "Scala in verticale non ammessa"
    const char* chiave;    // the key the stored correction keeps it under
};
extern const voce_correzione voci_correzione[4];

// Every value finite and within those limits.
bool correzione_ammessa(const correzione_stampante& c);

// The settings file is capped as a job file is: one larger is not read, and never written
// over, since what it holds is the user's. Empty when the file is within the cap (or missing);
// else the warning that says so.
inline constexpr qint64 byte_massimi_impostazioni = 1048576;
QString impostazioni_troppo_grandi(const QString& file);

// The names QSettings files this program's settings under.
inline constexpr const char* nome_organizzazione = "ktp0strv";
inline constexpr const char* nome_applicazione = "ktp0strv";

// A position measured from the page's top-left corner, in any unit of which unita_per_mm make
// a millimetre, moved and scaled: x * scala_x / 100 + spostamento_x.
QPointF applica_correzione(const correzione_stampante& c, QPointF posizione,
                           double unita_per_mm = 1);
double corretta_x(const correzione_stampante& c, double x, double unita_per_mm = 1);
double corretta_y(const correzione_stampante& c, double y, double unita_per_mm = 1);

// The corrections of every printer, by printer name, in an INI file.
class archivio_correzioni {
  public:
    // The user's configuration folder: $XDG_CONFIG_HOME/ktp0strv/ktp0strv.conf.
    static QString file_predefinito();

    explicit archivio_correzioni(QString file = file_predefinito());

    // The stored correction, or none when the file or the printer's entry is missing or cannot
    // be read; each value that is not a number in range reads as its default.
    correzione_stampante leggi(const QString& coda) const;
    // The same, with what could not be read said: "FILE, riga N: ..." for a line that is not
    // an INI line, "FILE, stampante P, KEY: ..." for a value that is not a number in range,
    // "FILE: file non leggibile". Empty when everything read (or there is no file).
    correzione_stampante leggi(const QString& coda, QStringList& avvisi) const;
    // False when the correction is not admitted or the file could not be written. A null correction
    // removes the entry.
    bool scrivi(const QString& coda, const correzione_stampante& c) const;

    const QString& file() const { return percorso; }

  private:
    QString percorso;
};
