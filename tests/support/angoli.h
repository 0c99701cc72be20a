#pragma once

#include "correzione/correzione.h"
#include "modelli/modelli.h"

#include <QImage>
#include <QPointF>

#include <optional>
#include <vector>

// Where a label's top-left corner mark lies in a page rasterised without anti-aliasing, near
// where it is expected (in pixels from the paper's edge): the column of its vertical arm, read
// just below the corner, and the row of its horizontal arm, read just right of it. Marks of a
// neighbour farther than raggio pixels do not count; nullopt when no mark is there.
std::optional<QPointF> angolo_vicino(const QImage& pagina, QPointF atteso, int raggio = 4);

// Pixels of a page for mm at dpi.
inline double in_pixel(double mm, int dpi) {
    return mm / 25.4 * dpi;
}

// How far the pixel whose centre is at c lies from the true place t, in pixels: 0 when t is
// inside it.
double scarto(double c, double t);

// Where position p (from 1, along the rows) of a template's sheet starts, in mm.
QPointF posto_mm(const modello_etichette& m, int p);

// The positions of a page rasterised at dpi that hold a label, each checked (a test failure
// otherwise) to lie within a device pixel of where the sheet says, moved and scaled as the
// correction says.
std::vector<int> posti_con_etichetta(const QImage& pagina, const modello_etichette& m, int dpi,
                                     const correzione_stampante& c = {});
