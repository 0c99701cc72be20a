/*
 * Hands out the table of libzint encoders, or null when another table version is asked for.
 */
#include "modulo_zint.h"

#include "common/moduli.h"

namespace {
// Same order as the fields of tavola_zint: the pointers share one type, so a swap would compile.
constexpr tavola_zint tavola{&codifica_data_matrix, &codifica_qr, &codifica_gs1_data_matrix,
                             &codifica_gs1_128};
} // namespace

KTP_TAVOLA_DEL_MODULO {
    return versione == tavola_zint::versione ? &tavola : nullptr;
}
