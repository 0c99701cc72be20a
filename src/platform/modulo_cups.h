#pragma once

#include "invio_cups.h"
#include "seguito_cups.h"

#include "common/moduli.h"

// The module that holds libcups (ktp0strv-cups.so): the functions of invio_cups.h and the job's
// state of seguito_cups.h. Without the module each answers as with a scheduler that cannot be
// reached, its reason naming the module.
#define KTP_FUNZIONI_CUPS(F)                                                                       \
    F(esito_cups, invia_a_cups,                                                                    \
      (const QString& coda, const QString& titolo, QIODevice& documento, const QString& formato,   \
       const opzioni_cups& opzioni),                                                               \
      (coda, titolo, documento, formato, opzioni), esito_senza_modulo(coda, errore))               \
    F(QString, stampante_predefinita_cups, (), (), QString())                                      \
    F(int, risoluzione_cups, (const QString& coda), (coda), 0)                                     \
    F(descrizione_coda, descrivi_coda_cups, (const QString& coda), (coda),                         \
      coda_senza_modulo(coda, errore))                                                             \
    F(QStringList, code_cups, (), (), QStringList())                                               \
    F(situazione_lavoro, chiedi_situazione, (const QString& coda, int lavoro), (coda, lavoro),     \
      con_errore<situazione_lavoro>(errore))                                                       \
    F(QString, sistema_di_stampa_irraggiungibile, (), (), errore)

KTP_TAVOLA(cups, 3, KTP_FUNZIONI_CUPS);
