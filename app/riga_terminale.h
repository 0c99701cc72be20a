#pragma once

#include <QString>
#include <QTextStream>

// The command line's words on the terminal: its messages on standard error, what a run did on
// standard output, and the exit status that goes with each.

namespace riga {

// Standard error, as one stream for the whole run.
QTextStream& errori();

// An option's name as the tables spell it.
QString nome_di(const char* c);

// A malformed command line: the reason and where the options are listed; exit status 2.
int malformata(const QString& perche);

// A job or check refused: the reason, its lines as lines; exit status 1.
int rifiutata(QString perche);

// A line of standard output: what the run did, for a person or a script.
void sull_uscita(const QString& riga);

// The option that answers the run's questions Yes, named after each question answered.
inline const QString opzione_procedi = QStringLiteral("--procedi");

} // namespace riga
