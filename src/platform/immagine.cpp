#include "immagine.h"

#include <QTransform>

#include <cmath>

namespace {
int pixel_da_twip(double twip, double dpi) {
    const double p = std::round(twip / twip_per_pollice * dpi);
    return p > 0 ? int(std::min(p, double(pixel_massimi_immagine))) : 1;
}
} // namespace

immagine_qt::immagine_qt(double dpi_x, double dpi_y) : risoluzione_x(dpi_x), risoluzione_y(dpi_y) {
    ridimensiona(1, 1);
}

immagine_qt::~immagine_qt() {
    if (pittore_qt.isActive()) pittore_qt.end();
}

void immagine_qt::ridimensiona(int larghezza, int altezza) {
    if (pittore_qt.isActive()) pittore_qt.end();
    dispositivo_cambiato();
    figura = QImage(larghezza, altezza, QImage::Format_RGB32);
    figura.fill(Qt::white);
    figura.setDotsPerMeterX(int(std::round(dpi_x() / 0.0254)));
    figura.setDotsPerMeterY(int(std::round(dpi_y() / 0.0254)));
    da_girare = true;
}

void immagine_qt::Width(double twip) {
    ridimensiona(pixel_da_twip(twip, dpi_x()), figura.height());
}
void immagine_qt::Height(double twip) {
    ridimensiona(figura.width(), pixel_da_twip(twip, dpi_y()));
}

QPainter* immagine_qt::pittore() {
    if (!pittore_qt.isActive()) {
        if (!pittore_qt.begin(&figura)) return nullptr;
        pittore_qt.setRenderHint(QPainter::Antialiasing, false);
    }
    da_girare = true;
    return &pittore_qt;
}

void immagine_qt::gira(bool g) {
    girata = g;
    da_girare = true;
}

QSizeF immagine_qt::twip_mostrati() const {
    const QSizeF pagina(Width(), Height());
    return girata ? pagina.transposed() : pagina;
}

const QImage& immagine_qt::immagine() {
    if (pittore_qt.isActive()) pittore_qt.end();
    if (!girata) return figura;
    // A whole quarter, pixel for pixel, as the document lies turned on its paper.
    if (da_girare) mostrata = figura.transformed(QTransform().rotate(-90));
    da_girare = false;
    return mostrata;
}
