#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// A print job followed after CUPS took it: CUPS accepting a document is not the document
// printed. A filter that cannot write or a device that is gone ends the job later, and only
// the job's own state tells.

// Where a job stands, as the scheduler says now.
struct situazione_lavoro {
    enum class fase {
        sconosciuta, // the scheduler did not answer, or does not know the job
        in_coda,     // pending, held or processing: not ended yet
        stampato,    // completed
        interrotto,  // aborted, or stopped by an error (it goes no further by itself)
        annullato,   // cancelled
    };
    fase stato = fase::sconosciuta;
    QStringList motivi; // the job's job-state-reasons, as CUPS names them
    // The printer's state messages, as CUPS gives them: the one kept with the job, then the
    // queue's own when it says more (a filter's words where the job has only "Filter failed").
    QStringList messaggi;
    bool coda_ferma = false; // the queue is stopped (the job waits for it)
    QString errore;          // why the state is not known, when sconosciuta

    bool finito() const {
        return stato == fase::stampato || stato == fase::interrotto || stato == fase::annullato;
    }
};

// The job's state on the queue, asked of the scheduler libcups names (CUPS_SERVER).
situazione_lavoro chiedi_situazione(const QString& coda, int lavoro);

// The job's reasons and the printer's message in Italian where CUPS gives a known reason (a
// keyword or one of its own English messages), as they stand otherwise; empty when there is
// nothing to say.
QString motivi_in_italiano(const situazione_lavoro& s);

// The scheduler's own English answers (an IPP status, "Destination \"X\" is not accepting
// jobs.") in Italian; a text the table does not know stays as it is.
QString errore_cups_in_italiano(const QString& testo);

// The print system that does not answer at server, why, and how to start it.
QString testo_sistema_irraggiungibile(const QString& server, const QString& perche);

// One line for a job that ended without printing: "Lavoro 12 su PDF annullato", then its
// reasons on the next line.
QString resoconto_mancata_stampa(const QString& coda, int lavoro, const situazione_lavoro& s);

// Follows a job without blocking: asks its state every intervallo and, when the job ends or
// durata has passed, says so once through quando_finito (with the last state, in_coda when
// it is still going); when the scheduler has not answered for silenzio_massimo, with the
// state sconosciuta and why. quando_in_attesa hears once that the job waits on a stopped queue.
// Asking is on the caller's thread, by a timer: the caller's event loop must run.
class seguito_lavoro {
  public:
    seguito_lavoro(QString coda, int lavoro, int intervallo_ms, int durata_ms);
    seguito_lavoro(const seguito_lavoro&) = delete;
    seguito_lavoro& operator=(const seguito_lavoro&) = delete;

    std::function<void(const situazione_lavoro&)> quando_finito;
    // How long the scheduler may stay silent while it is asked (about 30 tries at 1 s).
    int silenzio_massimo = 30000;
    std::function<void(const situazione_lavoro&)> quando_in_attesa;

    // Asks at once, then every intervallo.
    void avvia();
    bool attivo() const { return !concluso; }
    const QString& coda() const { return coda_lavoro; }
    int lavoro() const { return numero; }

  private:
    void chiedi();

    QString coda_lavoro;
    int numero;
    int durata;
    QTimer orologio;
    qint64 inizio = 0;
    qint64 ultima_risposta = 0;
    bool attesa_detta = false;
    bool concluso = true;
};
