#pragma once

#include "oggetto_grafico.h"

#include "encoding/tipi_codifica.h"

#include <QString>
#include <QStringView>

// Bits of the options of disegna_barre.
inline constexpr int db_stampa_codice = 1; // print the human-readable code
inline constexpr int db_sotto = 2;         // below the bars; when clear, within them at the bottom
inline constexpr int db_sui_punti = 4;     // each bar exactly its modules, no end pixel added

// Draws one symbol on o from its current position (the top-left corner of the first bar): the
// bars of the encoder's strips, altezza high, modulo wide per module, both in the target's
// current unit, each bar one filled box on the device pixels of a line a unit step from its
// left edge to its right edge, the end included; and, with db_stampa_codice, the code text in the
// layout of its type (none for a type that is not known). A two-dimensional symbol (one with a
// matrix) is its modules, modulo square each, with the code text below it (past its quiet zone)
// whatever the options say; altezza does not apply to it. A centred text (GS1) may hold line
// breaks: one line each.
void disegna_barre(oggetto_grafico& o, const risultato_codifica& simbolo, QStringView codice,
                   const riga_tipo_codifica* tipo, double altezza, double modulo, int opzioni);
