#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>

// The parts of the program that need a heavy library (the print system, the reader, libzint,
// liborcus's parser) live in modules of their own, loaded on first use: a job loads only what
// it needs, and a label made into a PDF starts without them. Each module gives one table of
// functions, found once; the callers keep their own headers, whose functions the executable
// forwards to the table.
//
// A module's functions are written once, in one list (KTP_FUNZIONI_... in its modulo_*.h), whose
// every entry is
//   F(returned type, name, (parameters), (the arguments passed on), the answer without the module)
// where that answer may use the parameters and `errore` (why there is no module, naming it).
// From the list come the table (KTP_TAVOLA), the table the module fills (KTP_DEFINISCI_MODULO)
// and the executable's forwarders (KTP_INOLTRA); a function of the list that does not match its
// header's declaration does not compile.

// What every table begins with: which module it is, checked before anything else of it is used,
// so a module file in another's place is refused by name.
struct intestazione_modulo {
    const char* nome; // "cups": the module ktp0strv-cups.so
    int versione;
};

// A module as it was loaded: its table, or why there is none (the module named, in Italian).
struct modulo_programma {
    const void* tavola = nullptr;
    QString errore;
};

// Where the modules are looked for, in order: the executable's own folder (the build tree),
// then the installed package's private folder, relative to it (only the configured one when
// the executable's path is unknown).
QStringList cartelle_dei_moduli();

// The file of the module named (e.g. "cups": "ktp0strv-cups.so").
QString file_del_modulo(const char* nome);

// Loads the module's file from the first folder that holds it and asks it for its table, which
// must be of that module and that version. Never throws; a missing file, one that does not load,
// another module's table or one of another version leave tavola null and say so in errore.
modulo_programma carica_modulo(const char* nome, int versione);

// The table of a module, loaded once for the process.
template <class Tavola> struct modulo {
    static const modulo_programma& caricato() {
        static const modulo_programma m = carica_modulo(Tavola::nome, Tavola::versione);
        return m;
    }
    static const Tavola* tavola() { return static_cast<const Tavola*>(caricato().tavola); }
    static const QString& errore() { return caricato().errore; }
};

// A value of T whose errore says why its module is missing: most forwarders' answer.
template <class T> T con_errore(const QString& errore) {
    T v;
    v.errore = errore;
    return v;
}

#define KTP_CAMPO_DEL_MODULO(tipo, nome, parametri, argomenti, senza) tipo(*nome) parametri;
#define KTP_INDIRIZZO_NEL_MODULO(tipo, nome, parametri, argomenti, senza) &::nome,
#define KTP_INOLTRO_AL_MODULO(tipo, nome, parametri, argomenti, senza)                             \
    tipo nome parametri {                                                                          \
        if (const auto* t = inoltro_al_modulo::tavola()) return t->nome argomenti;                 \
        [[maybe_unused]] const QString& errore = inoltro_al_modulo::errore();                      \
        return senza;                                                                              \
    }

// tavola_NOME: the table of the module NOME (its file ktp0strv-NOME.so), of version VERSIONE,
// with the functions of LISTA.
#define KTP_TAVOLA(nome_modulo, numero_versione, lista)                                            \
    struct tavola_##nome_modulo {                                                                  \
        static constexpr const char* nome = #nome_modulo;                                          \
        static constexpr int versione = numero_versione;                                           \
        intestazione_modulo intestazione;                                                          \
        lista(KTP_CAMPO_DEL_MODULO)                                                                \
    };                                                                                             \
    static_assert(std::is_standard_layout_v<tavola_##nome_modulo>,                                 \
                  "the loader reads the table's intestazione first")

// In the module: its table, filled with its functions, and the one entry point that gives it.
#define KTP_DEFINISCI_MODULO(nome_modulo, lista)                                                   \
    namespace {                                                                                    \
    constexpr tavola_##nome_modulo tavola_del_modulo{                                              \
        {tavola_##nome_modulo::nome, tavola_##nome_modulo::versione},                              \
        lista(KTP_INDIRIZZO_NEL_MODULO)};                                                          \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) const intestazione_modulo* ktp_modulo() {    \
        return &tavola_del_modulo.intestazione;                                                    \
    }                                                                                              \
    static_assert(true, "")

// In the executable: the list's functions, each forwarded to the module's table.
#define KTP_INOLTRA(nome_modulo, lista)                                                            \
    namespace {                                                                                    \
    using inoltro_al_modulo = modulo<tavola_##nome_modulo>;                                        \
    }                                                                                              \
    lista(KTP_INOLTRO_AL_MODULO) static_assert(true, "")
