#pragma once

#include "foglio_calcolo.h"

#include "common/moduli.h"

// The module that reads spreadsheets (ktp0strv-fogli.so, with liborcus's parser): leggi_foglio
// of foglio_calcolo.h. Without the module the file is refused, with the module named.
#define KTP_FUNZIONI_FOGLI(F)                                                                      \
    F(lettura_foglio, leggi_foglio,                                                                \
      (const QByteArray& dati, const QString& foglio, qint64 byte_massimi,                         \
       righe_del_foglio& righe),                                                                   \
      (dati, foglio, byte_massimi, righe), con_errore<lettura_foglio>(errore))

KTP_TAVOLA(fogli, 2, KTP_FUNZIONI_FOGLI);
