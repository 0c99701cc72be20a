#pragma once

#include <QString>
#include <QStringView>

// Bits of the options of disegna_barre.
inline constexpr int db_stampa_codice = 1; // print the human-readable code
inline constexpr int db_sotto = 2;         // below the bars; when clear, within them at the bottom

// Draws one symbol on oggetto_stampa from its current position (the top-left corner of the
// first bar): the bars of the width pattern, altezza high, modulo wide per module, both in the
// target's current unit; and, with db_stampa_codice, the code text in the layout of its type.
void disegna_barre(QStringView pattern, QStringView codice, QStringView tipo, double altezza,
                   double modulo, int opzioni);
