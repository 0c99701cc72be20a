#include "controlli_codice.h"

#include "barre.h"

#include "common/testo.h"

tasto_filtrato codice_KeyPress(char32_t tasto, const regole_codifica& regole) {
    if (tasto == 8) return {tasto, false};
    if ((regole.testo_libero || regole.gs1) && carattere_di_controllo(tasto)) return {0, true};
    if (regole.solo_numeri && !(tasto >= U'0' && tasto <= U'9')) return {0, true};
    if (regole.maiuscolo && tasto >= U'a' && tasto <= U'z') return {tasto - 32, false};
    return {tasto, false};
}

QString codice_Validate(const QString& testo, const regole_codifica& regole) {
    if (pulisci_testo(testo).isEmpty()) return QStringLiteral("Codice non indicato");
    // The rules read the text as it stands, not the cleaned one.
    if (regole.solo_numeri && !solo_cifre(testo))
        return QStringLiteral("Codice non totalmente numerico");
    const QString unita =
        regole.solo_numeri ? QStringLiteral("cifre") : QStringLiteral("caratteri");
    if (regole.lunghezza_fissa != 0 && testo.size() != regole.lunghezza_fissa)
        return QStringLiteral("Codice non di ") + QString::number(regole.lunghezza_fissa) + u' ' +
               unita;
    if (regole.lunghezza_pari && testo.size() % 2 != 0)
        return QStringLiteral("Codice con un numero di ") + unita +
               QStringLiteral(" dispari, devono essere pari");
    return {};
}

QString come_digitato(QString codice, const regole_codifica& regole) {
    for (QChar& c : codice) {
        const tasto_filtrato f = codice_KeyPress(c.unicode(), regole);
        if (f.carattere != 0) c = QChar(char16_t(f.carattere));
    }
    return codice;
}
