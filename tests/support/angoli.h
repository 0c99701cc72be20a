#pragma once

#include <QImage>
#include <QPointF>

#include <optional>

// Where a label's top-left corner mark lies in a page rasterised without anti-aliasing, near
// where it is expected (in pixels from the paper's edge): the column of its vertical arm, read
// just below the corner, and the row of its horizontal arm, read just right of it. Marks of a
// neighbour farther than raggio pixels do not count; nullopt when no mark is there.
std::optional<QPointF> angolo_vicino(const QImage& pagina, QPointF atteso, int raggio = 4);

// Pixels of a page for mm at dpi.
inline double in_pixel(double mm, int dpi) {
    return mm / 25.4 * dpi;
}
