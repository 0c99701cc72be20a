#include "cups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {
QString esegui(const QString& comando, const QStringList& argomenti, int* uscita = nullptr) {
    QProcess p;
    p.start(comando, argomenti);
    const bool finito = p.waitForFinished(30000);
    if (uscita) *uscita = finito ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}
} // namespace

QString coda_pronta(const QString& coda) {
    int uscita = 0;
    const QString stato = esegui(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &uscita);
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

QString titolo_unico(const QString& radice) {
    return radice + QString::number(QDateTime::currentMSecsSinceEpoch()) +
           QString::number(QCoreApplication::applicationPid());
}

QString attendi_pdf(const QString& coda, const QString& titolo, int secondi) {
    // cups-pdf writes into the submitting user's home folder as the system knows it, whatever
    // $HOME says.
    const passwd* utente = getpwuid(getuid());
    const QString casa = utente ? QString::fromLocal8Bit(utente->pw_dir) : QDir::homePath();
    const QDir uscita(casa + QStringLiteral("/PDF"));
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < secondi * 1000) {
        const bool in_coda =
            !esegui(QStringLiteral("lpstat"), {QStringLiteral("-o"), coda}).trimmed().isEmpty();
        const QStringList trovati =
            uscita.entryList({titolo + QStringLiteral("*.pdf")}, QDir::Files);
        if (!in_coda && !trovati.isEmpty()) return uscita.filePath(trovati.first());
        QThread::msleep(200);
    }
    return {};
}
