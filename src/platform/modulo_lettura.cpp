#include "modulo_lettura.h"

#include "common/moduli.h"

namespace {
constexpr tavola_lettura tavola{&leggi_etichetta, &testo_letto_come_codice, &leggi_etichette_pdf,
                                &pagina_pdf};
} // namespace

KTP_TAVOLA_DEL_MODULO {
    return versione == tavola_lettura::versione ? &tavola : nullptr;
}
