#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// Stock label sheets from glabels' template database (Debian's glabels-data), read at run time,
// and the user's own templates in the same format, mapped onto the sheet fields of the window.

// Where the database is read from. Tests point them at a fixture folder.
struct cartelle_modelli {
    QString sistema;    // the package's templates, with paper-sizes.xml
    QString utente;     // the user's own: *.template and *-templates.xml; may be missing
    QString traduzioni; // the Italian catalogue of the package (a gettext .mo file); may be missing
};

// /usr/share/libglabels-3.0/templates (or the folder $KTP0STRV_MODELLI names),
// $XDG_CONFIG_HOME/libglabels/templates (where glabels 3 saves the user's templates) and
// /usr/share/locale/it/LC_MESSAGES/glabels-3.0.mo.
cartelle_modelli cartelle_predefinite();

// A paper size of paper-sizes.xml, or "Other" with the template's own size.
struct carta_modello {
    QString id;   // "A4", "US-Letter", "Other"
    QString nome; // as the list shows it: "A4", "US Letter"; empty for "Other"
    double larghezza_mm = 0;
    double altezza_mm = 0;
    bool altro() const { return id == QLatin1String("Other"); }
};

// One entry of the list: a template, or an equivalent part with its original's geometry.
struct modello_etichette {
    QString marca, parte;
    QString equivalente_di; // the part this one is an equivalent of; empty for an original
    QString descrizione;    // in Italian where the catalogue has it, otherwise as written
    QString descrizione_originale;
    carta_modello carta;
    QString file;         // where it was read from
    bool proprio = false; // one of the user's own templates
    QString sostituito;   // the package's file whose template of this name the user's replaces

    // The sheet fields, lengths in mm rounded to 0.01.
    int colonne = 0;                 // et_o
    int righe = 0;                   // et_v
    double larghezza = 0;            // l_e
    double altezza = 0;              // a_e
    double margine_sinistro = 0;     // d_sinistra
    double margine_alto = 0;         // d_alto
    double distanza_orizzontale = 0; // d_e_o
    double distanza_verticale = 0;   // d_e_v

    QString motivo; // why the sheet fields cannot hold it; empty when usable

    bool utilizzabile() const { return motivo.isEmpty(); }
    QString nome() const { return marca + u' ' + parte; } // "Avery L7160"
};

// The texts the sheet fields take for a template, named as the window's fields.
struct campi_modello {
    QString et_v, et_o, a_e, l_e, d_alto, d_sinistra, d_e_v, d_e_o;
};

// A length in mm as a field holds it: the shortest form with at most two decimals and the
// locale's decimal separator, no group separator ("63,99", "38,1", "0").
QString testo_campo(double mm, const QLocale& locale = QLocale());
campi_modello testi_campi(const modello_etichette& m, const QLocale& locale = QLocale());

// "Avery L7160 — 63,99 × 38,10 mm, 3 × 7, A4"; an unusable one ends with its reason.
QString testo_elenco(const modello_etichette& m, const QLocale& locale = QLocale());

// A length of the database ("181.4", "63.5mm", "0.5in", "2cm", "1pc") in mm; nullopt when
// it cannot be read.
std::optional<double> lunghezza_mm(QStringView testo);

class archivio_modelli {
  public:
    // Reads the database; a missing package gives an archive with only the error.
    static archivio_modelli leggi(const cartelle_modelli& cartelle = cartelle_predefinite());

    // "archivio dei modelli non trovato ..." with the folder and the package; empty when read.
    const QString& errore() const { return errore_; }
    bool letto() const { return errore_.isEmpty(); }
    // Files or templates that could not be read, one a line with the file and the line, for
    // whoever wants to show them; avvisi_propri only those of the user's own files.
    const QStringList& avvisi() const { return avvisi_; }
    const QStringList& avvisi_propri() const { return avvisi_propri_; }

    // Every entry, usable or not, sorted by brand and part.
    const std::vector<modello_etichette>& modelli() const { return modelli_; }
    // The entries whose brand, part, "brand part" or description contains the filter (case
    // ignored); an empty filter gives all of them.
    std::vector<const modello_etichette*> filtra(QStringView filtro) const;
    // The entry named "Brand Part", case ignored; nullptr when there is none.
    const modello_etichette* trova(QStringView nome) const;

  private:
    QString errore_;
    QStringList avvisi_;
    QStringList avvisi_propri_;
    std::vector<modello_etichette> modelli_;
};
