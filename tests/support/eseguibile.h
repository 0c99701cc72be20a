#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// ktp0strv run as a user would from a shell: the built executable (KTP_ESEGUIBILE), in the C
// locale, with no desktop.
struct esecuzione {
    int uscita;
    QString errori;
    QString uscita_normale;
};

// The environment the program runs in, for a test to change before esegui.
QProcessEnvironment ambiente_di_esecuzione();

esecuzione esegui(const QStringList& argomenti,
                  const QProcessEnvironment& ambiente = ambiente_di_esecuzione());
// The same with another copy of the program.
esecuzione esegui_programma(const QString& eseguibile, const QStringList& argomenti,
                            const QProcessEnvironment& ambiente = ambiente_di_esecuzione());
// A copy of the built program in a folder of its own below cartella, with only the modules
// named ("ktp0strv-cups.so") beside it: the others are missing. Gives the copy's path.
QString copia_del_programma(const QString& cartella, const QStringList& moduli);
