#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The tests' private CUPS scheduler (scripts/cups.sh): CUPS_SERVER names its socket, and every
// client in the test process (libcups, Qt's print support, lpstat, the program under test)
// talks to it, never to the system's. Its queues: PDF (the default), PDF_margini, RIFIUTA
// (accepting no jobs), FERMA (stopped), GUASTA (its filter fails: a job it takes ends without
// printing); the label printers ZPL and DYMO (CUPS's own drivers: a job's file holds what the
// printer would get) and LPRINT (an IPP Everywhere queue of scripts/lprint.sh's LPrint server,
// whose printer sends to a port the tests listen on). Every job on the scheduler's own queues is
// printed into a file of its own, so tests may share a queue
// while they only send jobs to it; a test that changes a queue's state has a queue of its own or
// a RESOURCE_LOCK on it.

// Empty when the private scheduler answers at CUPS_SERVER; otherwise why not, to skip on.
QString cups_privato_assente();

// Skips the test when the private scheduler is not there.
#define SALTA_SENZA_CUPS_PRIVATO()                                                                 \
    do {                                                                                           \
        const QString assente_ = cups_privato_assente();                                           \
        if (!assente_.isEmpty()) GTEST_SKIP() << assente_.toStdString();                           \
    } while (false)

// Empty when the queue can take jobs; otherwise what is wrong, to report.
QString coda_pronta(const QString& coda);

// A job title that no earlier job used.
QString titolo_unico(const QString& radice);

// Waits (up to secondi) for the latest job with that title (a wildcard pattern) to finish on
// the queue and returns the path of the file it produced, what the printer would have got (the
// caller's to remove), or empty (at once when the job ended without printing).
QString attendi_file_del_lavoro(const QString& coda, const QString& titolo, int secondi = 60);

// The same, for a PDF queue: the PDF.
QString attendi_pdf(const QString& coda, const QString& titolo, int secondi = 60);

// A job the scheduler knows, finished or not.
struct lavoro_cups {
    int id = 0;
    QString titolo;
    int stato = 0; // ipp_jstate_t: 3 pending, 4 held, 5 processing, 7 cancelled, 9 completed
};

// The queue's jobs whose title is titolo; finished ones too when tutti.
std::vector<lavoro_cups> lavori_con_titolo(const QString& coda, const QString& titolo, bool tutti);

// The bytes the queue's backend got for the latest job with that title (a wildcard pattern),
// once it has finished: on a label printer's queue, what the driver sends the printer. Empty
// when none came within secondi.
QByteArray attendi_uscita(const QString& coda, const QString& titolo, int secondi = 60);

// Whether the job with that title finished on the queue within secondi.
bool attendi_lavoro_finito(const QString& coda, const QString& titolo, int secondi = 60);
