// The encoders of simboli_zint.h as the executable has them: forwarded to the module that
// holds libzint, loaded by the first two-dimensional or GS1 symbol.
#include "modulo_zint.h"

namespace {

risultato_codifica codice_senza_modulo(const QString& errore) {
    risultato_codifica r;
    r.errore = errore_codifica::dati;
    r.messaggio = errore;
    return r;
}

} // namespace

KTP_INOLTRA(zint, KTP_FUNZIONI_ZINT);
