#pragma once

#include "supporti_cups.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// A finished document handed to CUPS through libcups, checking the scheduler's answer at every
// step. The scheduler is the one libcups names (CUPS_SERVER, client.conf or the system's).

// What the print dialog chose, passed on as CUPS options.
struct opzioni_cups {
    QString media;         // the page size as CUPS takes it in "media" (e.g. "A4", "Letter",
                           // "Custom.100x50mm"); empty = the queue's default
    int copie = 1;         // copies of the document
    QString lati;          // "sides": "" (queue default), "one-sided", "two-sided-long-edge",
                           // "two-sided-short-edge"
    bool fascicola = true; // collate copies
};

struct esito_cups {
    enum class stato { accettato, accettato_coda_ferma, non_disponibile };
    stato esito = stato::non_disponibile;
    QString coda;      // the queue actually used (the default resolved)
    QString messaggio; // when non_disponibile: the scheduler's own message or why; never empty then
    int lavoro = 0;    // job id when accepted
};

// Sends a finished document (read from documento in chunks until its end) to the queue, or to
// the default queue when stampante is empty: create the job, send the document, finish it.
// Success only when CUPS answered OK to the end of the document. When sending fails after the
// job was created, the job is cancelled, so nothing waits in the queue. A missing queue, one not
// accepting jobs, an unreachable scheduler, a scheduler lost mid-job, a read error on
// documento: non_disponibile with the reason. A stopped queue accepts and holds the job:
// accettato_coda_ferma. Always sends print-scaling=none, and media when given.
esito_cups invia_a_cups(const QString& coda, const QString& titolo, QIODevice& documento,
                        const QString& formato, const opzioni_cups& opzioni);

// The default queue's name; empty when there is none.
QString stampante_predefinita_cups();

// The queue's resolution in dots per inch: its printer-resolution-default (which the scheduler
// takes from the PPD), else the first of its printer-resolution-supported; 0 when unknown.
int risoluzione_cups(const QString& coda);

// The queue as the scheduler describes it now (the default queue when stampante is empty): its
// resolution, its media with their unprintable margins (exact from its PPD, else from
// media-col-database), its default media, whether it is a label printer and takes a roll.
// When the scheduler or the queue cannot be reached, errore says why.
descrizione_coda descrivi_coda_cups(const QString& coda);

// The names of the scheduler's queues, in its order; empty when it cannot be reached.
QStringList code_cups();

// Why the print system cannot be reached, and how to start it; empty when it answers. The
// first cause a job without a printer names, before "no queue installed".
QString sistema_di_stampa_irraggiungibile();
