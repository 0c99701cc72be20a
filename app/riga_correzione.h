#pragma once

#include "correzione/correzione.h"

#include <QCommandLineParser>
#include <QString>

// Each printer's stored correction, as the command line reads and keeps it.

namespace riga {

// The correction stored for the queue; what of it cannot be read is said on standard error,
// and reads as uncorrected.
correzione_stampante correzione_conservata(const archivio_correzioni& archivio,
                                           const QString& coda);

// --salva-correzione: the correction given, over the one stored, kept for the printer named or
// the default one; what was stored said on standard output. Returns the exit status.
int salva_correzione(const QCommandLineParser& p);

} // namespace riga
