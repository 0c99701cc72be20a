#pragma once

#include "common/messaggi.h"
#include "job/avanzamento.h"
#include "job/lavoro.h"
#include "job/voci_impostazioni.h"
#include "lavori/elenco.h"
#include "lavori/file_lavoro.h"
#include "lavori/serie.h"
#include "platform/destinazioni.h"

#include <QStringList>

#include <functional>
#include <optional>

// One label job as the window and the command line both ask for it: the settings, the code or
// a list, where it goes and how questions are answered; the fields' checks in one sequence,
// the list's examination, the preflight and the job, with progress and cancel. The front-ends
// only turn their input into a request and show what comes back.

// How the questions of a run are answered (wrong check digits, bars larger than a label).
enum class politica_risposte {
    chiedi,      // the person is asked, through the box of the surroundings
    si,          // the first button is Yes: Yes (the command line's --procedi)
    predefinita, // the default button (the command line without --procedi)
};

// Which of the fields' checks a run makes before the job.
enum class controlli_richiesta {
    tutti,           // every field, in the window's order
    prima_etichetta, // the window's press: the fields were checked on leaving them, except the
                     // first free label, which the sheet may have shrunk under since
};

// Where a list job's codes come from: a list file, or a series the program makes.
struct fonte_elenco {
    QString file;
    QString foglio; // a spreadsheet's sheet; empty: the first
    std::optional<QString> serie;
    QString copie; // each code of a series, each row of a file without its own; empty: one
    bool presente() const { return !file.isEmpty() || serie; }
};

struct richiesta_lavoro {
    impostazioni_lavoro impostazioni;
    // The codes of a list file or a series, or a list already examined (the window's
    // dialog); neither: the code field's code.
    fonte_elenco fonte;
    const esame_elenco* elenco = nullptr;
    // Where the labels go.
    destinazione_lavoro* destinazione = nullptr;
    // The sheet fields the user gave (a template, a job file, the window's fields, the sheet's
    // options): on a label printer the others are its stock's.
    foglio_dato foglio;
    // The paper said before the job (the command line; the window shows it itself).
    bool dice_la_carta = false;
    // The labels read back before the job from the destination's document, at the dots of
    // the job's paper; with solo_verifica, the preflight alone.
    bool verifica = false;
    bool solo_verifica = false;
    politica_risposte risposte = politica_risposte::chiedi;
    controlli_richiesta controlli = controlli_richiesta::tutti;
    // The module really printed said before the job, when the module is on the dots.
    bool dice_il_modulo = false;
};

// What the run needs from around it: the box for messages and questions, the progress of a
// long job (which may stop it), and the focus on a refused field (nullptr: the code field,
// after the job).
class ambiente_sessione {
  public:
    virtual ~ambiente_sessione() = default;
    virtual finestra_messaggi& messaggi() = 0;
    virtual avanzamento_lavoro* avanzamento() { return nullptr; }
    virtual void fuoco(const voce_impostazione* campo) { (void)campo; }
};

struct esito_sessione {
    bool riuscito = false;              // the job done, or the preflight alone passed
    std::optional<carta_lavoro> carta;  // the job's paper, once decided
    bool fonte_illeggibile = false;     // the list file not read, the series malformed
    rifiuto_campo rifiuto;              // the field that refused, when one did
    std::optional<esito_lavoro> lavoro; // how the job ended, when it ran
};

// The run: the job's paper (decidi_carta, given to the destination), checks, list, preflight,
// job, in that order; every message through the surroundings' box, answered as the request
// says. The job may shorten the description in richiesta.impostazioni, and the paper puts a
// label printer's stock in its sheet.
esito_sessione esegui_sessione(richiesta_lavoro& richiesta, ambiente_sessione& ambiente);

// The first refusal of the fields' checks for a run with or without a list (which brings its
// own codes and copies); a code is checked only when there is one if senza_codice_vuoto.
rifiuto_campo rifiuto_della_richiesta(const impostazioni_etichette& imp, bool con_elenco,
                                      bool senza_codice_vuoto = false);

// A job file read over the settings, each value through its field's check: on a refusal the
// message naming file, line and key, and the settings unchanged; else the keys left out and
// the paper the file names.
struct apertura_lavoro {
    QString errore;
    QStringList avvisi;
    std::optional<QPageSize> carta;
};
apertura_lavoro apri_file_lavoro(const QString& file, impostazioni_lavoro& impostazioni);
// The same for a job file already read (from a file or from the user's stored defaults) into
// letto: the refusal, the keys left out and the paper; letto is to be used only when errore is
// empty.
apertura_lavoro controlla_lettura(const lettura_lavoro& lettura, const impostazioni_lavoro& letto);

// The settings written as a job file, whole or not at all; the message when it cannot be.
QString scrivi_file_lavoro(const QString& file, const impostazioni_lavoro& impostazioni);
