#include "modulo_cups.h"

#include "common/moduli.h"

namespace {
constexpr tavola_cups tavola{&invia_a_cups,
                             &stampante_predefinita_cups,
                             &risoluzione_cups,
                             &descrivi_coda_cups,
                             &code_cups,
                             &chiedi_situazione,
                             &sistema_di_stampa_irraggiungibile};
} // namespace

KTP_TAVOLA_DEL_MODULO {
    return versione == tavola_cups::versione ? &tavola : nullptr;
}
