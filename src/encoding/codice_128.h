#pragma once

#include <QString>
#include <QStringView>

#include "barre.h"

// Code 128, every character in code set B, with the modulo-103 check symbol.
risultato_codifica codifica_128b(QStringView codice);
