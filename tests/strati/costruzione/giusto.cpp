// A file of the lowest layer that includes from its own layer: it compiles.
#include "common/messaggi.h"

int giusto() {
    return risposta_si;
}
