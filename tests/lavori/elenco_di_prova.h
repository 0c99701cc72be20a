#pragma once

// What the list and series tests share: readable QStrings in the failures, a type's rules by
// its code, and the codes of a list as it was read.
#include "lavori/elenco.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* o) {
    *o << '"' << s.toStdString() << '"';
}

inline regole_codifica regole_di(const char* tipo) {
    for (const QString& v : voci_tipo_codifica)
        if (v.endsWith(QStringLiteral("[") + QString::fromLatin1(tipo) + u']'))
            return ricava_tipo_codifica(v);
    ADD_FAILURE() << tipo;
    return {};
}

inline QStringList codici(const elenco_codici& e) {
    QStringList c;
    for (const riga_elenco& r : e.righe)
        c << r.cella(colonna_elenco::codice);
    return c;
}
