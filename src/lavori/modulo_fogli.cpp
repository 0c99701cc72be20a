#include "modulo_fogli.h"

KTP_DEFINISCI_MODULO(fogli, KTP_FUNZIONI_FOGLI);
