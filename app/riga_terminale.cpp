#include "riga_terminale.h"

#include "common/messaggi.h"

namespace riga {

QTextStream& errori() {
    static QTextStream s(stderr);
    return s;
}

QString nome_di(const char* c) {
    return QString::fromUtf8(c);
}

int malformata(const QString& perche) {
    errori() << "ktp0strv: " << perche << '\n' << "Per l'elenco delle opzioni: ktp0strv --help\n";
    errori().flush();
    return 2;
}

int rifiutata(QString perche) {
    perche.replace(a_capo, QStringLiteral("\n"));
    errori() << perche << '\n';
    errori().flush();
    return 1;
}

void sull_uscita(const QString& riga) {
    QTextStream uscita(stdout);
    uscita << riga << '\n';
    uscita.flush();
}

} // namespace riga
