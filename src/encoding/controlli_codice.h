#pragma once

#include "catalogo.h"

#include <QString>

// The code field's own rules, while typing and on leaving it.

// What becomes of a typed character under the coding type's rules: the character to insert
// (upper-cased where the type says so), or 0 when the key is refused; refusing asks for the
// system beep. Backspace (8) always passes.
struct tasto_filtrato {
    char32_t carattere;
    bool segnale_acustico;
};
tasto_filtrato codice_KeyPress(char32_t tasto, const regole_codifica& regole);

// The warning for a code field text on leaving it, or the empty text when it passes.
QString codice_Validate(const QString& testo, const regole_codifica& regole);

// A code as typing it in the code field would leave it: the type's upper-casing, every other
// character as it is (the checks refuse what the type does not take).
QString come_digitato(QString codice, const regole_codifica& regole);
