/*
 * Runs the built program, or a copy of it, as a separate process and returns its exit code and
 * both output streams. Tests start from ambiente_di_esecuzione, change it where needed and pass it
 * to esegui; copia_del_programma prepares a folder with chosen modules for esegui_programma.
 */
#include "eseguibile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QProcessEnvironment ambiente_di_esecuzione() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ambiente.remove(QStringLiteral("DISPLAY")); // no desktop needed
    // A platform chosen for the test process itself must not reach the program, which has to
    // manage without it.
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return ambiente;
}

esecuzione esegui(const QStringList& argomenti, const QProcessEnvironment& ambiente) {
    return esegui_programma(QStringLiteral(KTP_ESEGUIBILE), argomenti, ambiente);
}

esecuzione esegui_programma(const QString& eseguibile, const QStringList& argomenti,
                            const QProcessEnvironment& ambiente) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(eseguibile, argomenti);
    // A run longer than two minutes fails the test but still returns what was read so far, and its
    // exit code then means nothing.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

QString copia_del_programma(const QString& cartella, const QStringList& moduli) {
    const QString sua = cartella + QStringLiteral("/bin");
    EXPECT_TRUE(QDir().mkpath(sua));
    const QString copia = sua + QStringLiteral("/ktp0strv");
    // QFile::copy does not overwrite, so cartella must not already hold an earlier copy.
    EXPECT_TRUE(QFile::copy(QStringLiteral(KTP_ESEGUIBILE), copia));
    // The modules are taken from the folder of the built executable.
    const QString costruiti = QFileInfo(QStringLiteral(KTP_ESEGUIBILE)).absolutePath();
    for (const QString& m : moduli)
        EXPECT_TRUE(QFile::copy(costruiti + u'/' + m, sua + u'/' + m)) << m.toStdString();
    return copia;
}
