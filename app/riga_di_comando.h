#pragma once

#include <QStringList>

// ktp0strv with arguments: one label job with no window, to a PDF, a PNG or the printer.
// Returns the exit status: 0 done, 1 a check or the job refused (its message on standard
// error), 2 a malformed command line.
int esegui_riga_di_comando(const QStringList& argomenti);
