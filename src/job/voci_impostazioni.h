#pragma once

#include "impostazioni.h"

#include <QString>

#include <cstddef>

// Every setting described once, in the window's Tab order: where it lives, its job-file section
// and key, its form, its length limit, its default, the command-line option that sets it and
// the message that refuses it. The command line's options, the job files' keys, the window's
// limits and defaults and the fields' checks are all made from this table; a new setting is
// one more row.

enum class genere_impostazione {
    testo,
    intero,       // digits only
    decimale,     // "." decimals in a file, the locale's separator in the settings
    si_no,        // "sì" or "no"
    tipo,         // a coding type's code ("39", "EAN13")
    posizione,    // the code text: "sotto" or "entro" the bars
    destinazione, // "video" or "stampa"
    punti,        // the font size, more than 0 and up to 500
};

// How a field's value is checked as the focus leaves it.
enum class controllo_impostazione {
    nessuno,
    positivo,        // a value that reads 0 or less is refused with the row's message
    non_negativo,    // a value below 0 is refused with the row's message (0 and empty pass)
    codice,          // the code field's own checks
    prima_etichetta, // from 1 to the labels of a sheet
    funzione,        // the row's own check of its text (a QR level, a Data Matrix size)
};

struct voce_impostazione {
    const char* sezione;
    const char* chiave;
    genere_impostazione forma;
    int limite;              // the longest text typed (the field's and the option's); 0: none
    const char* predefinito; // as a job file writes it; nullptr: none (empty)

    // Where the setting lives: one of these.
    QString impostazioni_etichette::*testo = nullptr;
    bool impostazioni_etichette::*scelta = nullptr;
    QString impostazioni_lavoro::*testo_lavoro = nullptr;
    bool carattere_font::*stile = nullptr;
    QString carattere_font::*nome_font = nullptr;

    // The command line: the option that sets the value (nullptr: none), the one that clears an
    // on/off setting, the value's name and the help texts of both.
    const char* opzione = nullptr;
    const char* opzione_no = nullptr;
    const char* valore = nullptr;
    const char* descrizione = nullptr;
    const char* descrizione_no = nullptr;

    controllo_impostazione controllo = controllo_impostazione::nessuno;
    const char* rifiuto = nullptr;
    // A font multiplier is checked only while its text has content (the window shows it only
    // then).
    QString impostazioni_etichette::*del_testo = nullptr;
    QString (*verifica)(const QString&) = nullptr; // controllo_impostazione::funzione's
    // The longest a job file may keep, when it is more than what is typed: a template's sheet
    // lengths at hundredths ("138.99"), so that a job file saved from one opens again.
    int limite_file = 0;
    // An on/off setting whose default depends on where the job goes (a label printer's): set
    // when a value is given for it (an option, a job file, the window), so the destination's
    // default no longer applies.
    bool impostazioni_etichette::*scelto = nullptr;

    // The table's rows are written with these.
    constexpr voce_impostazione con_opzione(const char* nome, const char* v, const char* d) const {
        voce_impostazione r = *this;
        r.opzione = nome;
        r.valore = v;
        r.descrizione = d;
        return r;
    }
    constexpr voce_impostazione con_opzione_no(const char* nome, const char* d) const {
        voce_impostazione r = *this;
        r.opzione_no = nome;
        r.descrizione_no = d;
        return r;
    }
    constexpr voce_impostazione
    con_controllo(controllo_impostazione c, const char* messaggio = nullptr,
                  QString impostazioni_etichette::*testo_di = nullptr) const {
        voce_impostazione r = *this;
        r.controllo = c;
        r.rifiuto = messaggio;
        r.del_testo = testo_di;
        return r;
    }
    constexpr voce_impostazione con_verifica(QString (*f)(const QString&)) const {
        voce_impostazione r = *this;
        r.controllo = controllo_impostazione::funzione;
        r.verifica = f;
        return r;
    }
    constexpr voce_impostazione nel_file_fino_a(int l) const {
        voce_impostazione r = *this;
        r.limite_file = l;
        return r;
    }
    constexpr voce_impostazione con_scelto(bool impostazioni_etichette::*s) const {
        voce_impostazione r = *this;
        r.scelto = s;
        return r;
    }
    bool ha_opzione() const { return opzione != nullptr; }
    int limite_nel_file() const { return limite_file > 0 ? limite_file : limite; }
};

inline constexpr std::size_t numero_voci_impostazioni = 43;
extern const voce_impostazione voci_impostazioni[numero_voci_impostazioni];

// The row of a setting held as text, of its job-file key, of its option; nullptr when none.
const voce_impostazione* voce_del_campo(QString impostazioni_etichette::*campo);
const voce_impostazione* voce_della_chiave(QStringView sezione, QStringView chiave);

// A value in the row's form, as a job file or an option gives it ("." or "," decimals), into
// the settings; the reason when it has not that form, or is longer than limite (0: any).
QString applica_valore(const voce_impostazione& voce, const QString& valore,
                       impostazioni_lavoro& imp, int limite);
// The settings whose default depends on the destination back to no choice: their default
// value, not given, so the destination's default applies again.
void senza_scelte(impostazioni_lavoro& imp);
// The setting's value as a job file writes it.
QString testo_valore(const voce_impostazione& voce, const impostazioni_lavoro& imp);

// The first free label's check: a whole number from 1 to the labels of a sheet; the message,
// or the empty text when it passes. An empty field means the first label.
QString rifiuto_prima_etichetta(const impostazioni_etichette& imp);

// The code as its type takes it typed (upper-cased where the type says so); the reason when it
// is longer than the type's limit.
QString codice_come_digitato(impostazioni_etichette& imp);

// The field's message when its value is refused as the focus leaves it, else the empty text.
QString rifiuto_della_voce(const voce_impostazione& voce, const impostazioni_etichette& imp);

// The first refusal of the fields' checks in the window's order, as a press of "O&K Procedi"
// would meet them leaving each field in turn: the field and its message. controlla, when
// given, says which rows are checked (a list job has no code and no copies of its own; a job
// file checks only the keys it holds).
struct rifiuto_campo {
    const voce_impostazione* voce = nullptr;
    QString messaggio;
    explicit operator bool() const { return voce != nullptr; }
};
template <class F> rifiuto_campo primo_rifiuto(const impostazioni_etichette& imp, F controlla) {
    for (const voce_impostazione& v : voci_impostazioni) {
        if (v.controllo == controllo_impostazione::nessuno || !controlla(v)) continue;
        QString m = rifiuto_della_voce(v, imp);
        if (!m.isEmpty()) return {&v, std::move(m)};
    }
    return {};
}
inline rifiuto_campo primo_rifiuto(const impostazioni_etichette& imp) {
    return primo_rifiuto(imp, [](const voce_impostazione&) { return true; });
}
