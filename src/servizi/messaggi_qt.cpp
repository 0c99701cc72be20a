#include "messaggi_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// A box at least as wide as its title needs on a desktop's frame: the title in a bold face
// and the frame's icon and three buttons beside it. Qt's own allowance fits a short message
// to little more than the bare title, which a window manager then cuts.
class scatola_messaggio : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* e) override {
        // Qt sizes the box again from its layout on every layout request (after the first
        // show too), so a width set once is lost: the room for the title is a strut in the
        // layout itself, which every later sizing keeps.
        if (auto* griglia = qobject_cast<QGridLayout*>(layout()); griglia && !puntello) {
            puntello = new QSpacerItem(larghezza_per_il_titolo(windowTitle(), *this), 0,
                                       QSizePolicy::Fixed, QSizePolicy::Minimum);
            griglia->addItem(puntello, griglia->rowCount(), 0, 1, griglia->columnCount());
        }
        QMessageBox::showEvent(e); // sizes the box to its text, its buttons and the strut
        const int minima = larghezza_per_il_titolo(windowTitle(), *this);
        if (width() < minima) setFixedWidth(minima);
    }

  private:
    QSpacerItem* puntello = nullptr; // the layout's, which owns it
};

QMessageBox::StandardButton pulsante(int risposta) {
    switch (risposta) {
    case risposta_ok:
        return QMessageBox::Ok;
    case risposta_annulla:
        return QMessageBox::Cancel;
    case risposta_interrompi:
        return QMessageBox::Abort;
    case risposta_riprova:
        return QMessageBox::Retry;
    case risposta_ignora:
        return QMessageBox::Ignore;
    case risposta_si:
        return QMessageBox::Yes;
    default:
        return QMessageBox::No;
    }
}

QMessageBox::Icon icona(icona_messaggio i) {
    switch (i) {
    case icona_messaggio::critica:
        return QMessageBox::Critical;
    case icona_messaggio::domanda:
        return QMessageBox::Question;
    case icona_messaggio::esclamativa:
        return QMessageBox::Warning;
    case icona_messaggio::informativa:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int larghezza_per_il_titolo(const QString& titolo, const QWidget& finestra) {
    QFont grassetto = QApplication::font("QMdiSubWindowTitleBar");
    grassetto.setBold(true);
    const int cornice =
        finestra.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &finestra);
    return QFontMetrics(grassetto).horizontalAdvance(titolo) + 4 * cornice;
}

messaggi_qt::scatola messaggi_qt::prepara(const QString& testo, int stile,
                                          const QString& titolo) const {
    const forma_messaggio forma = scomponi_stile(stile);
    scatola s;
    QString righe = testo;
    righe.replace(a_capo, QStringLiteral("\n"));
    s.box = std::make_unique<scatola_messaggio>(icona(forma.icona), titolo, righe,
                                                QMessageBox::NoButton, genitore);
    s.box->setTextFormat(Qt::PlainText);
    for (std::size_t i = 0; i < forma.pulsanti.size(); ++i) {
        QPushButton* b = s.box->addButton(pulsante(forma.pulsanti[i]));
        s.risposte[b] = forma.pulsanti[i];
        if (i == forma.predefinito) s.box->setDefaultButton(b);
    }
    // The close box answers as the last button would (No, Cancel or OK).
    s.box->setEscapeButton(s.box->buttons().back());
    return s;
}

int messaggi_qt::mostra(const QString& testo, int stile, const QString& titolo) {
    scatola s = prepara(testo, stile, titolo);
    s.box->exec();
    const auto r = s.risposte.find(s.box->clickedButton());
    return r != s.risposte.end() ? r->second : s.risposte.rbegin()->second;
}
