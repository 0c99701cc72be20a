#pragma once

#include "render/oggetto_grafico.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include <optional>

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

    // The device's resolution, read afresh each time: a printer's may change between jobs.
    virtual double dpi_x() const = 0;
    virtual double dpi_y() const = 0;

  protected:
    // The device and its painter, begun on first use; nullptr when the device refuses it.
    virtual QPainter* pittore() = 0;
    // The size of the surface in device pixels.
    virtual QSizeF pixel_superficie() const = 0;
    virtual QPaintDevice* dispositivo() const = 0;

    // The device, or its resolution, has changed: the font's metrics are taken again.
    void dispositivo_cambiato() { misure.reset(); }

  private:
    double in_pixel_x(double v) const;
    double in_pixel_y(double v) const;
    double da_pixel_x(double v) const;
    double da_pixel_y(double v) const;
    // The Qt font of the current setting and its metrics on the device, made once per
    // setting and device.
    struct font_misurato {
        carattere_font impostato;
        const QPaintDevice* dispositivo;
        double dpi_x, dpi_y;
        QFont qt;
        QFontMetricsF metriche;
    };
    const font_misurato& font_qt() const;
    void riempi(const QRect& pixel, colore_rgb colore);

    int scala = unita_twip;
    double corrente_x = 0;
    double corrente_y = 0;
    int spessore = 1;
    carattere_font font;
    colore_rgb colore_testo = nero;
    colore_rgb colore_fondo = bianco;
    mutable std::optional<font_misurato> misure;
};
