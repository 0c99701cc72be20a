#include "modulo_cups.h"

KTP_DEFINISCI_MODULO(cups, KTP_FUNZIONI_CUPS);
