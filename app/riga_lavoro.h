#pragma once

#include "job/impostazioni.h"
#include "platform/stampante_programma.h"
#include "riga_opzioni.h"
#include "sessione/sessione.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

// The label job of the command line, to a PDF, a PNG or the printer.

namespace riga {

// The printer chosen by name; none: the system's default.
void prepara_stampante(stampante_programma& stampante, const QString& nome);

// The queue a print job goes to: none when the system has no default and none was named, with
// the message and the exit status; the program never picks one.
std::optional<int> senza_predefinita(const destinazione& d, const QString& nome);

// The settings of the command line as a request: the same checks as the window in the same
// order, then the job to its destination; with a list or a series, its rows checked first.
// Returns the exit status.
int esegui_lavoro(impostazioni_lavoro& imp, const destinazione& d, const fonte_elenco& fonte,
                  const QCommandLineParser& p);

} // namespace riga
