#pragma once

#include <QString>
#include <QStringView>

#include "barre.h"

// The 2 of 5 family: "2/5 Barre", "2/5 Industrial" (five bars a digit) and Interleaved 2 of 5.
enum class variante_2_5 { barre, industrial };

risultato_codifica codifica_2_5(QStringView codice, variante_2_5 variante);
risultato_codifica codifica_2_5_interleaved(QStringView codice);
