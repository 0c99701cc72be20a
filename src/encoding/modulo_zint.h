#pragma once

#include "simboli_zint.h"

// The table of the module that holds libzint (ktp0strv-zint.so): the encoders of
// simboli_zint.h.
struct tavola_zint {
    static constexpr const char* file = "ktp0strv-zint.so";
    static constexpr int versione = 1;

    using codifica = risultato_codifica (*)(QStringView, const opzioni_simbolo&);
    codifica data_matrix, qr, gs1_data_matrix, gs1_128;
};
