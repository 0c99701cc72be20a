#include "codifica.h"

#include "common/testo.h"

risultato_codifica codifica(const riga_tipo_codifica& tipo, QStringView codice,
                            const opzioni_simbolo& opzioni) {
    if (tipo.codifica_con) return tipo.codifica_con(codice, opzioni);
    // Code 128 set B keeps the case of what was typed; every other type reads it upper-cased.
    return tipo.codifica(tipo.maiuscolo ? maiuscole(codice) : codice.toString());
}

QString codifica_barre(QStringView tipo, QStringView codice) {
    const riga_tipo_codifica* riga = riga_del_codice(tipo);
    return riga ? in_testo(codifica(*riga, codice)) : QString();
}

QString motivo_codifica(const risultato_codifica& r, int lunghezza_fissa) {
    switch (r.errore) {
    case errore_codifica::nessuno:
        break;
    case errore_codifica::non_numerico:
        return QStringLiteral("Cod.non numerico");
    case errore_codifica::dispari:
        return QStringLiteral("Cod.di lunghezza dispari");
    case errore_codifica::lunghezza:
        return QStringLiteral("Cod.non di ") + QString::number(lunghezza_fissa) +
               QStringLiteral(" caratteri");
    case errore_codifica::carattere:
        // A character Windows-1252 has no code for (a C1 control, any other script) is named by
        // its Unicode number: its weight would read 063, the code of "?".
        if (codice_ansi(r.carattere) == 63 && r.carattere != U'?')
            return QStringLiteral("Carattere U+") +
                   QString::number(uint(r.carattere), 16).rightJustified(4, u'0').toUpper() +
                   QStringLiteral(" non ammesso");
        return QStringLiteral("Carattere peso ") + peso_carattere(r.carattere) +
               QStringLiteral(" non ammesso");
    case errore_codifica::dati:
        return r.messaggio;
    }
    return {};
}
