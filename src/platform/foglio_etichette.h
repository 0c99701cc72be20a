#pragma once

#include "supporti_cups.h"

#include "job/impostazioni.h"

#include <QSizeF>
#include <QString>

#include <optional>

// A label printer's stock as the sheet: one label a page, the page the queue's media.

// The paper of a job on a label printer.
struct carta_etichette {
    supporto_coda supporto; // the page, exact, and where the printer's dots begin on it
    QString media;          // the name sent to CUPS (a roll's: "Custom.WxH" in points)
    bool rotolo = false;    // cut from a continuous roll to the length asked
};

// The paper for a sheet of one label of etichetta_mm (width x height, either way round) on a
// label printer: on a roll with lunghezza_mm > 0, the roll's width (its default media's) cut
// to that length; otherwise the queue's media nearest to the label, within about 1 mm.
// nullopt when the queue is no label printer or has no such media (the page stays the sheet's).
std::optional<carta_etichette> carta_per_etichetta(const descrizione_coda& coda,
                                                   QSizeF etichetta_mm, double lunghezza_mm);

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

// The message that says which media the sheet became: "Stampante di etichette ZPL: un'etichetta
// per pagina di custom_2x1in_2x1in (50,80 × 25,40 mm)".
QString testo_foglio_predefinito(const QString& coda, const supporto_coda& supporto);
