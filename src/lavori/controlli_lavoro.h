#pragma once

#include "file_lavoro.h"

// A value of a job file that its field refuses, with the field's own message, as the window
// refuses it on leaving the field: naming the file, the line and the key; the empty text when
// every value read passes. Only the keys the file holds are checked; a job file may keep a
// sheet without its code.
QString rifiuto_del_file(const lettura_lavoro& l, const impostazioni_etichette& imp);
