// A file of the lowest folder that includes from its own folder: it compiles.
#include "common/messaggi.h"

int giusto() {
    return risposta_si;
}
