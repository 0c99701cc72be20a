#pragma once

#include "job/impostazioni.h"
#include "riga_opzioni.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

// Job files on the command line: --lavoro read, --salva-lavoro written. Each returns the exit
// status when it is refused, nothing when done.

namespace riga {

// --lavoro: the file read over the defaults, its paper into d; exit 2 when it is refused, a
// warning for each key left out.
std::optional<int> apri_lavoro(const QString& file, impostazioni_lavoro& lavoro, destinazione& d);

// --salva-lavoro: the settings of this command line, checked as the job would check them (a
// code only when there is one, none with a list), written whole or not at all. solo: the run
// only saves.
std::optional<int> salva_lavoro(const QCommandLineParser& p, const impostazioni_lavoro& imp,
                                const destinazione& d, bool solo);

} // namespace riga
