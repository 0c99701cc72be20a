#pragma once

#include "render/oggetto_grafico.h"

#include "encoding/tipi_codifica.h"

// The bars as the renderer drew them before a bar was one box: one line a unit step, from the
// strip's left edge to its right edge, the end included. The reference the renderer's boxes
// are compared against, pixel for pixel.
void disegna_barre_di_prima(oggetto_grafico& o, const risultato_codifica& simbolo, double altezza,
                            double modulo);
