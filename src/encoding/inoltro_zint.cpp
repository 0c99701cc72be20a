// The encoders of simboli_zint.h as the executable has them: forwarded to the module that
// holds libzint, loaded by the first two-dimensional or GS1 symbol.
#include "modulo_zint.h"

#include "common/moduli.h"

namespace {

using zint = modulo<tavola_zint>;

// A missing or broken module refuses the code, with the module named.
risultato_codifica senza_modulo() {
    risultato_codifica r;
    r.errore = errore_codifica::dati;
    r.messaggio = zint::errore();
    return r;
}

risultato_codifica inoltra(tavola_zint::codifica tavola_zint::*funzione, QStringView codice,
                           const opzioni_simbolo& o) {
    const tavola_zint* t = zint::tavola();
    return t ? (t->*funzione)(codice, o) : senza_modulo();
}

} // namespace

risultato_codifica codifica_data_matrix(QStringView codice, const opzioni_simbolo& o) {
    return inoltra(&tavola_zint::data_matrix, codice, o);
}
risultato_codifica codifica_qr(QStringView codice, const opzioni_simbolo& o) {
    return inoltra(&tavola_zint::qr, codice, o);
}
risultato_codifica codifica_gs1_data_matrix(QStringView codice, const opzioni_simbolo& o) {
    return inoltra(&tavola_zint::gs1_data_matrix, codice, o);
}
risultato_codifica codifica_gs1_128(QStringView codice, const opzioni_simbolo& o) {
    return inoltra(&tavola_zint::gs1_128, codice, o);
}
