#pragma once

#include "encoding/tipi_codifica.h"

#include <QString>

// What a printed module, modulo_mm wide in punti dots, lacks for scanners: a single dot (or
// less), on which narrow bars and spaces do not print alike, and a width below the type's
// minimum (moduli_minimi): "barre e spazi stretti di un solo punto, sotto il minimo di 0,19 mm
// per 39"; empty when it lacks nothing. The dot snap's message and the preflight say it alike.
QString modulo_insufficiente(double modulo_mm, double punti, const riga_tipo_codifica& tipo);
