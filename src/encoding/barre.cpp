#include "barre.h"

#include "common/numeri.h"
#include "common/testo.h"

int larghezza_in_moduli(QStringView pattern) {
    int moduli = 0;
    for (const QChar c : pattern) {
        const int w = moduli_striscia(c);
        if (w == 0) break;
        moduli += w;
    }
    return moduli;
}

QString segno_errore(QStringView tipo) {
    return QStringLiteral("/ERRORE=") + tipo.toString() + QStringLiteral("/");
}

QString segno_carattere(char32_t carattere) {
    // The last three digits of the code plus 1000: a three-digit code with its leading zeros.
    const QString mille = QString::number(codice_ansi(carattere) + 1000);
    return segno_errore(QStringLiteral("P:") + mille.right(3));
}

bool solo_cifre(QStringView codice) {
    QString copia = codice.toString();
    return controlla_numero(copia, 0, 14, 0, 0) == 1;
}
