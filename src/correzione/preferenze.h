#pragma once

#include "correzione.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the window remembers of its user, in the same file as the printers' corrections: the
// job files opened or saved last, and the user's own defaults (the text of a job file). The
// command line reads neither: its runs stay reproducible.
class archivio_preferenze {
  public:
    // The job files remembered.
    static constexpr int recenti_massimi = 8;

    explicit archivio_preferenze(QString file = archivio_correzioni::file_predefinito());

    // Newest first, at most recenti_massimi, each an absolute path.
    QStringList recenti() const;
    // The file goes first (once); the oldest beyond recenti_massimi go. False when the file
    // could not be written.
    bool aggiungi_recente(const QString& file) const;
    bool togli_recente(const QString& file) const;

    // The user's defaults as a job file's text; empty when none were saved.
    QByteArray predefinite() const;
    bool salva_predefinite(const QByteArray& testo) const;
    // Back to the designed defaults.
    bool togli_predefinite() const;

    // The folder the file dialogs used last; empty when none was kept (or it is gone).
    QString cartella() const;
    bool salva_cartella(const QString& cartella) const;

    const QString& file() const { return percorso; }

  private:
    bool scrivi_recenti(const QStringList& elenco) const;

    QString percorso;
};
