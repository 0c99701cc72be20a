#include "modulo_zint.h"

KTP_DEFINISCI_MODULO(zint, KTP_FUNZIONI_ZINT);
