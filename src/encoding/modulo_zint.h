#pragma once

#include "simboli_zint.h"

#include "common/moduli.h"

// The module that holds libzint (ktp0strv-zint.so): the encoders of simboli_zint.h. Without the
// module the code is refused, with the module named.
#define KTP_FUNZIONI_ZINT(F)                                                                       \
    F(risultato_codifica, codifica_data_matrix, (QStringView codice, const opzioni_simbolo& o),    \
      (codice, o), codice_senza_modulo(errore))                                                    \
    F(risultato_codifica, codifica_qr, (QStringView codice, const opzioni_simbolo& o),             \
      (codice, o), codice_senza_modulo(errore))                                                    \
    F(risultato_codifica, codifica_gs1_data_matrix,                                                \
      (QStringView codice, const opzioni_simbolo& o), (codice, o), codice_senza_modulo(errore))    \
    F(risultato_codifica, codifica_gs1_128, (QStringView codice, const opzioni_simbolo& o),        \
      (codice, o), codice_senza_modulo(errore))

KTP_TAVOLA(zint, 2, KTP_FUNZIONI_ZINT);
