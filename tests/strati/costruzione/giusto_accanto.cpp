// A file of the lists of codes that includes the settings, the folder beside it that its line
// names: it compiles.
#include "job/impostazioni.h"

int giusto_accanto() {
    return int(sizeof(impostazioni_etichette) > 0);
}
