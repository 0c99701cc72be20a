#pragma once

#include "barre.h"

#include <QString>
#include <QStringView>

// The types made by libzint, the maintained encoder library: Data Matrix and QR Code (any text,
// in UTF-8 with an ECI where the text needs one), and the GS1 element strings in GS1 Data Matrix
// and GS1-128. The library gives the modules; the program draws them like its own strips.

// What a user may choose of a symbol; 0 leaves it to the encoder.
struct opzioni_simbolo {
    int livello_qr = 0;               // error correction 1 L, 2 M, 3 Q, 4 H
    int righe_dm = 0, colonne_dm = 0; // a Data Matrix size of ISO/IEC 16022
};

risultato_codifica codifica_data_matrix(QStringView codice, const opzioni_simbolo& opzioni);
risultato_codifica codifica_qr(QStringView codice, const opzioni_simbolo& opzioni);
risultato_codifica codifica_gs1_data_matrix(QStringView codice, const opzioni_simbolo& opzioni);
risultato_codifica codifica_gs1_128(QStringView codice, const opzioni_simbolo& opzioni);

// "L", "M", "Q", "H" (any case) as the level, 0 for any other text.
int livello_qr_da_testo(QStringView testo);
// "RxC" (rows by columns, "x" or "X") as one of the standard's sizes; false for any other text.
bool dimensione_dm_da_testo(QStringView testo, int& righe, int& colonne);
// A Data Matrix size's number in libzint's numbering (from 1); 0 for a size the standard does
// not have.
int numero_dimensione_dm(int righe, int colonne);
