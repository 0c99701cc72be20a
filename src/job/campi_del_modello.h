#pragma once

#include "impostazioni.h"

#include "modelli/modelli.h"

// The sheet fields a template fills, in the window's order, each with the template's text.
struct campo_del_modello {
    QString impostazioni_etichette::*campo;
    QString campi_modello::*valore;
};
extern const campo_del_modello campi_del_modello[8];

// The template's values as the sheet fields take them: digits 0 to 9 and the number reader's
// decimal separator, whatever digits the locale writes.
campi_modello testi_per_i_campi(const modello_etichette& m);

// Fills the settings' sheet fields with the template's values; nothing else changes.
void applica_modello(impostazioni_etichette& imp, const modello_etichette& m);
