#pragma once

#include "impostazioni.h"

#include <array>

// The checks made when the focus leaves a numeric field, in the window's tab order: a value that
// reads 0 is refused with the field's message. A font multiplier is checked only while its text
// has content (the window shows it only then). The code field has its own checks, which come in
// this order where the entry without a message stands.
struct controllo_campo {
    QString impostazioni_etichette::*campo;
    const char* messaggio; // nullptr: the code field's place
    QString impostazioni_etichette::*testo_del_moltiplicatore;
};

extern const std::array<controllo_campo, 13> controlli_campi;

// The field's message when its text reads 0, else the empty text.
QString rifiuto_del_campo(const controllo_campo& c, const QString& testo);

// The first free label's check: a whole number from 1 to the labels of a sheet; the message,
// or the empty text when it passes. An empty field means the first label.
QString rifiuto_prima_etichetta(const impostazioni_etichette& imp);
