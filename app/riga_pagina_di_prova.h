#pragma once

#include "riga_opzioni.h"

#include <QString>

namespace riga {

// --pagina-di-prova: the calibration page, drawn without correction, on the printer (the one
// named, or the default) or into the PDF of --pdf. Returns the exit status.
int esegui_pagina_di_prova(const destinazione& d, const QString& coda);

} // namespace riga
