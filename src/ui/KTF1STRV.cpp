#include "KTF1STRV.h"

#include "platform/schermo.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The picture box: shows what has been drawn on the picture and reports a click.
class superficie_pic : public QWidget {
  public:
    superficie_pic(immagine_qt& immagine, std::function<void()> clic, QWidget* genitore)
        : QWidget(genitore), figura(immagine), al_clic(std::move(clic)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, figura.immagine());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) al_clic();
    }

  private:
    immagine_qt& figura;
    std::function<void()> al_clic;
};

} // namespace

KTF1STRV::KTF1STRV(QWidget* genitore)
    : QDialog(genitore), figura(dpi_schermo_x(), dpi_schermo_y()) {
    setModal(true);
    superficie = new superficie_pic(
        figura, [this] { pic_Click(); }, this);
    barra_orizzontale = new QScrollBar(Qt::Horizontal, this);
    barra_verticale = new QScrollBar(Qt::Vertical, this);
    // The bars stay on top of the picture wherever it has scrolled to.
    barra_orizzontale->raise();
    barra_verticale->raise();
    // Change (arrows, trough, keys, end of a drag) and Scroll (every thumb movement) alike.
    connect(barra_orizzontale, &QScrollBar::valueChanged, this, [this] { adegua_o(); });
    connect(barra_orizzontale, &QScrollBar::sliderMoved, this, [this] { adegua_o(); });
    connect(barra_verticale, &QScrollBar::valueChanged, this, [this] { adegua_v(); });
    connect(barra_verticale, &QScrollBar::sliderMoved, this, [this] { adegua_v(); });
    // Design place and size, replaced by the job before the window is shown.
    setGeometry(pixel_x(2640), pixel_y(2640), pixel_x(4275), pixel_y(2520));
    superficie->setGeometry(pixel_x(45), pixel_y(45), pixel_x(2130), pixel_y(1500));
    barra_orizzontale->setGeometry(pixel_x(45), pixel_y(1575), pixel_x(2130), pixel_y(255));
    barra_verticale->setGeometry(pixel_x(2205), pixel_y(45), pixel_x(255), pixel_y(1500));
}

std::function<void(KTF1STRV&)>& KTF1STRV::modo_modale() {
    static std::function<void(KTF1STRV&)> modo = [](KTF1STRV& f) { f.exec(); };
    return modo;
}

int KTF1STRV::pixel_x(double twip) const {
    return int(std::lround(twip / 1440 * figura.dpi_x()));
}
int KTF1STRV::pixel_y(double twip) const {
    return int(std::lround(twip / 1440 * figura.dpi_y()));
}

void KTF1STRV::dimensiona(double larghezza, double altezza) {
    resize(pixel_x(larghezza), pixel_y(altezza));
}

void KTF1STRV::dimensiona_pic(double larghezza, double altezza) {
    figura.Width(larghezza);
    figura.Height(altezza);
    superficie->resize(figura.immagine().size());
}

double KTF1STRV::ScaleWidth() const {
    return width() / figura.dpi_x() * 1440;
}
double KTF1STRV::ScaleHeight() const {
    return height() / figura.dpi_y() * 1440;
}

void KTF1STRV::disponi(const disposizione_anteprima& d) {
    move(pixel_x(d.Left), pixel_y(d.Top));
    setWindowTitle(d.Caption);
    superficie->setToolTip(d.ToolTipText);
    const auto metti = [this](QScrollBar* b, const barra_anteprima& a) {
        b->setGeometry(pixel_x(a.Left), pixel_y(a.Top), pixel_x(a.Width), pixel_y(a.Height));
        b->setRange(a.Min, a.Max);
        b->setSingleStep(a.SmallChange);
        b->setPageStep(a.LargeChange);
        b->setValue(a.Min);
        b->setVisible(a.Visible);
    };
    larghezza_barra_v = d.barra_v.Width;
    altezza_barra_o = d.barra_o.Height;
    metti(barra_verticale, d.barra_v);
    metti(barra_orizzontale, d.barra_o);
    superficie->move(pixel_x(d.pic_Left), pixel_y(d.pic_Top));
    adegua_o();
    adegua_v();
}

void KTF1STRV::adegua_o() {
    const float sinistra = float(larghezza_barra_v) - float(barra_orizzontale->value());
    superficie->move(pixel_x(sinistra), superficie->y());
}

void KTF1STRV::adegua_v() {
    const float alto = float(altezza_barra_o) - float(barra_verticale->value());
    superficie->move(superficie->x(), pixel_y(alto));
}

void KTF1STRV::pic_Click() {
    accept();
}

void KTF1STRV::mostra_modale() {
    modo_modale()(*this);
}
