#pragma once

#include "foglio_calcolo.h"

// The table of the module that reads spreadsheets (ktp0strv-fogli.so, with liborcus's parser):
// leggi_foglio of foglio_calcolo.h.
struct tavola_fogli {
    static constexpr const char* file = "ktp0strv-fogli.so";
    static constexpr int versione = 1;

    using leggi = lettura_foglio (*)(const QByteArray&, const QString&, qint64, righe_del_foglio&);
    leggi leggi_foglio;
};
