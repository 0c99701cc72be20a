// A file of the settings that includes the lists of codes, beside it but not on its line: its
// folder's tree has no lavori folder.
#include "lavori/elenco.h"

int sbagliato_accanto() {
    return 0;
}
