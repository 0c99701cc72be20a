#include "KTF1STRV.h"

#include "job/lavoro.h"
#include "platform/schermo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

namespace {

// The picture box: shows what has been drawn on the picture and reports a click and the wheel.
class superficie_pic : public QWidget {
  public:
    superficie_pic(immagine_qt& immagine, std::function<void()> clic,
                   std::function<void(QWheelEvent*)> rotella, QWidget* genitore)
        : QWidget(genitore), figura(immagine), al_clic(std::move(clic)),
          alla_rotella(std::move(rotella)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, figura.immagine());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) al_clic();
    }
    void wheelEvent(QWheelEvent* e) override { alla_rotella(e); }

  private:
    immagine_qt& figura;
    std::function<void()> al_clic;
    std::function<void(QWheelEvent*)> alla_rotella;
};

QRect area_disponibile(const QWidget& w) {
    const QScreen* s = w.screen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

KTF1STRV::KTF1STRV(QWidget* genitore)
    : QDialog(genitore), figura(dpi_schermo_x(), dpi_schermo_y()) {
    setModal(true);
    superficie = new superficie_pic(
        figura, [this] { pic_Click(); },
        [this](QWheelEvent* e) {
            rotola(e->angleDelta(), e->modifiers() & Qt::ShiftModifier);
            e->accept();
        },
        this);
    barra_orizzontale = new QScrollBar(Qt::Horizontal, this);
    barra_verticale = new QScrollBar(Qt::Vertical, this);
    // The keys act on the window, whichever bar they move.
    barra_orizzontale->setFocusPolicy(Qt::NoFocus);
    barra_verticale->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    // The bars stay on top of the picture wherever it has scrolled to.
    barra_orizzontale->raise();
    barra_verticale->raise();
    // Change (arrows, trough, keys, end of a drag) and Scroll (every thumb movement) alike.
    connect(barra_orizzontale, &QScrollBar::valueChanged, this, [this] { adegua_o(); });
    connect(barra_orizzontale, &QScrollBar::sliderMoved, this, [this] { adegua_o(); });
    connect(barra_verticale, &QScrollBar::valueChanged, this, [this] { adegua_v(); });
    connect(barra_verticale, &QScrollBar::sliderMoved, this, [this] { adegua_v(); });
    // The sheets' bar, shown only for a preview of more than one sheet. Its buttons leave the
    // keys to the window, and Enter never presses them.
    barra_dei_fogli = new QWidget(this);
    precedente = new QPushButton(QStringLiteral("Foglio &precedente"), barra_dei_fogli);
    successivo = new QPushButton(QStringLiteral("Foglio s&uccessivo"), barra_dei_fogli);
    auto* fila = new QHBoxLayout(barra_dei_fogli);
    fila->setContentsMargins(2, 1, 2, 1);
    for (QPushButton* b : {precedente, successivo}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        fila->addWidget(b);
    }
    fila->addStretch();
    barra_dei_fogli->hide();
    connect(precedente, &QPushButton::clicked, this,
            [this] { vai_al_foglio(foglio_mostrato - 1); });
    connect(successivo, &QPushButton::clicked, this,
            [this] { vai_al_foglio(foglio_mostrato + 1); });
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
    return int(std::lround(twip / twip_per_pollice * figura.dpi_x()));
}
int KTF1STRV::pixel_y(double twip) const {
    return int(std::lround(twip / twip_per_pollice * figura.dpi_y()));
}

void KTF1STRV::dimensiona(double larghezza, double altezza) {
    // Never larger than the screen's free area; the size of that area or more, frame included,
    // is the maximized window, which the window manager fits between its panels.
    const QRect area = area_disponibile(*this);
    const int l = pixel_x(larghezza);
    const int a = pixel_y(altezza);
    resize(std::min(l, area.width()), std::min(a, area.height()));
    if (l >= area.width() && a >= area.height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void KTF1STRV::dimensiona_pic(double larghezza, double altezza) {
    figura.Width(larghezza);
    figura.Height(altezza);
    superficie->resize(figura.immagine().size());
}

double KTF1STRV::ScaleWidth() const {
    return width() / figura.dpi_x() * twip_per_pollice;
}
double KTF1STRV::ScaleHeight() const {
    return height() / figura.dpi_y() * twip_per_pollice;
}

void KTF1STRV::fogli(qint64 quanti, std::function<void(qint64)> disegna) {
    fogli_totali = std::max<qint64>(1, quanti);
    foglio_mostrato = 1;
    disegna_foglio = std::move(disegna);
}

QString KTF1STRV::titolo(const QString& proprio) const {
    if (fogli_totali < 2) return proprio;
    return proprio + QStringLiteral(" - Foglio ") + QString::number(foglio_mostrato) +
           QStringLiteral(" di ") + QString::number(fogli_totali);
}

disposizione_anteprima KTF1STRV::disposizione() const {
    // The sheets' bar takes its height from the room the picture has.
    const double barra =
        fogli_totali < 2 ? 0
                         : barra_dei_fogli->sizeHint().height() / figura.dpi_y() * twip_per_pollice;
    const QSizeF mostrata = figura.twip_mostrati();
    return disponi_anteprima(ScaleWidth(), ScaleHeight() - barra, mostrata.width(),
                             mostrata.height());
}

void KTF1STRV::metti_barra_fogli() {
    const bool fogli_piu = fogli_totali > 1;
    barra_dei_fogli->setVisible(fogli_piu);
    if (!fogli_piu) return;
    const int alta = barra_dei_fogli->sizeHint().height();
    barra_dei_fogli->setGeometry(0, height() - alta, width(), alta);
    barra_dei_fogli->setAutoFillBackground(true);
    barra_dei_fogli->raise();
    precedente->setEnabled(foglio_mostrato > 1);
    successivo->setEnabled(foglio_mostrato < fogli_totali);
}

void KTF1STRV::vai_al_foglio(qint64 n) {
    n = std::clamp<qint64>(n, 1, fogli_totali);
    if (n == foglio_mostrato || !disegna_foglio) return;
    foglio_mostrato = n;
    disegna_foglio(n);
    superficie->update();
    setWindowTitle(titolo(disposizione().Caption));
    metti_barra_fogli();
}

void KTF1STRV::disponi(const disposizione_anteprima& d) {
    move(pixel_x(d.Left), pixel_y(d.Top));
    setWindowTitle(titolo(d.Caption));
    superficie->setToolTip(d.ToolTipText);
    metti_barre(d, true);
    disposta = true;
}

void KTF1STRV::metti_barre(const disposizione_anteprima& d, bool da_capo) {
    const auto metti = [this, da_capo](QScrollBar* b, const barra_anteprima& a) {
        b->setGeometry(pixel_x(a.Left), pixel_y(a.Top), pixel_x(a.Width), pixel_y(a.Height));
        b->setRange(a.Min, a.Max);
        b->setSingleStep(a.SmallChange);
        b->setPageStep(a.LargeChange);
        // A new arrangement starts at the top left; a new size keeps the place, unless the
        // bar goes.
        if (da_capo || !a.Visible) b->setValue(a.Min);
        b->setVisible(a.Visible);
    };
    larghezza_barra_v = d.barra_v.Width;
    altezza_barra_o = d.barra_o.Height;
    metti(barra_verticale, d.barra_v);
    metti(barra_orizzontale, d.barra_o);
    superficie->move(pixel_x(d.pic_Left), pixel_y(d.pic_Top));
    adegua_o();
    adegua_v();
    metti_barra_fogli();
}

void KTF1STRV::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Maximized, or resized by the user: the bars follow the inner size.
    if (disposta) metti_barre(disposizione(), false);
}

void KTF1STRV::keyPressEvent(QKeyEvent* e) {
    const auto muovi = [](QScrollBar* b, QAbstractSlider::SliderAction azione) {
        if (!b->isHidden()) b->triggerAction(azione);
    };
    using a = QAbstractSlider;
    switch (e->key()) {
    case Qt::Key_Up:
        muovi(barra_verticale, a::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        muovi(barra_verticale, a::SliderSingleStepAdd);
        break;
    case Qt::Key_Left:
        muovi(barra_orizzontale, a::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        muovi(barra_orizzontale, a::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        if (e->modifiers() & Qt::ControlModifier)
            vai_al_foglio(foglio_mostrato - 1);
        else
            muovi(barra_verticale, a::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        if (e->modifiers() & Qt::ControlModifier)
            vai_al_foglio(foglio_mostrato + 1);
        else
            muovi(barra_verticale, a::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        muovi(barra_verticale, a::SliderToMinimum);
        break;
    case Qt::Key_End:
        muovi(barra_verticale, a::SliderToMaximum);
        break;
    default:
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

void KTF1STRV::rotola(const QPoint& gradi, bool di_traverso) {
    // A notch (120 eighths of a degree) moves as many small steps as the desktop's wheel
    // lines; a finer wheel adds up to them. Shift turns the wheel across, and so does a wheel
    // turned sideways.
    const bool traverso = di_traverso || gradi.y() == 0;
    const int ottavi = gradi.y() != 0 ? gradi.y() : gradi.x();
    int& residuo = traverso ? rotazione_residua.rx() : rotazione_residua.ry();
    residuo += ottavi * QApplication::wheelScrollLines();
    const int righe = residuo / 120;
    residuo -= righe * 120;
    // Turned towards the user, the wheel scrolls down (or right).
    QScrollBar* b = traverso ? barra_orizzontale : barra_verticale;
    if (righe != 0 && !b->isHidden()) b->setValue(b->value() - righe * b->singleStep());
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
    // As large as the screen allows, the picture at its place and the bars as it needs them.
    dimensiona(larghezza_schermo_twip(), altezza_schermo_twip());
    disponi(disposizione());
    modo_modale()(*this);
}
