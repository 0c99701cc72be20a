#pragma once

// A file of the lowest layer that includes the window: the layer check must refuse it.
#include "ui/KTF0STRV.h"
