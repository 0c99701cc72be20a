#include "seguito_cups.h"

#include "common/messaggi.h"

#include <QDateTime>

#include <string_view>

namespace {

struct traduzione {
    std::u16string_view cups;
    std::u16string_view italiano; // empty: nothing a user needs to hear
};

// The job-state-reasons keywords a job that did not print may carry (IPP and CUPS).
constexpr traduzione motivi_noti[] = {
    {u"job-canceled-by-user", u"annullato da un utente"},
    {u"job-canceled-by-operator", u"annullato dall'amministratore della stampa"},
    {u"job-canceled-at-device", u"annullato sulla stampante"},
    {u"aborted-by-system", u"interrotto dal sistema di stampa"},
    {u"job-aborted-by-system", u"interrotto dal sistema di stampa"},
    {u"job-completed-with-errors", u"finito con errori"},
    {u"job-completed-with-warnings", u"finito con avvertimenti"},
    {u"document-format-error", u"il documento ha un errore di formato"},
    {u"document-unprintable-error", u"il documento non si può stampare"},
    {u"unsupported-document-format", u"la stampante non accetta il formato del documento"},
    {u"document-format-not-supported", u"la stampante non accetta il formato del documento"},
    {u"compression-error", u"errore nella compressione del documento"},
    {u"job-data-insufficient", u"dati del lavoro insufficienti"},
    {u"submission-interrupted", u"invio del documento interrotto"},
    {u"printer-stopped", u"la stampante è ferma"},
    {u"printer-stopped-partly", u"la stampante è ferma"},
    {u"job-hold-until-specified", u"trattenuto fino all'ora indicata"},
    {u"resources-are-not-ready", u"la stampante non ha pronto quanto il lavoro chiede"},
    {u"paused", u"la stampante è in pausa"},
    {u"media-empty", u"la carta è finita"},
    {u"media-needed", u"manca la carta"},
    {u"media-jam", u"la carta è inceppata"},
    {u"media-low", u"la carta sta per finire"},
    {u"toner-empty", u"il toner è finito"},
    {u"toner-low", u"il toner sta per finire"},
    {u"marker-supply-empty", u"l'inchiostro è finito"},
    {u"marker-supply-low", u"l'inchiostro sta per finire"},
    {u"door-open", u"uno sportello è aperto"},
    {u"cover-open", u"il coperchio è aperto"},
    {u"input-tray-missing", u"manca un cassetto della carta"},
    {u"output-area-full", u"il vassoio di uscita è pieno"},
    {u"offline", u"la stampante non è in linea"},
    {u"connecting-to-device", u"collegamento alla stampante in corso"},
    {u"timed-out", u"la stampante non ha risposto in tempo"},
    {u"shutdown", u"la stampante è spenta"},
    {u"cups-missing-filter", u"manca un filtro di stampa"},
    {u"cups-insecure-filter", u"un filtro di stampa non è sicuro"},
    {u"job-stopped", u"il lavoro è fermo"},
    {u"none", u""},
    {u"processing-to-stop-point", u""},
    {u"job-printing", u""},
    {u"job-queued", u""},
    {u"job-incoming", u""},
    {u"job-transforming", u""},
    {u"queued-in-device", u""},
};

// The scheduler's own English messages for a printer's state.
constexpr traduzione messaggi_noti[] = {
    {u"Filter failed", u"un filtro di stampa non ha funzionato"},
    {u"Backend failed", u"il programma del dispositivo non ha funzionato"},
    {u"Unable to send data to printer.", u"impossibile mandare i dati alla stampante"},
    {u"The printer is not responding.", u"la stampante non risponde"},
    {u"The printer may not exist or is unavailable at this time.",
     u"la stampante forse non esiste o non è disponibile ora"},
    {u"Paused", u"in pausa"},
    {u"Ready to print.", u"pronta a stampare"},
    {u"Rendering completed", u"documento preparato"},
    {u"Waiting for printer to become available.", u"in attesa che la stampante sia disponibile"},
    {u"Connecting to printer.", u"collegamento alla stampante"},
    {u"Printer is busy.", u"la stampante è occupata"},
};

// The scheduler's answers to a request, and libcups' own: a pattern (%1 the part kept) and its
// Italian.
constexpr traduzione errori_noti[] = {
    {u"Destination \"%1\" is not accepting jobs.", u"la coda %1 non accetta lavori"},
    {u"The printer or class does not exist.", u"la stampante non esiste"},
    {u"The printer or class was not found.", u"la stampante non c'è"},
    {u"The printer or class is not shared.", u"la stampante non è condivisa"},
    {u"Job #%1 does not exist.", u"il lavoro %1 non esiste"},
    {u"Job #%1 is finished and cannot be altered.", u"il lavoro %1 è finito"},
    {u"Bad document-format \"%1\".", u"formato del documento non accettato: %1"},
    {u"Unsupported document-format \"%1\".", u"formato del documento non accettato: %1"},
    {u"Unauthorized", u"accesso non autorizzato"},
    {u"Forbidden", u"accesso vietato"},
    {u"Host is down", u"nessuna risposta"},
    {u"Connection refused", u"connessione rifiutata"},
    {u"Connection timed out", u"il sistema non ha risposto in tempo"},
    {u"No such file or directory", u"la presa non c'è"},
    {u"Permission denied", u"permesso negato"},
    {u"client-error-not-found", u"non trovato"},
    {u"client-error-not-authorized", u"accesso non autorizzato"},
    {u"client-error-forbidden", u"accesso vietato"},
    {u"client-error-not-possible", u"richiesta impossibile ora"},
    {u"client-error-document-format-not-supported", u"formato del documento non accettato"},
    {u"server-error-not-accepting-jobs", u"la coda non accetta lavori"},
    {u"server-error-busy", u"il sistema di stampa è occupato"},
    {u"server-error-internal-error", u"errore interno del sistema di stampa"},
    {u"server-error-service-unavailable", u"il sistema di stampa non è disponibile"},
};

// The Italian of a known text; nullopt when the table does not know it.
template <std::size_t N>
const traduzione* trova(const traduzione (&tabella)[N], const QString& testo) {
    for (const traduzione& t : tabella)
        if (QStringView(t.cups) == testo) return &t;
    return nullptr;
}

QString da_vista(std::u16string_view v) {
    return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}

// A printer-state-reasons keyword without its severity ("media-empty-error").
QString senza_gravita(const QString& motivo) {
    for (const QLatin1String fine :
         {QLatin1String("-error"), QLatin1String("-warning"), QLatin1String("-report")})
        if (motivo.endsWith(fine)) return motivo.chopped(fine.size());
    return motivo;
}

} // namespace

QString errore_cups_in_italiano(const QString& testo) {
    for (const traduzione& t : errori_noti) {
        const QString modello = da_vista(t.cups);
        const qsizetype posto = modello.indexOf(QLatin1String("%1"));
        if (posto < 0) {
            if (modello == testo) return da_vista(t.italiano);
            continue;
        }
        const QString prima = modello.left(posto), dopo = modello.mid(posto + 2);
        if (testo.size() > prima.size() + dopo.size() && testo.startsWith(prima) &&
            testo.endsWith(dopo))
            return da_vista(t.italiano)
                .arg(testo.mid(prima.size(), testo.size() - prima.size() - dopo.size()));
    }
    return testo;
}

QString testo_sistema_irraggiungibile(const QString& server, const QString& perche) {
    return QStringLiteral("il sistema di stampa (CUPS) non risponde a ") + server +
           QStringLiteral(": ") + perche + a_capo +
           QStringLiteral("per avviarlo: sudo systemctl start cups");
}

QString motivi_in_italiano(const situazione_lavoro& s) {
    QStringList righe;
    for (const QString& m : s.motivi) {
        const traduzione* t = trova(motivi_noti, m);
        if (!t) t = trova(motivi_noti, senza_gravita(m));
        if (t && t->italiano.empty()) continue;
        const QString testo = t ? da_vista(t->italiano) : m;
        if (!righe.contains(testo)) righe << testo;
    }
    for (const QString& m : s.messaggi) {
        const traduzione* t = trova(messaggi_noti, m);
        // The printer's own words, which no table knows, quoted as they are.
        righe << QStringLiteral("Messaggio della stampante: ") +
                     (t ? da_vista(t->italiano) : u'"' + m + u'"');
    }
    return righe.join(a_capo);
}

QString resoconto_mancata_stampa(const QString& coda, int lavoro, const situazione_lavoro& s) {
    const QString come = s.stato == situazione_lavoro::fase::annullato
                             ? QStringLiteral(" annullato")
                             : QStringLiteral(" interrotto senza stampare");
    const QString motivi = motivi_in_italiano(s);
    return QStringLiteral("Lavoro ") + QString::number(lavoro) + QStringLiteral(" su ") + coda +
           come + (motivi.isEmpty() ? QString() : a_capo + motivi);
}

seguito_lavoro::seguito_lavoro(QString c, int l, int intervallo_ms, int durata_ms)
    : coda_lavoro(std::move(c)), numero(l), durata(durata_ms) {
    orologio.setInterval(intervallo_ms);
    QObject::connect(&orologio, &QTimer::timeout, [this] { chiedi(); });
}

void seguito_lavoro::avvia() {
    inizio = QDateTime::currentMSecsSinceEpoch();
    ultima_risposta = inizio;
    attesa_detta = false;
    concluso = false;
    orologio.start();
    chiedi();
}

void seguito_lavoro::chiedi() {
    if (concluso) return;
    const situazione_lavoro s = chiedi_situazione(coda_lavoro, numero);
    const qint64 ora = QDateTime::currentMSecsSinceEpoch();
    if (s.stato != situazione_lavoro::fase::sconosciuta) ultima_risposta = ora;
    // A scheduler that stopped answering is not waited for: after a while of tries without an
    // answer the follower ends with the last error.
    const bool muto = s.stato == situazione_lavoro::fase::sconosciuta &&
                      ora - ultima_risposta >= silenzio_massimo;
    const bool scaduto = ora - inizio >= durata;
    if (!s.finito() && !scaduto && !muto) {
        if (s.coda_ferma && !attesa_detta && quando_in_attesa) {
            attesa_detta = true;
            quando_in_attesa(s);
        }
        return;
    }
    concluso = true;
    orologio.stop();
    // The caller may drop this follower while it hears the end (a message box lets the user
    // start the next job): the handler runs from a copy, and nothing of this is used after.
    if (const auto finito = quando_finito) finito(s);
}
