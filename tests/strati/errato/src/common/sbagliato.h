#pragma once

// A file of the lowest folder that includes the window: the scan must refuse it.
#include "ui/KTF0STRV.h"
