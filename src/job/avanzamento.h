#pragma once

#include <QtGlobal>

// How far a label job has got, for whatever shows it: a progress dialog, a line on a terminal.
// It may stop the job: then nothing is printed and no file is written.
class avanzamento_lavoro {
  public:
    virtual ~avanzamento_lavoro() = default;
    // Before the first label: how many labels and sheets the job will draw.
    virtual void inizio(qint64 etichette, qint64 fogli) = 0;
    // After each label: the sheets begun and the labels drawn so far. False stops the job.
    virtual bool avanza(qint64 fogli, qint64 etichette) = 0;
};
