#pragma once

#include "encoding/tipi_codifica.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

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
    // A label that reads but would not read everywhere ("leggibile, ma zona di rispetto di
    // 2,5 moduli a destra: ne servono 10 ..."); empty for a clean read.
    QString avviso;
};

// A text written on the label, where it lies in the picture's pixels, and how the messages name
// it ("il testo libero 1"). The code's own text overlaps the bars' foot by design: it covers
// them only when it takes half their height or more.
struct testo_sull_etichetta {
    QRectF riquadro;
    QString nome;
    bool del_codice = false;
};

// The symbol as the label job placed it, in the picture's pixels.
struct simbolo_atteso {
    const riga_tipo_codifica* tipo = nullptr;
    QString codice;          // as the encoder took it (upper-cased where the type does)
    int moduli = 0;          // the symbol's width in modules
    int righe = 0;           // a square symbol's rows of modules; 0 for a linear one
    int barre = 0;           // how many bars it has
    double modulo_pixel = 0; // one module
    // What makes a clean read a warning and names lengths in millimetres; each may be left
    // out (then it is not looked at).
    double dpi = 0;                          // the picture's resolution
    QString strisce;                         // the encoder's strips: the narrow elements
    QRectF riquadro_barre;                   // where the bars were drawn, in the picture
    std::vector<testo_sull_etichetta> testi; // what else is written on the label
};

// Reads the label whose rectangle on the sheet's picture is etichetta. A label that reads is
// still looked at along the rows that cross the whole symbol: a quiet zone inside the label
// narrower than the type's standard (one dot of rounding allowed), narrow bars and spaces that
// differ by more than one dot, or a text over the bars make it a warning.
esito_lettura leggi_etichetta(const QImage& foglio, const QRect& etichetta,
                              const simbolo_atteso& simbolo);

// What the reader must give for a code of that type: Code 32 is read as its Code 39 text and
// turned back into nine digits, UPC-A with its computed twelfth digit, EAN with the typed check
// digit. Exposed for the tests.
QString testo_letto_come_codice(const riga_tipo_codifica& tipo, const QString& letto);
