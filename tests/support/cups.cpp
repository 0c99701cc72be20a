/*
 * Lets tests check the private print scheduler and follow their jobs through it to the files its
 * queues write. The readiness checks come first: cups_privato_assente looks at the socket, and
 * coda_pronta adds the state of one queue as lpstat reports it. The waiting functions then poll
 * the job list through lavori, which opens a new connection for each query. The path of a job's
 * file is not asked of the scheduler but built from the queue's device address and the job number.
 */
#include "cups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <fnmatch.h>

namespace {

// Returns standard output followed by standard error, so a caller can quote the tool's complaint.
// The exit code is -1 when the tool does not start or does not end within 30 seconds.
QString esegui(const QString& comando, const QStringList& argomenti, int* uscita = nullptr) {
    QProcess p;
    p.start(comando, argomenti);
    const bool finito = p.waitForFinished(30000);
    if (uscita) *uscita = finito ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

struct chiudi_http {
    void operator()(http_t* h) const { httpClose(h); }
};
using connessione = std::unique_ptr<http_t, chiudi_http>;

// Straight to the socket CUPS_SERVER names, whatever cupsSetServer was told in this thread.
connessione connetti_privato() {
    // Without CUPS_SERVER no connection is tried, so these queries cannot fall back to the
    // system's scheduler.
    const QByteArray server = qgetenv("CUPS_SERVER");
    if (server.isEmpty()) return nullptr;
    return connessione(httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr));
}

// The title is matched as a shell wildcard pattern, so *, ? and [ in modello are special. A job
// without a title never matches.
bool corrisponde(const QString& modello, const char* titolo) {
    return titolo && fnmatch(modello.toUtf8().constData(), titolo, 0) == 0;
}

std::vector<lavoro_cups> lavori(const QString& coda, const QString& modello, bool tutti) {
    std::vector<lavoro_cups> trovati;
    const connessione http = connetti_privato();
    if (!http) return trovati;
    cups_job_t* elenco = nullptr;
    // The 0 asks for the jobs of every user. If the query fails the count is negative, the loop
    // does not run and the result is empty, just as for a queue without jobs.
    const int quanti = cupsGetJobs2(http.get(), &elenco, coda.toUtf8().constData(), 0,
                                    tutti ? CUPS_WHICHJOBS_ALL : CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < quanti; ++i)
        if (modello.isEmpty() || corrisponde(modello, elenco[i].title))
            trovati.push_back(
                {elenco[i].id, QString::fromUtf8(elenco[i].title), int(elenco[i].state)});
    // The titles have been copied into QString by now, because this call frees the strings of the
    // list.
    cupsFreeJobs(quanti, elenco);
    return trovati;
}

// Where the queue's backend writes each job's file, cartella:/FOLDER?estensione=EXTENSION (set by
// scripts/cups.sh): FOLDER/ and .EXTENSION, the job's number between them; empty for any other
// device.
std::pair<QString, QString> file_dei_lavori(const QString& coda) {
    const connessione http = connetti_privato();
    if (!http) return {};
    cups_dest_t* dest = cupsGetNamedDest(http.get(), coda.toUtf8().constData(), nullptr);
    if (!dest) return {};
    // The address must be copied before cupsFreeDests, which releases the option text it comes
    // from.
    const QString uri =
        QString::fromUtf8(cupsGetOption("device-uri", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    const QString schema = QStringLiteral("cartella:");
    const QString estensione = QStringLiteral("?estensione=");
    const int separa = uri.indexOf(estensione);
    if (!uri.startsWith(schema) || separa < 0) return {};
    // cartella:/tmp/a?estensione=pdf gives "/tmp/a/" and ".pdf", so job 12 is found at
    // /tmp/a/12.pdf.
    return {uri.mid(schema.size(), separa - schema.size()) + u'/',
            u'.' + uri.mid(separa + estensione.size())};
}

} // namespace

QString cups_privato_assente() {
    const QString avvio = QStringLiteral(
        " (start it with scripts/cups.sh and export CUPS_SERVER=$(scripts/cups.sh --server))");
    const QString server = QString::fromLocal8Bit(qgetenv("CUPS_SERVER"));
    if (server.isEmpty())
        return QStringLiteral("the private CUPS scheduler is not in use: CUPS_SERVER is not set") +
               avvio;
    // Resolving links catches a path that merely points at the system's socket. A path that does
    // not exist resolves to an empty string, and is refused here as well if the system's socket is
    // absent too.
    const QString canonico = QFileInfo(server).canonicalFilePath();
    if (!server.startsWith(QLatin1Char('/')) ||
        canonico == QFileInfo(QStringLiteral("/run/cups/cups.sock")).canonicalFilePath())
        return QStringLiteral("CUPS_SERVER=") + server +
               QStringLiteral(" is not the private scheduler's socket") + avvio;
    if (!connetti_privato())
        return QStringLiteral("the private CUPS scheduler does not answer at ") + server + avvio;
    return {};
}

QString coda_pronta(const QString& coda) {
    if (const QString assente = cups_privato_assente(); !assente.isEmpty()) return assente;
    int uscita = 0;
    const QString stato = esegui(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &uscita);
    // The decision rests on lpstat's English wording, here and for "enabled" below, so the tests
    // need a locale in which it prints English.
    if (!stato.contains(QStringLiteral("is running")))
        return QStringLiteral("the CUPS scheduler is not running (scripts/cups.sh starts it): ") +
               stato.trimmed();
    const QString stampante =
        esegui(QStringLiteral("lpstat"), {QStringLiteral("-p"), coda}, &uscita);
    if (uscita != 0 || !stampante.contains(QStringLiteral("enabled")))
        return QStringLiteral("queue ") + coda + QStringLiteral(" is missing or disabled: ") +
               stampante.trimmed();
    return {};
}

// The process id keeps apart the titles of test programs running at the same time.
QString titolo_unico(const QString& radice) {
    return radice + QString::number(QDateTime::currentMSecsSinceEpoch()) +
           QString::number(QCoreApplication::applicationPid());
}

std::vector<lavoro_cups> lavori_con_titolo(const QString& coda, const QString& titolo, bool tutti) {
    return lavori(coda, titolo, tutti);
}

QString attendi_file_del_lavoro(const QString& coda, const QString& titolo, int secondi) {
    // The queue's device is read once, before the wait; a queue with any other kind of device
    // returns empty at once instead of using up the time.
    const auto [cartella, estensione] = file_dei_lavori(coda);
    if (cartella.isEmpty()) return {};
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < secondi * 1000) {
        // The latest job of that title: an earlier run's may have had the same one.
        const std::vector<lavoro_cups> trovati = lavori(coda, titolo, true);
        const auto ultimo = std::max_element(
            trovati.begin(), trovati.end(),
            [](const lavoro_cups& a, const lavoro_cups& b) { return a.id < b.id; });
        // Completed has to be tested before the next condition: its value, 9, is also above that
        // of cancelled, 7, and would be taken for a failure. States below 7, such as pending or
        // held, keep the loop waiting.
        if (ultimo != trovati.end() && ultimo->stato == IPP_JSTATE_COMPLETED)
            return cartella + QString::number(ultimo->id) + estensione;
        if (ultimo != trovati.end() && ultimo->stato >= IPP_JSTATE_CANCELED)
            return {}; // cancelled or aborted: no file will come
        QThread::msleep(200);
    }
    return {};
}

QString attendi_pdf(const QString& coda, const QString& titolo, int secondi) {
    return attendi_file_del_lavoro(coda, titolo, secondi);
}

QByteArray attendi_uscita(const QString& coda, const QString& titolo, int secondi) {
    const QString file = attendi_file_del_lavoro(coda, titolo, secondi);
    if (file.isEmpty()) return {};
    QFile letto(file);
    const QByteArray dati = letto.open(QIODevice::ReadOnly) ? letto.readAll() : QByteArray();
    // The file is removed after reading, so the output of a job can be fetched only once; a second
    // call for it returns no bytes.
    QFile::remove(file);
    return dati;
}

bool attendi_lavoro_finito(const QString& coda, const QString& titolo, int secondi) {
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < secondi * 1000) {
        // Any completed job with a matching title is enough, not just the latest. A cancelled or
        // aborted one does not end the wait early, so that case takes the full time before
        // returning false.
        for (const lavoro_cups& l : lavori(coda, titolo, true))
            if (l.stato == IPP_JSTATE_COMPLETED) return true;
        QThread::msleep(200);
    }
    return false;
}
