#pragma once

#include "modelli/modelli.h"

#include <QString>

#include <optional>

// The listings: the template database and the printing system's queues, one a line on
// standard output; each returns the exit status.

namespace riga {

// The template database, with what could not be read of the user's own files on standard
// error (file, line and fault), once a run; nothing, with the reason said, when there is none.
std::optional<archivio_modelli> leggi_archivio();

// --modelli: the templates that match the filter.
int elenca_modelli(const QString& filtro);

// --stampanti: the queues, as riga_stampante describes them, each with its media below.
int elenca_stampanti();

} // namespace riga
