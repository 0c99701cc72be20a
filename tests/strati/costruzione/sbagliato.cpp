// A file of the lowest folder that includes the window: its folder's tree has no ui folder.
#include "ui/KTF0STRV.h"

int sbagliato() {
    return 0;
}
