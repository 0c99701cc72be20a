#pragma once

// A file of the settings that includes the lists of codes, a folder beside it that it does not use.
#include "lavori/elenco.h"
