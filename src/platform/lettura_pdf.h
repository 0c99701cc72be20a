#pragma once

#include "lettura_etichette.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

// Reading labels back from the very PDF that is written or sent: its pages drawn by poppler's
// pdftoppm (a renderer independent of our writer, run as a program of its own, see
// raster_pdftoppm.h) at the destination's resolution, with no anti-aliasing, as a printer's
// dots; each label cut from its own rectangle and read as leggi_etichetta reads it.
//
// Lengths are in the page's units: PDF points (1/72 inch) from the page's top-left corner,
// x to the right and y downwards.

// A text on a label: where it lies and how the messages name it (see testo_sull_etichetta).
struct testo_nel_documento {
    QRectF riquadro;
    QString nome;
    bool del_codice = false;
};

// One label as the document placed it.
struct etichetta_nel_documento {
    int pagina = 0;  // from 0
    QRectF riquadro; // the label
    const riga_tipo_codifica* tipo = nullptr;
    QString codice;             // as the encoder took it (upper-cased where the type does)
    QString strisce;            // the encoder's strips
    int colonne = 0, righe = 0; // a square symbol's modules; 0 for a linear one
    double modulo = 0;          // one module as drawn
    QRectF barre;               // where the bars are; empty when not known
    std::vector<testo_nel_documento> testi;
};

struct lettura_documento {
    QString errore;                   // the PDF could not be opened or drawn; then esiti is empty
    std::vector<esito_lettura> esiti; // one a label, in order
};

// Reads every label of pdf at dpi dots per inch. Labels of the same place, code and texts are
// read once, whatever their page: the same drawing at the same place of a page gives the same
// dots.
// girata: the pages lie turned on their paper (scrittore_pdf::gira_pagine), the labels' places
// are on the pages as drawn: each page is drawn whole and turned back before it is read.
lettura_documento leggi_etichette_pdf(const QByteArray& pdf, double dpi,
                                      const std::vector<etichetta_nel_documento>& etichette,
                                      bool girata = false);

// Page pagina (from 0) of pdf as the preflight sees it, grey; a null image when it cannot be
// drawn. zona, in the picture's pixels, draws only that part of the page.
QImage pagina_pdf(const QByteArray& pdf, int pagina, double dpi, const QRect& zona = {});
