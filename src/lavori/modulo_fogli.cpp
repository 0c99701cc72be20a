#include "modulo_fogli.h"

#include "common/moduli.h"

namespace {
constexpr tavola_fogli tavola{&leggi_foglio};
} // namespace

KTP_TAVOLA_DEL_MODULO {
    return versione == tavola_fogli::versione ? &tavola : nullptr;
}
