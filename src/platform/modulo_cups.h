#pragma once

#include "invio_cups.h"
#include "seguito_cups.h"

// The table of the module that holds libcups (ktp0strv-cups.so): the functions of
// invio_cups.h and the job's state of seguito_cups.h.
struct tavola_cups {
    static constexpr const char* file = "ktp0strv-cups.so";
    static constexpr int versione = 2;

    esito_cups (*invia)(const QString&, const QString&, QIODevice&, const QString&,
                        const opzioni_cups&);
    QString (*predefinita)();
    int (*risoluzione)(const QString&);
    descrizione_coda (*descrivi)(const QString&);
    QStringList (*code)();
    situazione_lavoro (*situazione)(const QString&, int);
    QString (*irraggiungibile)();
};
