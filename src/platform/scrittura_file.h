#pragma once

#include <QIODevice>
#include <QString>

// A document written to a file so that a job either completes or changes nothing.
//
// What the name leads to decides how (a symbolic link is followed):
// - an existing regular file is replaced atomically when conferma() succeeds, keeping its
//   permissions; until then it stays as it was;
// - a name that does not exist yet becomes a new file (permissions from the umask) only when
//   conferma() succeeds;
// - anything else that exists (a device, a FIFO, a pipe such as /dev/stdout) is written
//   through as the document is made, and never renamed over.
// The document is kept in an unnamed file of the target's folder while it is made, so nothing
// is left behind when the program is stopped, even by SIGKILL; where the file system cannot
// make unnamed files, a short hidden name is used and removed on SIGINT, SIGTERM and SIGHUP.
// Every write is checked; the first failure is kept, with the system's reason in Italian.
class file_in_scrittura : public QIODevice {
  public:
    // con_nome: the hidden-name way even where unnamed files work (for tests).
    explicit file_in_scrittura(const QString& destinazione, bool con_nome = false);
    ~file_in_scrittura() override;
    file_in_scrittura(const file_in_scrittura&) = delete;
    file_in_scrittura& operator=(const file_in_scrittura&) = delete;

    // Opens the document for writing; false (and errore()) when it cannot be made there.
    bool apri();
    // Puts the finished document in place; false (and errore()) when any write failed or it
    // cannot be put in place, and then the target is as it was.
    bool conferma();
    // Drops the document: the target stays as it was.
    void annulla();

    // Why the document could not be written; never empty after a failure.
    const QString& errore() const { return motivo; }
    bool fallito() const { return !motivo.isEmpty(); }
    // Bytes written so far.
    qint64 scritti() const { return totale; }
    // True when the target is written through (not a regular file).
    bool diretto() const { return attraverso; }

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 quanti) override;

  private:
    void fallisci(int numero_errore);
    void fallisci(const QString& perche);
    void chiudi_descrittore();

    QString destinazione;
    QByteArray finale;           // the path the document ends at (links resolved)
    QByteArray cartella;         // its folder
    QByteArray nome_provvisorio; // the hidden name, when the folder makes no unnamed files
    int fd = -1;
    bool attraverso = false;
    bool sempre_con_nome = false;
    bool esistente = false;
    unsigned modo = 0;
    unsigned proprietario = 0, gruppo = 0;
    qint64 totale = 0;
    QString motivo;
};

// The system's reason for an error number, in Italian; never empty.
QString motivo_di_sistema(int numero_errore);
