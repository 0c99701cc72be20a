#include "riga_di_comando.h"

#include "common/messaggi.h"
#include "riga_correzione.h"
#include "riga_elenchi.h"
#include "riga_file_lavoro.h"
#include "riga_lavoro.h"
#include "riga_lettura.h"
#include "riga_opzioni.h"
#include "riga_pagina_di_prova.h"
#include "riga_terminale.h"
#include "servizi/applicazione.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <csignal>
#include <initializer_list>
#include <optional>

// The command line only turns its options into a request for the session and its exit status
// from the result: one action a run, its steps each in a file of its own (the options and their
// reading, the listings, job files, the correction, the label job, the calibration page, the
// wait for the print job).

namespace riga {

namespace {

// The options read; help and version said; nothing when the run goes on.
std::optional<int> analizza(QCommandLineParser& p, const QStringList& argomenti) {
    p.setApplicationDescription(
        QStringLiteral("Stampa un foglio di etichette con codice a barre, senza finestra.\n"
                       "Senza argomenti apre la finestra delle impostazioni."));
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aiuto(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Mostra questo elenco ed esce."));
    const QCommandLineOption versione(QStringLiteral("version"),
                                      QStringLiteral("Mostra il nome e la versione ed esce."));
    p.addOption(aiuto);
    p.addOption(versione);
    dichiara_opzioni(p);

    if (!p.parse(argomenti)) return malformata(p.errorText());
    if (p.isSet(aiuto)) {
        QTextStream(stdout) << p.helpText();
        return 0;
    }
    if (p.isSet(versione)) {
        QTextStream(stdout) << titolo_versione << '\n';
        return 0;
    }
    if (!p.positionalArguments().isEmpty())
        return malformata(QStringLiteral("argomento non previsto: ") +
                          p.positionalArguments().front());
    return std::nullopt;
}

// The first of altre given beside azione, malformed; nothing when azione is not given.
std::optional<int> insieme(const QCommandLineParser& p, const char* azione,
                           std::initializer_list<const char*> altre) {
    if (!p.isSet(QString::fromLatin1(azione))) return std::nullopt;
    for (const char* altra : altre)
        if (p.isSet(QString::fromLatin1(altra)))
            return malformata(QStringLiteral("--") + QLatin1String(azione) +
                              QStringLiteral(" e --") + QLatin1String(altra) +
                              QStringLiteral(" insieme"));
    return std::nullopt;
}

// The actions that need no label settings: keeping a correction, the list of printers or of
// templates; nothing when the run is a label job or the calibration page.
std::optional<int> esegui_senza_lavoro(const QCommandLineParser& p) {
    if (const auto uscita = insieme(p, "salva-correzione",
                                    {"stampanti", "modelli", "pagina-di-prova", "pdf", "png",
                                     "stampa", "verifica", "salva-lavoro", "elenco", "serie"}))
        return uscita;
    if (p.isSet(QStringLiteral("salva-correzione"))) return salva_correzione(p);
    if (const auto uscita =
            insieme(p, "stampanti",
                    {"modelli", "pagina-di-prova", "pdf", "png", "stampa", "stampante", "modello"}))
        return uscita;
    if (p.isSet(QStringLiteral("stampanti"))) return elenca_stampanti();
    if (const auto uscita = insieme(p, "modelli", {"pagina-di-prova"})) return uscita;
    if (const auto uscita = insieme(p, "elenco", {"serie"})) return uscita;
    if (p.isSet(QStringLiteral("foglio-elenco")) && !p.isSet(QStringLiteral("elenco")))
        return malformata(QStringLiteral("--foglio-elenco senza --elenco"));
    if (const auto uscita = insieme(p, "modelli", {"pdf", "png", "stampa", "stampante", "modello"}))
        return uscita;
    if (p.isSet(QStringLiteral("modelli")))
        return elenca_modelli(p.value(QStringLiteral("modelli")));
    return std::nullopt;
}

// The settings read over the defaults (a job file's, a template's, the options'), then the
// calibration page, the job file saved, the label job.
int esegui_con_impostazioni(const QCommandLineParser& p) {
    impostazioni_lavoro imp = lavoro_predefinito();
    destinazione d;
    if (p.isSet(QStringLiteral("lavoro")))
        if (const auto uscita = apri_lavoro(p.value(QStringLiteral("lavoro")), imp, d))
            return *uscita;
    if (const auto uscita = leggi_modello(p, imp, d)) return *uscita;
    if (const auto uscita = leggi_impostazioni(p, imp)) return *uscita;
    if (const auto uscita = leggi_destinazione(p, d, imp)) return *uscita;
    if (p.isSet(QStringLiteral("pagina-di-prova"))) return esegui_pagina_di_prova(d, imp.coda);
    if (p.isSet(QStringLiteral("salva-lavoro"))) {
        const bool solo = !d.ha_destinazione();
        if (const auto uscita = salva_lavoro(p, imp, d, solo)) return *uscita;
        if (solo) return 0;
    }
    return esegui_lavoro(imp, d, fonte_delle_opzioni(p, imp), p);
}

} // namespace

} // namespace riga

int esegui_riga_di_comando(const QStringList& argomenti) {
    imposta_titoli();
    // A reader that goes away (ktp0strv --pdf /dev/stdout | head) is an error to report, not
    // a reason to die in silence.
    std::signal(SIGPIPE, SIG_IGN);
    QCommandLineParser p;
    if (const auto uscita = riga::analizza(p, argomenti)) return *uscita;
    if (const auto uscita = riga::esegui_senza_lavoro(p)) return *uscita;
    return riga::esegui_con_impostazioni(p);
}
