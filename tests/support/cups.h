#pragma once

#include <QString>

// The test queues of scripts/cups.sh: whether a queue is there and enabled, and the PDF a
// finished job left in $HOME/PDF.

// Empty when the queue can take jobs; otherwise what is wrong, to report.
QString coda_pronta(const QString& coda);

// A job title that no earlier job used.
QString titolo_unico(const QString& radice);

// Waits (up to secondi) for the queue to finish its jobs and for the PDF of the job with that
// title to appear; its path, or empty.
QString attendi_pdf(const QString& coda, const QString& titolo, int secondi = 60);
