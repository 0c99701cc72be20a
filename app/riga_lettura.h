#pragma once

#include "job/impostazioni.h"
#include "riga_opzioni.h"
#include "sessione/sessione.h"

#include <QCommandLineParser>

#include <optional>

// The options given, read into the settings and the destination: each step returns the exit
// status when what it reads is malformed or cannot be had, nothing when it is read.

namespace riga {

// The settings the options give, over the defaults or a job file's.
std::optional<int> leggi_impostazioni(const QCommandLineParser& p, impostazioni_lavoro& imp);

// The correction values given, into d.
std::optional<int> leggi_correzioni(const QCommandLineParser& p, destinazione& d);

// --modello: the template's sheet into the settings and its paper into the destination.
std::optional<int> leggi_modello(const QCommandLineParser& p, impostazioni_lavoro& imp,
                                 destinazione& d);

// d comes with the paper of the job file, or the default; the options given replace it.
std::optional<int> leggi_destinazione(const QCommandLineParser& p, destinazione& d,
                                      impostazioni_lavoro& imp);

// The sheet the options give: all of it from a template or a job file, else the sheet's
// options given one by one (on a label printer, the rest is its stock's).
foglio_dato foglio_delle_opzioni(const QCommandLineParser& p);

// The codes of --elenco or --serie, if any; a list's rows without a count of their own take
// --copie, as a series' codes do.
fonte_elenco fonte_delle_opzioni(const QCommandLineParser& p, const impostazioni_lavoro& imp);

} // namespace riga
