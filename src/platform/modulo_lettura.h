#pragma once

#include "lettura_etichette.h"
#include "lettura_pdf.h"

#include "common/moduli.h"

// The module that holds the reader, ZXing, and the second readers (ktp0strv-lettura.so): the
// functions of lettura_etichette.h and lettura_pdf.h. Without the module nothing is read, and
// the reason names the module.
#define KTP_FUNZIONI_LETTURA(F)                                                                    \
    F(esito_lettura, leggi_etichetta,                                                              \
      (const QImage& foglio, const QRect& etichetta, const simbolo_atteso& simbolo),               \
      (foglio, etichetta, simbolo), lettura_senza_modulo(errore))                                  \
    F(QString, testo_letto_come_codice, (const riga_tipo_codifica& tipo, const QString& letto),    \
      (tipo, letto), letto)                                                                        \
    F(lettura_documento, leggi_etichette_pdf,                                                      \
      (const QByteArray& pdf, double dpi, const std::vector<etichetta_nel_documento>& etichette,   \
       bool girata),                                                                               \
      (pdf, dpi, etichette, girata), con_errore<lettura_documento>(errore))                        \
    F(QImage, pagina_pdf, (const QByteArray& pdf, int pagina, double dpi, const QRect& zona),      \
      (pdf, pagina, dpi, zona), QImage())

KTP_TAVOLA(lettura, 2, KTP_FUNZIONI_LETTURA);
