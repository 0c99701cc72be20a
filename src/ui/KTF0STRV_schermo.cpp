// The window fitted to the screen: the scale at which every caption fits its control, the rows
// below the designed controls packed, the place and size inside the screen's free area with
// the window manager's frame.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "platform/schermo.h"

#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

QString senza_e_commerciale(QString testo) {
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(u'&');
    testo.replace(QChar(1), QChar(u'&'));
    return testo;
}

// The space a control's style leaves to its text.
QRect spazio_del_testo(const QWidget* w) {
    if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    }
    if (auto* b = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect();
    return w->rect();
}

// The height a check box or option button needs for its whole square or circle; 0 for others.
int altezza_indicatore(const QWidget* w) {
    QStyle::PixelMetric misura;
    if (qobject_cast<const QCheckBox*>(w))
        misura = QStyle::PM_IndicatorHeight;
    else if (qobject_cast<const QRadioButton*>(w))
        misura = QStyle::PM_ExclusiveIndicatorHeight;
    else
        return 0;
    // The style draws it a pixel in from the top.
    return w->style()->pixelMetric(misura, nullptr, w) + 2;
}

// A control's top on the sheet (twips): a new row's goes up by the hidden rows above it.
int alto_disposto(int alto, const std::vector<bool>& mostrate) {
    const int riga = riga_nuova(alto);
    if (riga < 0) return alto;
    const auto nascoste = std::count(mostrate.begin(), mostrate.begin() + riga, false);
    return alto - int(nascoste) * passo_riga;
}

// The sheet's height (twips): the designed controls and the new rows shown.
int altezza_foglio(const std::vector<bool>& mostrate) {
    return alto_nuova_riga + int(std::count(mostrate.begin(), mostrate.end(), true)) * passo_riga;
}

} // namespace

double KTF0STRV::scala_che_basta() const {
    // The smallest enlargement of the whole window, in steps of 2%, at which every caption,
    // label and check box text fits its control in the fonts this system has.
    const double dpi = dpi_schermo_x();
    for (double s = 1; s < 3; s += 0.02) {
        bool tutto = true;
        for (const posizione& p : posizioni) {
            QString testo;
            if (auto* l = qobject_cast<QLabel*>(p.w))
                testo = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(p.w))
                testo = b->text();
            else
                continue;
            if (testo.isEmpty()) continue;
            QWidget* w = p.w;
            const QSize prima = w->size();
            w->resize(int(std::lround(p.larghezza * s * dpi / twip_per_pollice)),
                      int(std::lround(p.altezza * s * dpi / twip_per_pollice)));
            const QRect spazio = spazio_del_testo(w);
            const QFontMetrics fm(w->font());
            const bool entra = fm.horizontalAdvance(senza_e_commerciale(testo)) <= spazio.width() &&
                               fm.height() <= spazio.height();
            w->resize(prima);
            if (!entra) {
                tutto = false;
                break;
            }
        }
        if (tutto) return s;
    }
    return 3;
}

std::vector<bool> KTF0STRV::righe_mostrate() const {
    std::vector<bool> mostrate(std::size_t(righe_nuove), false);
    for (const posizione& p : posizioni)
        if (const int r = riga_nuova(p.alto);
            r >= 0 && p.w->parentWidget() == contenuto && p.w->isVisibleTo(contenuto))
            mostrate[std::size_t(r)] = true;
    return mostrate;
}

void KTF0STRV::ridisponi_righe_nuove() {
    if (disposta) disponi(false);
}

void KTF0STRV::disponi(bool al_posto_progettato) {
    disposta = true;
    const double px = fattore * dpi_schermo_x() / twip_per_pollice;
    const double py = fattore * dpi_schermo_y() / twip_per_pollice;
    const auto a_pixel = [](double v) { return int(std::lround(v)); };
    // The designed controls lie on the sheet as they were below the window's top; the menu bar
    // is above the sheet.
    const int menu = 0;
    const std::vector<bool> mostrate = righe_mostrate();
    for (const posizione& p : posizioni) {
        const bool sul_foglio = p.w->parentWidget() == contenuto;
        int alto = sul_foglio ? a_pixel(alto_disposto(p.alto, mostrate) * py) + menu
                              : a_pixel(p.alto * py);
        int altezza = a_pixel(p.altezza * py);
        // A square lower than its control's designed height grows it about its middle, so the
        // square is whole.
        if (const int minima = altezza_indicatore(p.w); altezza < minima) {
            alto -= (minima - altezza + 1) / 2;
            altezza = minima;
        }
        p.w->setGeometry(a_pixel(p.sinistra * px), alto, a_pixel(p.larghezza * px), altezza);
    }
    contenuto->resize(a_pixel(larghezza_progetto * px),
                      a_pixel(altezza_foglio(mostrate) * py) + menu);
    adatta_allo_schermo(al_posto_progettato);
}

// The window with the window manager's frame; the window alone while Qt does not know the frame
// (while the window manager puts it there, Qt can give one smaller than the window).
QRect con_cornice(const QWidget& w) {
    const QRect f = w.frameGeometry();
    return f.contains(w.geometry()) ? f : w.geometry();
}

QMargins cornice_attuale(const QWidget& w) {
    const QRect esterno = con_cornice(w);
    const QRect interno = w.geometry();
    return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                    esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
}

void KTF0STRV::adatta_allo_schermo(bool al_posto_progettato) {
    const QScreen* schermo = screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame is known once the window manager has put it around the window; before, none.
    const QMargins cornice = cornice_attuale(*this);
    cornice_usata = cornice;
    // The menu bar above the sheet and the status line below it stay outside what scrolls.
    const int stato = barra_stato->sizeHint().height() + barra_menu->sizeHint().height();
    const QSize spazio(area.width() - cornice.left() - cornice.right(),
                       area.height() - cornice.top() - cornice.bottom() - stato);
    // The whole sheet when it fits; otherwise the room there is, with a bar for what is left
    // out (and room for that bar across, where there is some).
    const QSize progetto = contenuto->size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize dimensione = progetto.boundedTo(spazio);
    if (progetto.width() > spazio.width())
        dimensione.setHeight(std::min(progetto.height() + barra, spazio.height()));
    if (progetto.height() > spazio.height())
        dimensione.setWidth(std::min(progetto.width() + barra, spazio.width()));
    dimensione.rheight() += stato;
    resize(dimensione);
    // The designed place when the window lies inside the free area there; otherwise the
    // nearest place inside it.
    // A pixel in hand: at a fractional scale a logical pixel rounds to a device pixel more or
    // less, and a window manager may put the frame a pixel off the place asked for.
    const QSize fuori = dimensione.grownBy(cornice) + QSize(1, 1);
    QPoint angolo = al_posto_progettato
                        ? QPoint(int(std::lround(2445 * dpi_schermo_x() / twip_per_pollice)),
                                 int(std::lround(2175 * dpi_schermo_y() / twip_per_pollice)))
                        : pos();
    angolo.setX(std::clamp(angolo.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - fuori.width())));
    angolo.setY(std::clamp(angolo.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - fuori.height())));
    move(angolo);
}
