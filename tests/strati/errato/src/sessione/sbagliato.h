#pragma once

// A file of the session that includes the widget services, beside it and not on its line.
#include "servizi/messaggi_qt.h"
