// The real message box behind messaggio.
#include "servizi/messaggi_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QStyle>

// Each row of the table goes through prepara, which builds the box without running it, so icon,
// texts and buttons can be read with nobody there to answer. The message carries a CR LF pair to
// show that the box receives a plain LF.
TEST(messaggi_qt, pulsanti_icona_e_predefinito_per_stile) {
    messaggi_qt m;
    struct caso {
        int stile;
        QMessageBox::Icon icona;
        std::vector<int> risposte;
        int predefinita;
    };
    const caso casi[] = {
        {16, QMessageBox::Critical, {risposta_ok}, risposta_ok},
        {48, QMessageBox::Warning, {risposta_ok}, risposta_ok},
        {64, QMessageBox::Information, {risposta_ok}, risposta_ok},
        {292, QMessageBox::Question, {risposta_si, risposta_no}, risposta_no},
    };
    for (const caso& c : casi) {
        auto s = m.prepara(QStringLiteral("riga 1\r\nriga 2"), c.stile, QStringLiteral("Titolo"));
        EXPECT_EQ(s.box->icon(), c.icona);
        EXPECT_EQ(s.box->windowTitle(), u"Titolo");
        EXPECT_EQ(s.box->text(), u"riga 1\nriga 2");
        std::vector<int> risposte;
        for (const auto& [b, r] : s.risposte)
            risposte.push_back(r);
        // The map is walked in the order of its button keys, not of the answers, so the answers
        // are sorted before comparing. The expected lists in the table must therefore be in
        // ascending order.
        std::sort(risposte.begin(), risposte.end());
        EXPECT_EQ(risposte, c.risposte) << c.stile;
        // at() throws if the default button is null or has no answer in the map, which fails the
        // test as well.
        EXPECT_EQ(s.risposte.at(s.box->defaultButton()), c.predefinita) << c.stile;
    }
    // Yes answers 6.
    auto s = m.prepara(QStringLiteral("?"), 292, QStringLiteral("T"));
    EXPECT_EQ(s.risposte.at(s.box->button(QMessageBox::Yes)), 6);
}

TEST(messaggi_qt, la_scatola_mostra_tutto_il_titolo) {
    // A short message under the program's title: the box leaves room for the title in bold and
    // for the frame's icon and three buttons, so no window manager needs to cut it.
    messaggi_qt m;
    QFont grassetto = QApplication::font("QMdiSubWindowTitleBar");
    grassetto.setBold(true);
    for (const char* titolo : {"KTP0STRV - Orzan Strivio", "T"}) {
        for (const int stile : {48, 292}) {
            auto s =
                m.prepara(QStringLiteral("Codice non indicato"), stile, QString::fromUtf8(titolo));
            const int larghezza_naturale = [&] {
                QMessageBox semplice(QMessageBox::Warning, QString(), s.box->text());
                semplice.show();
                return semplice.width();
            }();
            s.box->show();
            const int cornice = s.box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            EXPECT_GE(s.box->width(),
                      QFontMetrics(grassetto).horizontalAdvance(QString::fromUtf8(titolo)) +
                          4 * cornice)
                << titolo << " " << stile;
            // Never narrower than its text needs.
            EXPECT_GE(s.box->width(), larghezza_naturale);
            // Qt sizes the box again on each layout request after it is shown (as a real
            // display sends them): the room for the title stays.
            QCoreApplication::processEvents();
            QEvent richiesta(QEvent::LayoutRequest);
            QApplication::sendEvent(s.box.get(), &richiesta);
            EXPECT_GE(s.box->width(),
                      QFontMetrics(grassetto).horizontalAdvance(QString::fromUtf8(titolo)) +
                          4 * cornice)
                << titolo << " " << stile << " after a layout request";
            s.box->hide();
        }
    }
}
