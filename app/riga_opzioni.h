#pragma once

#include "correzione/correzione.h"
#include "job/voci_impostazioni.h"

#include <QCommandLineParser>
#include <QPageSize>
#include <QString>

#include <iterator>
#include <optional>

// The command line's options: the settings' come from the settings' table, the correction's
// from the correction's, the command line's own from its table here.

namespace riga {

// The correction values given on the command line, in the table's order.
struct correzione_data {
    std::optional<double> valori[std::size(voci_correzione)];
    // The base with the values given in place of its own.
    correzione_stampante su(correzione_stampante base) const {
        for (std::size_t i = 0; i < std::size(voci_correzione); ++i)
            if (valori[i]) base.*voci_correzione[i].valore = *valori[i];
        return base;
    }
};

// Where the labels go, and how.
struct destinazione {
    QString pdf, png; // a file, or empty
    QPageSize pagina{QPageSize::A4};
    bool pagina_data = false;               // --pagina, a template's or a job file's paper
    std::optional<QPageSize> carta_modello; // the template's paper, for the printer too
    QString supporto;                       // one of the queue's media (--supporto)
    correzione_data correzione;
    double dpi = 96;       // the PNG's resolution
    bool procedi = false;  // questions answered Yes
    bool verifica = false; // the labels read back first
    bool dpi_dato = false; // --dpi given
    bool stampa = false;   // the printer
    bool attendi = false;  // the print job followed to its end
    bool ha_destinazione() const { return stampa || !pdf.isEmpty() || !png.isEmpty(); }
    // The page the options give the printer: --pagina, a template's or a job file's paper;
    // else the printer's own.
    std::optional<QPageSize> pagina_della_stampa() const {
        if (pagina_data) return pagina;
        return std::nullopt;
    }
};

// Whether a setting's option takes a value (the others are switches).
bool con_valore(const voce_impostazione& v);

// Every option but --help and --version, with the window's defaults.
void dichiara_opzioni(QCommandLineParser& p);

// The options that set a field of the destination just as they are given; the others are
// read, and checked, by steps of their own.
void applica_opzioni_dirette(const QCommandLineParser& p, destinazione& d);

} // namespace riga
