#pragma once

#include "platform/stampante_programma.h"

#include <QString>

// A print job after CUPS took it: its name as lp gives it, and --attendi-stampa.

namespace riga {

// The job as lp names it: its queue and number, "UFFICIO-21".
QString nome_richiesta(const stampante_programma::lavoro_consegnato& lavoro);

// "1 pagina", "3 pagine".
QString pagine_di(int pagine);

// Follows the job CUPS took until it ends, for at most ten minutes (about 30 seconds when the
// print system stops answering): 0 printed, 1 otherwise with why on standard error.
int attendi_stampa(const stampante_programma::lavoro_consegnato& lavoro);

} // namespace riga
