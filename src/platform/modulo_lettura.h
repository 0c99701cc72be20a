#pragma once

#include "lettura_etichette.h"
#include "lettura_pdf.h"

// The table of the module that holds the reader, ZXing (ktp0strv-lettura.so): the
// functions of lettura_etichette.h and lettura_pdf.h.
struct tavola_lettura {
    static constexpr const char* file = "ktp0strv-lettura.so";
    static constexpr int versione = 1;

    esito_lettura (*leggi)(const QImage&, const QRect&, const simbolo_atteso&);
    QString (*come_codice)(const riga_tipo_codifica&, const QString&);
    lettura_documento (*leggi_pdf)(const QByteArray&, double,
                                   const std::vector<etichetta_nel_documento>&, bool);
    QImage (*pagina)(const QByteArray&, int, double, const QRect&);
};
