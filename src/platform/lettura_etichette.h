#pragma once

#include "encoding/tipi_codifica.h"

#include <QImage>
#include <QRect>
#include <QString>

// Reading a printed label back before paper is used: its own rectangle is cut from a picture
// of the sheet at the destination's resolution, padded with white (what lies outside a
// die-cut label is not on it) and decoded by an independent reader (ZXing-C++).

struct esito_lettura {
    enum class stato {
        letta,           // read, and equal to the code
        diversa,         // read, but not the code
        non_letta,       // not read; motivo says what the picture shows
        non_verificabile // no reader can check it; never a failure
    };
    stato esito = stato::non_letta;
    QString letto;  // what the reader gave, when it read something
    QString motivo; // why it was not read or cannot be checked, in Italian
};

// The symbol as the label job placed it, in the picture's pixels.
struct simbolo_atteso {
    const riga_tipo_codifica* tipo = nullptr;
    QString codice;          // as the encoder took it (upper-cased where the type does)
    int moduli = 0;          // the symbol's width in modules
    int righe = 0;           // a square symbol's rows of modules; 0 for a linear one
    int barre = 0;           // how many bars it has
    double modulo_pixel = 0; // one module
};

// Reads the label whose rectangle on the sheet's picture is etichetta.
esito_lettura leggi_etichetta(const QImage& foglio, const QRect& etichetta,
                              const simbolo_atteso& simbolo);

// What the reader must give for a code of that type: Code 32 is read as its Code 39 text and
// turned back into nine digits, UPC-A with its computed twelfth digit, EAN with the typed check
// digit. Exposed for the tests.
QString testo_letto_come_codice(const riga_tipo_codifica& tipo, const QString& letto);
