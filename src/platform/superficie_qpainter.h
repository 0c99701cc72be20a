#pragma once

#include "render/oggetto_grafico.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

class QPaintDevice;

// The drawing operations on a QPainter device, shared by the printer and the picture.
//
// Pixels: every position is converted to device pixels at the device's own resolution and rounds
// to the nearest pixel, halves upwards. A line covers the pixels from its start up to, not
// including, its end, so a line of no length draws nothing; a vertical line DrawWidth 1 wide
// fills exactly one pixel column, the one its x rounds to. A filled box covers the pixels from
// one corner up to, not including, the opposite one.
class superficie_qpainter : public oggetto_grafico {
  public:
    superficie_qpainter();
    ~superficie_qpainter() override;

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

    double TextWidth(const QString& testo) const override;
    double TextHeight(const QString& testo) const override;
    void Print(const QString& testo, forma_print forma = forma_print::nuova_riga) override;

    carattere_font Font() const override { return font; }
    void Font(const carattere_font& f) override { font = f; }
    void ForeColor(colore_rgb colore) override { colore_testo = colore; }
    void BackColor(colore_rgb colore) override { colore_fondo = colore; }
    void Cls() override;

    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    // Runs of adjacent one-pixel rectangles of the same rows and colour are drawn as one
    // rectangle covering the same pixels (on by default).
    void unisci_rettangoli(bool si) { unisci = si; }

    // The device's resolution, read afresh each time: a printer's may change between jobs.
    virtual double dpi_x() const = 0;
    virtual double dpi_y() const = 0;

  protected:
    // The device and its painter, begun on first use; nullptr when the device refuses it.
    virtual QPainter* pittore() = 0;
    // The size of the surface in device pixels.
    virtual QSizeF pixel_superficie() const = 0;
    virtual QPaintDevice* dispositivo() const = 0;

    // Draws the rectangle still waiting to be merged.
    void scarica();
    void dimentica_in_attesa() { in_attesa = false; }

  private:
    double in_pixel_x(double v) const;
    double in_pixel_y(double v) const;
    double da_pixel_x(double v) const;
    double da_pixel_y(double v) const;
    QFont font_qt() const;
    void riempi(const QRect& pixel, colore_rgb colore);

    int scala = unita_twip;
    double corrente_x = 0;
    double corrente_y = 0;
    int spessore = 1;
    carattere_font font;
    colore_rgb colore_testo = nero;
    colore_rgb colore_fondo = bianco;

    bool unisci = true;
    bool in_attesa = false;
    QRect rettangolo_in_attesa;
    colore_rgb colore_in_attesa = nero;
};
