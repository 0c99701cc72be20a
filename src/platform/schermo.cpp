#include "schermo.h"

#include "render/oggetto_grafico.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QScreen* schermo() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}
} // namespace

double dpi_schermo_x() {
    QScreen* s = schermo();
    return s ? s->logicalDotsPerInchX() : 96;
}
double dpi_schermo_y() {
    QScreen* s = schermo();
    return s ? s->logicalDotsPerInchY() : 96;
}
double larghezza_schermo_twip() {
    QScreen* s = schermo();
    return (s ? s->geometry().width() : 1024) / dpi_schermo_x() * twip_per_pollice;
}
double altezza_schermo_twip() {
    QScreen* s = schermo();
    return (s ? s->geometry().height() : 768) / dpi_schermo_y() * twip_per_pollice;
}
