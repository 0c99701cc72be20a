// leggi_foglio as the executable has it: forwarded to the module that holds liborcus's parser,
// loaded by the first spreadsheet read.
#include "modulo_fogli.h"

#include "common/moduli.h"

lettura_foglio leggi_foglio(const QByteArray& dati, const QString& foglio, qint64 byte_massimi,
                            righe_del_foglio& righe) {
    using fogli = modulo<tavola_fogli>;
    if (const tavola_fogli* t = fogli::tavola())
        return t->leggi_foglio(dati, foglio, byte_massimi, righe);
    // A missing or broken module refuses the file, with the module named.
    lettura_foglio l;
    l.errore = fogli::errore();
    return l;
}
