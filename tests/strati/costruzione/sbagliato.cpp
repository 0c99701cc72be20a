// A file of the lowest layer that includes the window: its layer's tree has no ui folder.
#include "ui/KTF0STRV.h"

int sbagliato() {
    return 0;
}
