// The main window on a small, enlarged screen (1024 x 600 pixels at 120 or 168 dpi, scales of
// 1.25 and 1.75, framed by the offscreen platform): it lies inside the screen's free area and
// every control can be reached. CMake starts this suite on each of those screens.
#include "servizi/applicazione.h"
#include "support/finti.h"
#include "support/nessun_dialogo.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

TEST(KTP_SCHERMO, la_finestra_sta_nello_schermo_e_ogni_controllo_si_raggiunge) {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    ASSERT_LT(schermo->size().height(), 500) << "the suite runs on its own screen";
    con_locale locale{locale_virgola()};
    imposta_stile(*qApp);
    cartella_temporanea cartella;
    stampante_programma stampante;
    prepara_pdf(stampante.printer, cartella.file(QStringLiteral("mai.pdf")), 300);
    nessun_dialogo dialoghi;
    messaggi_registrati box;
    KTF0STRV w(stampante, dialoghi);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    const QRect area = schermo->availableGeometry();
    EXPECT_TRUE(area.contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width()
        << "x" << w.frameGeometry().height();
    auto* scorrimento = w.findChild<QScrollArea*>();
    ASSERT_NE(scorrimento, nullptr);
    // Larger than the screen, the controls scroll; otherwise the whole sheet shows. The menu
    // bar stays above them and the status line below them, in view.
    const QSize foglio = scorrimento->widget()->size();
    const int stato = w.barra_stato->height() + w.barra_menu->height();
    const bool piu_alto =
        foglio.height() + stato > area.height() - (w.frameGeometry().height() - w.height());
    EXPECT_EQ(scorrimento->verticalScrollBar()->isVisible(), piu_alto);
    if (!piu_alto) {
        EXPECT_EQ(w.size(), foglio + QSize(0, stato));
    }
    EXPECT_EQ(w.barra_stato->geometry().bottom(), w.height() - 1);

    // Every control the Tab key visits comes into view when it takes the focus, and so does
    // the one an access key goes to.
    const auto in_vista = [&](QWidget* c) {
        const QRect dove(c->mapTo(scorrimento->viewport(), QPoint(0, 0)), c->size());
        return scorrimento->viewport()->rect().contains(dove);
    };
    w.codice->setText(QStringLiteral("ABC"));
    w.codice->setFocus();
    for (int i = 0; i < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(in_vista(f)) << f->metaObject()->className() << " " << i << " at "
                                 << f->mapTo(scorrimento->viewport(), QPoint(0, 0)).y() << "+"
                                 << f->height() << " in " << scorrimento->viewport()->height()
                                 << " x " << f->mapTo(scorrimento->viewport(), QPoint(0, 0)).x()
                                 << "+" << f->width() << " in " << scorrimento->viewport()->width();
        QTest::keyClick(f, Qt::Key_Tab);
    }
    for (QWidget* c : {static_cast<QWidget*>(w.copie), static_cast<QWidget*>(w.opt_stampa),
                       static_cast<QWidget*>(w.ok), static_cast<QWidget*>(w.fine)}) {
        c->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(in_vista(c)) << c->metaObject()->className();
    }
    w.et_v->setFocus();
    QTest::keyClick(w.et_v, Qt::Key_C, Qt::AltModifier); // "Numero delle &copie/etichette"
    EXPECT_EQ(QApplication::focusWidget(), w.copie);
    EXPECT_TRUE(in_vista(w.copie));
    EXPECT_TRUE(box.chiamate.empty());

    // Scrolling the window past the list of coding types scrolls the window; the list, without
    // the focus, keeps its choice.
    if (piu_alto) {
        QScrollBar* barra = scorrimento->verticalScrollBar();
        barra->setValue(0);
        w.codice->setFocus();
        const int tipo = w.cbo_tipo->currentIndex();
        const QPointF dove = w.cbo_tipo->mapTo(&w, w.cbo_tipo->rect().center());
        QWheelEvent e(dove, w.mapToGlobal(dove), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(w.windowHandle(), &e);
        EXPECT_GT(barra->value(), 0);
        EXPECT_EQ(w.cbo_tipo->currentIndex(), tipo);
        EXPECT_EQ(QApplication::focusWidget(), w.codice);
        // Scrolled to the end, only the sheet moved: the bar at the top, the status line at
        // the bottom, both whole.
        barra->setValue(barra->maximum());
        EXPECT_FALSE(scorrimento->isAncestorOf(w.barra_menu));
        EXPECT_EQ(w.barra_menu->geometry().top(), 0);
        EXPECT_EQ(w.barra_menu->geometry().bottom(), scorrimento->geometry().top() - 1);
        EXPECT_EQ(w.barra_stato->geometry().top(), scorrimento->geometry().bottom() + 1);
        EXPECT_EQ(w.barra_stato->geometry().bottom(), w.height() - 1);
    }
}
