#pragma once

#include "impostazioni.h"

#include <QString>

#include <cstddef>

// Every setting described once, in the window's Tab order (the rows below its designed controls
// in the order they were added; the window goes through those row by row): where it lives, its
// job-file section and key, its form, its length limit, its default, the command-line option
// that sets it, the message that refuses it and its field in the window. The command line's
// options, the job files' keys, the window's fields (made, read, written, checked, in the Tab
// order), their limits and defaults and the fields' checks are all made from this table; a new
// setting is one more row.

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

// The kind of field a setting has in the window (the window makes the control of that kind).
enum class campo_finestra {
    nessuno, // none of its own (the printer, the paper, the font: the window's buttons)
    casella, // a text box
    spunta,  // a check box
    lista,   // the coding types' list
    opzioni, // two option buttons, one of them chosen (prima_opzione, seconda_opzione)
};

// Where a field of the rows below the designed controls lies in its row: at the left (its
// caption in the designed captions' column), or at the right (in the designed fields' column).
enum class colonna_finestra { sinistra, destra };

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
    // Two option buttons: the flag of each, in the window's order.
    bool impostazioni_etichette::*prima_opzione = nullptr;
    bool impostazioni_etichette::*seconda_opzione = nullptr;

    // The window's field: its kind; its row below the designed controls, from 1 (0: a designed
    // control, whose place is the window's table of designed places), the place in that row
    // and the caption, with its access key.
    campo_finestra campo = campo_finestra::nessuno;
    int riga = 0;
    colonna_finestra colonna = colonna_finestra::sinistra;
    const char* didascalia = nullptr;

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
    // A designed control of the window; in a row below them.
    constexpr voce_impostazione in_finestra(campo_finestra c) const {
        voce_impostazione r = *this;
        r.campo = c;
        return r;
    }
    constexpr voce_impostazione
    nella_riga(campo_finestra c, int n, const char* testo_didascalia,
               colonna_finestra dove = colonna_finestra::sinistra) const {
        voce_impostazione r = in_finestra(c);
        r.riga = n;
        r.didascalia = testo_didascalia;
        r.colonna = dove;
        return r;
    }
    bool ha_opzione() const { return opzione != nullptr; }
    int limite_nel_file() const { return limite_file > 0 ? limite_file : limite; }
};

// The table's rows, as many as it is written with (checked as it is compiled).
struct tabella_impostazioni {
    const voce_impostazione* inizio;
    const voce_impostazione* fine;
    const voce_impostazione* begin() const { return inizio; }
    const voce_impostazione* end() const { return fine; }
    std::size_t size() const { return std::size_t(fine - inizio); }
};
extern const tabella_impostazioni voci_impostazioni;

// The row of a setting held as text, of its job-file key; nullptr when none.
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
