#pragma once

#include "oggetto_grafico.h"

#include <QSizeF>

// What every drawing target keeps the same, so that a label lands on the same pixels on the
// printer, in a PDF and in the picture: the current unit and position, the pen, the font and
// the colours, and the pixel rules of lines and boxes. Every position is converted to device
// pixels at the device's own resolution and rounds to the nearest pixel, halves upwards. A line
// covers the pixels from its start up to, not including, its end, so a line of no length draws
// nothing; a vertical line DrawWidth 1 wide fills exactly one pixel column, the one its x
// rounds to. A filled box covers the pixels from one corner up to, not including, the opposite
// one. Like every drawing operation, a line or a box leaves the current point at its end and
// the page used.
class superficie_pixel : public oggetto_grafico {
  public:
    superficie_pixel();

    int ScaleMode() const override { return scala; }
    void ScaleMode(int unita) override;
    double ScaleX(double v, int da, int a) const override;
    double ScaleY(double v, int da, int a) const override;

    double CurrentX() const override { return corrente_x; }
    void CurrentX(double x) override { corrente_x = x; }
    double CurrentY() const override { return corrente_y; }
    void CurrentY(double y) override { corrente_y = y; }

    void Line(double x1, double y1, double x2, double y2, colore_rgb colore) override;
    void LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) override;
    int DrawWidth() const override { return spessore; }
    void DrawWidth(int pixel) override { spessore = pixel < 1 ? 1 : pixel; }

    carattere_font Font() const override { return font; }
    void Font(const carattere_font& f) override { font = f; }
    void ForeColor(colore_rgb colore) override { colore_testo = colore; }
    void BackColor(colore_rgb colore) override { colore_fondo = colore; }

    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    // The device's resolution.
    virtual double dpi_x() const = 0;
    virtual double dpi_y() const = 0;

  protected:
    // The size of the surface in device pixels.
    virtual QSizeF pixel_superficie() const = 0;
    // The drawing itself, in whole device pixels: a filled box (never empty), and a slanted
    // line of that pen width between two pixels.
    virtual void riquadro_pixel(int x, int y, int larghezza, int altezza, colore_rgb colore) = 0;
    virtual void linea_pixel(int c1, int r1, int c2, int r2, int larghezza, colore_rgb colore) = 0;

    double in_pixel_x(double v) const;
    double in_pixel_y(double v) const;
    double da_pixel_x(double v) const;
    double da_pixel_y(double v) const;
    // Where Print leaves the current point after testo, in each of its two forms.
    void dopo_print(const QString& testo, forma_print forma);

    double corrente_x = 0;
    double corrente_y = 0;
    int spessore = 1;
    carattere_font font;
    colore_rgb colore_testo = nero;
    colore_rgb colore_fondo = bianco;

  private:
    int scala = unita_twip;
};
