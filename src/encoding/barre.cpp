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

risultato_codifica errore_di(errore_codifica errore) {
    risultato_codifica r;
    r.errore = errore;
    return r;
}

risultato_codifica dati_rifiutati(const QString& messaggio) {
    risultato_codifica r = errore_di(errore_codifica::dati);
    r.messaggio = messaggio;
    return r;
}

risultato_codifica carattere_rifiutato(char32_t carattere) {
    risultato_codifica r = errore_di(errore_codifica::carattere);
    r.carattere = carattere;
    return r;
}

QString peso_carattere(char32_t carattere) {
    // The last three digits of the code plus 1000: a three-digit code with its leading zeros.
    return QString::number(codice_ansi(carattere) + 1000).right(3);
}

QString in_testo(const risultato_codifica& r) {
    const auto segno = [](QStringView tipo) {
        return QStringLiteral("/ERRORE=") + tipo.toString() + QStringLiteral("/");
    };
    switch (r.errore) {
    case errore_codifica::non_numerico:
        return segno(u"N");
    case errore_codifica::lunghezza:
        return segno(u"L");
    case errore_codifica::dispari:
        return segno(u"D");
    case errore_codifica::carattere:
        return segno(QStringLiteral("P:") + peso_carattere(r.carattere));
    case errore_codifica::dati:
        return segno(u"DATI");
    case errore_codifica::nessuno:
        break;
    }
    if (r.cifra_controllo < 0) return r.strisce;
    return r.strisce + QStringLiteral("/CD=") + QString::number(r.cifra_controllo) +
           QStringLiteral("/");
}

bool solo_cifre(QStringView codice) {
    QString copia = codice.toString();
    return controlla_numero(copia, 0, 14, 0, 0) == 1;
}
