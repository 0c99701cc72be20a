#pragma once

#include <QString>
#include <QStringView>

#include "barre.h"

// EAN-13, EAN-8 and UPC-A. EAN codes carry their check digit as typed; UPC-A takes 11 digits and
// computes the twelfth, which it also reports with the strips.
risultato_codifica codifica_ean13(QStringView codice);
risultato_codifica codifica_ean8(QStringView codice);
risultato_codifica codifica_upca(QStringView codice);

// The standard's modulo-10 check digit over the digits given (the check digit left out): weights
// 3, 1, 3, 1, ... from the rightmost digit leftwards.
int cifra_controllo_ean(QStringView cifre);
