#pragma once

#include "supporti_cups.h"

#include "job/impostazioni.h"

#include <QPageSize>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The paper of one job, decided once before it: the page, the sheet or a label printer's
// stock, the media sent, the turn, the resolution and where the dots begin. The message, the
// document, the media and page size sent to CUPS, the preflight, the preview and the window
// all read it.

// The grid of the program's PDFs of no resolution of their own (a --pdf without --dpi, the
// print dialog's file): fine enough that no device's dots are lost in it.
constexpr double dpi_griglia_pdf = 1200;

// What a destination asks of the paper.
struct richiesta_carta {
    // The queue the document goes to (or whose paper the window's preview shows); nullptr for
    // a file. A queue that could not be described has its errore set.
    const descrizione_coda* coda = nullptr;
    QPageSize pagina{QPageSize::A4}; // the page asked for: --pagina, a template's, the window's
    QString supporto;                // one of the queue's media asked for by name or size
    // The dots the document is for: the printer's, --dpi; 0 for a PDF of no resolution, whose
    // page stays exact in millimetres on a grid of dpi_griglia, its module on dots of
    // dpi_punti.
    double dpi = 0;
    double dpi_griglia = dpi_griglia_pdf;
    double dpi_punti = 300;
    // A picture of a sheet printer's page (the window's preview): the page only, no media.
    bool solo_pagina = false;
};

// The sheet fields the user gave: all of them (a template, a job file, the window's fields)
// or the ones named (the command line's sheet options, none when none was given). On a label
// printer, the fields not given are its stock's.
struct foglio_dato {
    bool intero = true;
    std::vector<QString impostazioni_etichette::*> campi;
    bool dato() const { return intero || !campi.empty(); }
};

struct carta_lavoro {
    // The page the job draws on, in points: whole dots at dpi_documento when the document has
    // a resolution (at most half a dot from the paper's size), turned when the label lies
    // turned on it.
    QSizeF pagina_punti;
    QSizeF carta_mm;                        // the paper as it is fed, exact
    double dpi_documento = dpi_griglia_pdf; // the grid the document is drawn on
    double dpi_punti = 300;    // the dots the module goes on and the preflight reads at
    bool punti_interi = false; // the page whole dots at dpi_documento
    QPointF inizio_punti;      // where the printer's dots begin on the paper (less than one)
    bool girata = false;       // the label lies turned on its paper
    bool etichette = false;    // a label printer's stock: one label a page
    QString media;             // the name sent to CUPS in "media"; empty: none (a file)
    QString nome;              // the paper as a person reads it: "2 × 1 in (50,8 × 25,4 mm)"
    QString messaggio;         // what a label printer's stock is, for the user
    QStringList avvisi;        // content outside the media's printable area
    QString errore;            // why the job cannot go on that paper; empty when it can
};

// The job's paper for a destination: the settings' sheet becomes a label printer's stock
// where the user gave no sheet (one label of the media asked for, else the queue's default),
// and the label as drawn (turned: width and height swapped); the module goes on the dots
// unless chosen. On a label printer a one-label sheet goes on the queue's media within 1 mm
// (either way round), else made to measure when the queue takes that size, else it is
// refused; a roll is cut to its length. A sheet printer's page goes the same way.
carta_lavoro decidi_carta(impostazioni_lavoro& imp, const richiesta_carta& richiesta,
                          const foglio_dato& foglio);

// The turn of a label printer's one-label sheet: as chosen, or a label taller than wide
// whose content is wider than tall.
bool etichetta_da_girare(const impostazioni_etichette& imp, double punti_font);

// The stock's sheet for a label printer (one label of its media asked for or default, cut to
// the roll's length): the sheet fields it fills; nullopt when the queue is no label printer.
std::optional<impostazioni_etichette> foglio_della_coda(const impostazioni_etichette& imp,
                                                        const descrizione_coda& coda,
                                                        const QString& supporto = {});

// A page of mm at dpi in whole dots, in points: at most half a dot from mm.
QSizeF punti_interi(QSizeF mm, double dpi);
