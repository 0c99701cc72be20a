#include "modulo_lettura.h"

KTP_DEFINISCI_MODULO(lettura, KTP_FUNZIONI_LETTURA);
