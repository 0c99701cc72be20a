/*
 * Turns lines and boxes given in the current unit into whole-pixel rectangles or slanted lines,
 * which the derived class draws. Each coordinate is converted and rounded on its own before any
 * size is taken, so shapes sharing an edge meet on the same pixel. The current position keeps the
 * unrounded end point, so rounding does not build up.
 */
#include "superficie_pixel.h"

#include "regole_pixel.h"

#include <cstdlib>

superficie_pixel::superficie_pixel() : font(font_predefinito()) {}

// An unknown code keeps the old unit, so scala stays convertible; the current position's numbers
// are not rescaled.
void superficie_pixel::ScaleMode(int unita) {
    if (unita_per_pollice(unita, 1) > 0) scala = unita;
}

// Goes through inches: 25.4 mm at 300 dpi is 1 inch, then 300 pixels. An unknown unit gives 0
// instead of a division by zero.
double superficie_pixel::ScaleX(double v, int da, int a) const {
    const double u_da = unita_per_pollice(da, dpi_x());
    const double u_a = unita_per_pollice(a, dpi_x());
    return u_da > 0 && u_a > 0 ? v / u_da * u_a : 0;
}

double superficie_pixel::ScaleY(double v, int da, int a) const {
    const double u_da = unita_per_pollice(da, dpi_y());
    const double u_a = unita_per_pollice(a, dpi_y());
    return u_da > 0 && u_a > 0 ? v / u_da * u_a : 0;
}

// Drawing runs in pixels: that case needs no conversion.
double superficie_pixel::in_pixel_x(double v) const {
    return scala == unita_pixel ? v : ScaleX(v, scala, unita_pixel);
}
double superficie_pixel::in_pixel_y(double v) const {
    return scala == unita_pixel ? v : ScaleY(v, scala, unita_pixel);
}
double superficie_pixel::da_pixel_x(double v) const {
    return ScaleX(v, unita_pixel, scala);
}
double superficie_pixel::da_pixel_y(double v) const {
    return ScaleY(v, unita_pixel, scala);
}

void superficie_pixel::Line(double x1, double y1, double x2, double y2, colore_rgb colore) {
    const int c1 = al_pixel(in_pixel_x(x1));
    const int c2 = al_pixel(in_pixel_x(x2));
    const int r1 = al_pixel(in_pixel_y(y1));
    const int r2 = al_pixel(in_pixel_y(y2));
    corrente_x = x2;
    corrente_y = y2;
    pagina_usata(true);
    if (c1 == c2 && r1 == r2) return;
    const int prima_fetta = (spessore - 1) / 2; // the pen's pixels left of (or above) the line
    if (c1 == c2) {
        // Upwards from row 10 to row 5 fills rows 6 to 10: the start is kept, the end left out.
        const auto [da, a] = intervallo_pixel(r1, r2);
        riquadro_pixel(c1 - prima_fetta, da, spessore, a - da, colore);
    } else if (r1 == r2) {
        const auto [da, a] = intervallo_pixel(c1, c2);
        riquadro_pixel(da, r1 - prima_fetta, a - da, spessore, colore);
    } else {
        linea_pixel(c1, r1, c2, r2, spessore, colore);
    }
}

void superficie_pixel::LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) {
    const int c1 = al_pixel(in_pixel_x(x1));
    const int c2 = al_pixel(in_pixel_x(x2));
    const int r1 = al_pixel(in_pixel_y(y1));
    const int r2 = al_pixel(in_pixel_y(y2));
    corrente_x = x2;
    corrente_y = y2;
    pagina_usata(true);
    // Tested after rounding, so a box thinner than a pixel can vanish and riquadro_pixel never
    // gets an empty one.
    if (c1 == c2 || r1 == r2) return;
    riquadro_pixel(std::min(c1, c2), std::min(r1, r2), std::abs(c2 - c1), std::abs(r2 - r1),
                   colore);
}

void superficie_pixel::dopo_print(const QString& testo, forma_print forma) {
    if (forma == forma_print::continua) {
        corrente_x += TextWidth(testo);
    } else {
        // Back to the surface's left edge, not to where the text began.
        corrente_x = 0;
        corrente_y += TextHeight(testo);
    }
}

double superficie_pixel::Width() const {
    return pixel_superficie().width() / dpi_x() * twip_per_pollice;
}
double superficie_pixel::Height() const {
    return pixel_superficie().height() / dpi_y() * twip_per_pollice;
}
double superficie_pixel::ScaleWidth() const {
    return da_pixel_x(pixel_superficie().width());
}
double superficie_pixel::ScaleHeight() const {
    return da_pixel_y(pixel_superficie().height());
}
