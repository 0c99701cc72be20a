#pragma once

#include "supporti_cups.h"

#include "job/impostazioni.h"

#include <QSizeF>
#include <QString>

#include <optional>

// A label printer's stock as the sheet: one label a page.

// Why a roll cannot be cut to lunghezza_mm on the queue, or empty when it can (or the queue
// takes no roll).
QString rifiuto_lunghezza_rotolo(const descrizione_coda& coda, double lunghezza_mm);

// Whether the settings' sheet is one label a page: one row, one column.
bool una_etichetta_per_pagina(const impostazioni_etichette& imp);

// The sheet fields for one label of mm a page: rows and columns 1, margins and gaps 0.
void foglio_di_una_etichetta(impostazioni_etichette& imp, QSizeF mm);

// Whether a label's content, bars and texts, is wider than tall (the bars' width from the
// code's modules, the height from the bars and the lines of text under them); a label of it
// designed taller than wide is then printed turned.
bool contenuto_piu_largo_che_alto(const impostazioni_etichette& imp, double punti_font);
