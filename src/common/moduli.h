#pragma once

#include <QString>
#include <QStringList>

// The parts of the program that need a heavy library (the print system, the reader, libzint)
// live in modules of their own, loaded on first use: a job loads only what it needs, and a
// label made into a PDF starts without them. Each module gives one table of functions, found
// once; the callers keep their own headers, whose functions forward to the table.

// A module as it was loaded: its table, or why there is none (the module named, in Italian).
struct modulo_programma {
    const void* tavola = nullptr;
    QString errore;
};

// Where the modules are looked for, in order: the executable's own folder (the build tree),
// then the installed package's private folder, relative to it (only the configured one when
// the executable's path is unknown).
QStringList cartelle_dei_moduli();

// Loads the module file (e.g. "ktp0strv-cups.so") from the first folder that holds it, and
// asks it for its table of that version. Never throws; a missing file, one that does not load
// or a table of another version leave tavola null and say so in errore.
modulo_programma carica_modulo(const char* file, int versione);

// The table of a module, loaded once for the process. Tavola names its file (Tavola::file) and
// version (Tavola::versione).
template <class Tavola> struct modulo {
    static const modulo_programma& caricato() {
        static const modulo_programma m = carica_modulo(Tavola::file, Tavola::versione);
        return m;
    }
    static const Tavola* tavola() { return static_cast<const Tavola*>(caricato().tavola); }
    static const QString& errore() { return caricato().errore; }
};

// What every module defines: its table when asked for the version it was built with, else
// null.
#define KTP_TAVOLA_DEL_MODULO                                                                      \
    extern "C" __attribute__((visibility("default"))) const void* ktp_tavola_modulo(int versione)
