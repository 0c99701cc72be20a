#pragma once

// A file of the settings that climbs out of its own folder to the lists of codes.
#include "job/../lavori/elenco.h"
