#include "codifica.h"

#include "common/testo.h"

risultato_codifica codifica(const riga_tipo_codifica& tipo, QStringView codice) {
    // Code 128 set B keeps the case of what was typed; every other type reads it upper-cased.
    return tipo.codifica(tipo.maiuscolo ? maiuscole(codice) : codice.toString());
}

QString codifica_barre(QStringView tipo, QStringView codice) {
    const riga_tipo_codifica* riga = riga_del_codice(tipo);
    return riga ? in_testo(codifica(*riga, codice)) : QString();
}
