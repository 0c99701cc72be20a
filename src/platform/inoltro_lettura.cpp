// The reader's functions as the executable has them: forwarded to the module that holds ZXing,
// loaded by the first job that reads its labels back.
#include "modulo_lettura.h"

namespace {

esito_lettura lettura_senza_modulo(const QString& errore) {
    esito_lettura e;
    e.motivo = errore;
    return e;
}

} // namespace

KTP_INOLTRA(lettura, KTP_FUNZIONI_LETTURA);
