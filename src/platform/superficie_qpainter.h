#pragma once

#include "pdf/font_pdf.h"
#include "render/superficie_pixel.h"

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
class superficie_qpainter : public superficie_pixel {
  public:
    superficie_qpainter();
    ~superficie_qpainter() override;

    double TextWidth(const QString& testo) const override;
    double TextHeight(const QString& testo) const override;
    void Print(const QString& testo, forma_print forma = forma_print::nuova_riga) override;
    void Cls() override;

  protected:
    // The device and its painter, begun on first use; nullptr when the device refuses it.
    virtual QPainter* pittore() = 0;
    virtual QPaintDevice* dispositivo() const = 0;

    // The device, or its resolution, has changed: the font's metrics are taken again.
    void dispositivo_cambiato() { misure.reset(); }

    void riquadro_pixel(int x, int y, int larghezza, int altezza, colore_rgb colore) override;
    void linea_pixel(int c1, int r1, int c2, int r2, int larghezza, colore_rgb colore) override;

  private:
    // The Qt font of the current setting and its metrics on the device, made once per
    // setting and device.
    struct font_misurato {
        carattere_font impostato;
        const QPaintDevice* dispositivo;
        double dpi_x, dpi_y;
        QFont qt;
        QFontMetricsF metriche;
        metriche_faccia tabelle; // for the underline and strike-out, as the PDF has them
    };
    const font_misurato& font_qt() const;
    void linee_del_font(QPainter& p, const font_misurato& f, QPointF base, double larghezza) const;

    mutable std::optional<font_misurato> misure;
};
