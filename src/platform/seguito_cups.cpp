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

} // namespace

QString motivi_in_italiano(const situazione_lavoro& s) {
    QStringList righe;
    for (const QString& m : s.motivi) {
        const traduzione* t = trova(motivi_noti, m);
        if (t && t->italiano.empty()) continue;
        const QString testo = t ? da_vista(t->italiano) : m;
        if (!righe.contains(testo)) righe << testo;
    }
    for (const QString& m : s.messaggi) {
        const traduzione* t = trova(messaggi_noti, m);
        righe << QStringLiteral("Messaggio della stampante: ") + (t ? da_vista(t->italiano) : m);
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
    attesa_detta = false;
    concluso = false;
    orologio.start();
    chiedi();
}

void seguito_lavoro::chiedi() {
    if (concluso) return;
    const situazione_lavoro s = chiedi_situazione(coda_lavoro, numero);
    const bool scaduto = QDateTime::currentMSecsSinceEpoch() - inizio >= durata;
    if (!s.finito() && !scaduto) {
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
