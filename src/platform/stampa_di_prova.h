#pragma once

#include "stampante_programma.h"

#include <QPageSize>
#include <QString>

#include <optional>

// Prints the calibration page on the program's printer, on its paper, without correction:
// empty when the printer took it, else the printer's name or the printing system's reason.
// The correction dialog's button and the command line's --pagina-di-prova both print it.
QString stampa_pagina_di_prova(stampante_programma& stampante,
                               const std::optional<QPageSize>& pagina = {},
                               const QString& supporto = {});
