// leggi_foglio as the executable has it: forwarded to the module that holds liborcus's parser,
// loaded by the first spreadsheet read.
#include "modulo_fogli.h"

KTP_INOLTRA(fogli, KTP_FUNZIONI_FOGLI);
