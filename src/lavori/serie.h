#pragma once

#include "elenco.h"

#include <functional>

// Codes in series, made by the program: a schema holds one range {A-B} of whole numbers, each
// written zero-padded to the wider of A and B as typed ("ABC{0001-0500}": ABC0001 ... ABC0500),
// counting down when A > B. A final "?" is the check digit computed for each code, for the
// types whose code ends in one typed by the user; "{{", "}}" and "??" are the characters
// themselves. The codes come as the rows of a list of one column, one label each unless copie
// says otherwise, so a series takes the list's path: its checks, its limits, its job.
elenco_codici genera_serie(const QString& schema, const regole_codifica& regole,
                           const QString& copie = {});
// The same, each code handed to ogni as it is made instead of kept.
elenco_codici genera_serie(const QString& schema, const regole_codifica& regole,
                           const QString& copie, const std::function<void(riga_elenco&&)>& ogni);
