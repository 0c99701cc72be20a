/*
 * Draws text, boxes and lines through a Qt painter and measures text with the same fonts. The
 * drawing methods ask pittore() for the painter and leave the drawing out when it gives nullptr;
 * Print still ends with dopo_print, and Cls still returns to the origin. Measuring and printing
 * share one cached font, made by font_qt() for the current setting, device and resolution, so a
 * text is drawn with the metrics it was measured with.
 */
#include "superficie_qpainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRawFont>

#include <cmath>

namespace {

// Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight: 0xFF8000 gives 255,
// 128, 0.
QColor qt(colore_rgb c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

} // namespace

superficie_qpainter::superficie_qpainter() = default;

superficie_qpainter::~superficie_qpainter() = default;

void superficie_qpainter::riquadro_pixel(int x, int y, int larghezza, int altezza,
                                         colore_rgb colore) {
    const QRect r(x, y, larghezza, altezza);
    if (r.isEmpty()) return;
    if (QPainter* p = pittore()) p->fillRect(r, qt(colore));
}

void superficie_qpainter::linea_pixel(int c1, int r1, int c2, int r2, int larghezza,
                                      colore_rgb colore) {
    if (QPainter* p = pittore()) {
        // Without smoothing a line fills whole pixels; with it, an edge lying between two pixels
        // would spread as a paler tone over both.
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(qt(colore), larghezza));
        p->drawLine(QPointF(c1, r1), QPointF(c2, r2));
    }
}

const superficie_qpainter::font_misurato& superficie_qpainter::font_qt() const {
    const QPaintDevice* d = dispositivo();
    const double x = dpi_x(), y = dpi_y();
    // The resolution is compared besides the device, since the same pointer can come back with
    // another one. The reference returned holds until the next miss or dispositivo_cambiato().
    if (misure && stesso_font(misure->impostato, font) && misure->dispositivo == d &&
        misure->dpi_x == x && misure->dpi_y == y)
        return *misure;
    QFont f(font.Name);
    // Qt refuses a point size of zero or less, so 1 takes its place; the callers here have already
    // turned such a font away.
    f.setPointSizeF(font.Size > 0 ? font.Size : 1);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    // Underline and strike-out are drawn here, by the rule the PDF follows too.
    f.setStyleStrategy(QFont::PreferMatch);
    misure.reset();
    const QFontMetricsF metriche(f, const_cast<QPaintDevice*>(d));
    const bool linee = font.Underline || font.Strikethrough;
    // The face's tables are read just when a line is to be drawn; linee_del_font returns before it
    // needs them otherwise.
    misure.emplace(font_misurato{font, d, x, y, f, metriche,
                                 linee ? metriche_qt(QRawFont::fromFont(f)) : metriche_faccia{}});
    return *misure;
}

double superficie_qpainter::TextWidth(const QString& testo) const {
    if (!(font.Size > 0)) return 0;
    return da_pixel_x(font_qt().metriche.horizontalAdvance(testo));
}

double superficie_qpainter::TextHeight(const QString&) const {
    if (!(font.Size > 0)) return 0;
    return da_pixel_y(font_qt().metriche.height());
}

void superficie_qpainter::Print(const QString& testo, forma_print forma) {
    // A font of no size draws nothing and takes no room.
    if (font.Size > 0 && !testo.isEmpty()) {
        pagina_usata(true);
        if (QPainter* p = pittore()) {
            const font_misurato& f = font_qt();
            if (p->font() != f.qt) p->setFont(f.qt);
            p->setPen(qt(colore_testo));
            // Qt places text by its baseline, while the current position is the top of the line:
            // the ascent makes up the difference.
            const QPointF base(in_pixel_x(corrente_x),
                               in_pixel_y(corrente_y) + f.metriche.ascent());
            p->drawText(base, testo);
            linee_del_font(*p, f, base, f.metriche.horizontalAdvance(testo));
        }
    }
    // Outside the test above, so an empty text or a missing painter still goes through the same
    // step after printing.
    dopo_print(testo, forma);
}

void superficie_qpainter::linee_del_font(QPainter& p, const font_misurato& f, QPointF base,
                                         double larghezza) const {
    if (!font.Underline && !font.Strikethrough) return;
    // The em in pixels, as the PDF takes it: the points at the device's resolution.
    const linee_testo l = linee_del_testo(f.tabelle, std::round(font.Size * dpi_y() / 72));
    const QColor c = qt(colore_testo);
    if (font.Underline)
        p.fillRect(QRectF(base.x(), base.y() + l.sotto_y, larghezza, l.sotto_spessore), c);
    if (font.Strikethrough)
        p.fillRect(QRectF(base.x(), base.y() + l.barra_y, larghezza, l.barra_spessore), c);
}

void superficie_qpainter::Cls() {
    if (QPainter* p = pittore()) {
        const QSizeF pixel = pixel_superficie();
        p->fillRect(QRectF(QPointF(0, 0), pixel), qt(colore_fondo));
    }
    corrente_x = 0;
    corrente_y = 0;
}
