#include "superficie_qpainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <cmath>

namespace {

int al_pixel(double v) {
    const double r = std::floor(v + 0.5);
    // Far outside any page (or not a number): clamp, so the conversion to int stays defined.
    constexpr double limite = 1e9;
    if (std::isnan(r)) return int(-limite);
    return int(std::clamp(r, -limite, limite));
}

QColor qt(colore_rgb c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// From a up to, not including, b, in either direction.
std::pair<int, int> intervallo(int a, int b) {
    return a <= b ? std::pair{a, b} : std::pair{b + 1, a + 1};
}

} // namespace

superficie_qpainter::superficie_qpainter() : font(font_predefinito()) {}

superficie_qpainter::~superficie_qpainter() = default;

void superficie_qpainter::ScaleMode(int unita) {
    if (unita_per_pollice(unita, 1) > 0) scala = unita;
}

double superficie_qpainter::ScaleX(double v, int da, int a) const {
    const double u_da = unita_per_pollice(da, dpi_x());
    const double u_a = unita_per_pollice(a, dpi_x());
    return u_da > 0 && u_a > 0 ? v / u_da * u_a : 0;
}

double superficie_qpainter::ScaleY(double v, int da, int a) const {
    const double u_da = unita_per_pollice(da, dpi_y());
    const double u_a = unita_per_pollice(a, dpi_y());
    return u_da > 0 && u_a > 0 ? v / u_da * u_a : 0;
}

// Drawing runs in pixels: that case needs no conversion.
double superficie_qpainter::in_pixel_x(double v) const {
    return scala == unita_pixel ? v : ScaleX(v, scala, unita_pixel);
}
double superficie_qpainter::in_pixel_y(double v) const {
    return scala == unita_pixel ? v : ScaleY(v, scala, unita_pixel);
}
double superficie_qpainter::da_pixel_x(double v) const {
    return ScaleX(v, unita_pixel, scala);
}
double superficie_qpainter::da_pixel_y(double v) const {
    return ScaleY(v, unita_pixel, scala);
}

void superficie_qpainter::riempi(const QRect& r, colore_rgb colore) {
    if (r.isEmpty()) return;
    if (QPainter* p = pittore()) p->fillRect(r, qt(colore));
}

void superficie_qpainter::Line(double x1, double y1, double x2, double y2, colore_rgb colore) {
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
        const auto [da, a] = intervallo(r1, r2);
        riempi(QRect(c1 - prima_fetta, da, spessore, a - da), colore);
        return;
    }
    if (r1 == r2) {
        const auto [da, a] = intervallo(c1, c2);
        riempi(QRect(da, r1 - prima_fetta, a - da, spessore), colore);
        return;
    }
    if (QPainter* p = pittore()) {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(qt(colore), spessore));
        p->drawLine(QPointF(c1, r1), QPointF(c2, r2));
    }
}

void superficie_qpainter::LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) {
    const int c1 = al_pixel(in_pixel_x(x1));
    const int c2 = al_pixel(in_pixel_x(x2));
    const int r1 = al_pixel(in_pixel_y(y1));
    const int r2 = al_pixel(in_pixel_y(y2));
    corrente_x = x2;
    corrente_y = y2;
    pagina_usata(true);
    riempi(QRect(std::min(c1, c2), std::min(r1, r2), std::abs(c2 - c1), std::abs(r2 - r1)), colore);
}

const superficie_qpainter::font_misurato& superficie_qpainter::font_qt() const {
    const QPaintDevice* d = dispositivo();
    const double x = dpi_x(), y = dpi_y();
    if (misure && stesso_font(misure->impostato, font) && misure->dispositivo == d &&
        misure->dpi_x == x && misure->dpi_y == y)
        return *misure;
    QFont f(font.Name);
    f.setPointSizeF(font.Size > 0 ? font.Size : 1);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.Strikethrough);
    f.setStyleStrategy(QFont::PreferMatch);
    misure.reset();
    misure.emplace(font_misurato{font, d, x, y, f, QFontMetricsF(f, const_cast<QPaintDevice*>(d))});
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
            p->drawText(
                QPointF(in_pixel_x(corrente_x), in_pixel_y(corrente_y) + f.metriche.ascent()),
                testo);
        }
    }
    if (forma == forma_print::continua) {
        corrente_x += TextWidth(testo);
    } else {
        corrente_x = 0;
        corrente_y += TextHeight(testo);
    }
}

void superficie_qpainter::Cls() {
    if (QPainter* p = pittore()) {
        const QSizeF pixel = pixel_superficie();
        p->fillRect(QRectF(QPointF(0, 0), pixel), qt(colore_fondo));
    }
    corrente_x = 0;
    corrente_y = 0;
}

double superficie_qpainter::Width() const {
    return pixel_superficie().width() / dpi_x() * twip_per_pollice;
}
double superficie_qpainter::Height() const {
    return pixel_superficie().height() / dpi_y() * twip_per_pollice;
}
double superficie_qpainter::ScaleWidth() const {
    return da_pixel_x(pixel_superficie().width());
}
double superficie_qpainter::ScaleHeight() const {
    return da_pixel_y(pixel_superficie().height());
}
