// The print system's functions as the executable has them: forwarded to the module that holds
// libcups, loaded by the first job that prints or asks of a queue.
#include "modulo_cups.h"

namespace {

esito_cups esito_senza_modulo(const QString& coda, const QString& errore) {
    esito_cups e;
    e.coda = coda;
    e.messaggio = errore;
    return e;
}

descrizione_coda coda_senza_modulo(const QString& coda, const QString& errore) {
    descrizione_coda d;
    d.nome = coda;
    d.errore = errore;
    return d;
}

} // namespace

KTP_INOLTRA(cups, KTP_FUNZIONI_CUPS);
