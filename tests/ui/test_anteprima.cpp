// The preview: the picture the job draws, read back at the screen's resolution, and the window
// KTF1STRV that shows it.
#include "job/lavoro.h"
#include "platform/immagine.h"
#include "platform/stampante_programma.h"
#include "support/ambiente_finto.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "support/zbar.h"
#include "ui/KTF1STRV.h"
#include "ui/ambiente_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

class anteprima : public ::testing::Test {
  protected:
    void SetUp() override {
        titolo_versione = QStringLiteral("KTP0STRV - Orzan Strivio 1.0.0");
        imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("AB12");
    }

    con_locale locale{locale_virgola()};
    impostazioni_etichette imp;
    messaggi_registrati box;
};

// The picture a preview job leaves, at 96 dpi on an A4 page.
QImage figura_del_lavoro(impostazioni_etichette& imp) {
    ambiente_finto amb;
    amb.anteprima_voluta = true;
    amb.crea_figura = [] { return std::make_unique<immagine_qt>(96, 96); };
    EXPECT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    EXPECT_EQ(amb.anteprima->mostrata, 1);
    return static_cast<immagine_qt&>(amb.anteprima->pic()).immagine().copy();
}

bool e_nero(const QImage& im, int x, int y) {
    return qGray(im.pixel(x, y)) < 128;
}

} // namespace

TEST_F(anteprima, segni_delle_etichette_nella_figura) {
    imp.copie = QStringLiteral("20");
    const QImage figura = figura_del_lavoro(imp);
    // A4 at 96 dpi.
    EXPECT_NEAR(figura.width(), 210 / 25.4 * 96, 1);
    EXPECT_NEAR(figura.height(), 297 / 25.4 * 96, 1);
    // Column 2, row 3: 75.5 mm and 51 mm are 285.35 and 192.76 pixels, so column 285, row 193;
    // the arms are 1 mm (3.78 pixels) long.
    EXPECT_TRUE(e_nero(figura, 285, 193));
    EXPECT_TRUE(e_nero(figura, 285, 196));
    EXPECT_TRUE(e_nero(figura, 288, 193));
    EXPECT_FALSE(e_nero(figura, 284, 193));
    EXPECT_FALSE(e_nero(figura, 285, 192));
    EXPECT_FALSE(e_nero(figura, 286, 194));
}

TEST_F(anteprima, un_solo_foglio_con_le_etichette_sovrapposte) {
    // 25 labels on a 2 x 10 sheet: labels 21 to 25 are drawn again over 1 to 5, so the picture
    // differs from the one of 20 labels only inside those five (where anti-aliased text edges
    // darken); 19 labels leave the last place empty.
    imp.copie = QStringLiteral("25");
    const QImage venticinque = figura_del_lavoro(imp);
    imp.copie = QStringLiteral("20");
    const QImage venti = figura_del_lavoro(imp);
    imp.copie = QStringLiteral("19");
    const QImage diciannove = figura_del_lavoro(imp);
    ASSERT_EQ(venticinque.size(), venti.size());
    const auto riquadro_differenze = [](const QImage& a, const QImage& b) {
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
        return r;
    };
    const double pixel_mm = 96 / 25.4;
    // Labels 1 to 5: rows 1 to 3 of the sheet, from 1 mm to 1 + 2 x 25 + 23 mm.
    const QRect primi_cinque(0, 0, venti.width(), int((1 + 2 * 25 + 23) * pixel_mm) + 2);
    const QRect sopra = riquadro_differenze(venticinque, venti);
    EXPECT_TRUE(primi_cinque.contains(sopra)) << sopra.y() << " " << sopra.height();
    // Label 20: column 2, row 10.
    const QRect ventesima = riquadro_differenze(venti, diciannove);
    EXPECT_FALSE(ventesima.isEmpty());
    EXPECT_NEAR(ventesima.left(), (1 + 74.5) * pixel_mm, 2);
    EXPECT_NEAR(ventesima.top(), (1 + 9 * 25) * pixel_mm, 2);
}

TEST_F(anteprima, la_finestra_scorre_e_si_chiude_con_un_clic) {
    stampante_programma stampante;
    cartella_temporanea cartella;
    prepara_pdf(stampante.printer, cartella.file(QStringLiteral("mai.pdf")), 600);
    int fuoco = 0;
    anteprima_qt video(stampante, nullptr);
    ambiente_destinazione amb(video, [&] { ++fuoco; });
    bool mostrata = false;
    KTF1STRV::modo_modale() = [&](KTF1STRV& f) {
        mostrata = true;
        f.show();
        EXPECT_EQ(f.windowTitle(), u"KTP0STRV - Orzan Strivio 1.0.0 (13-09-2003)");
        EXPECT_EQ(f.pic_widget()->toolTip(),
                  u"Per procedere, chiudi cliccando qui o sulla X in alto a destra.");
        const double twip = f.immagine().dpi_x() / 1440;
        // Rest position: 255 twips from the top and left edges.
        EXPECT_EQ(f.pic_widget()->pos(),
                  QPoint(int(std::lround(255 * twip)), int(std::lround(255 * twip))));
        EXPECT_EQ(f.barra_o()->y(), 0);
        EXPECT_EQ(f.barra_v()->x(), 0);
        // An A4 page is taller than the offscreen screen: the vertical bar moves it.
        ASSERT_TRUE(f.barra_v()->isVisible());
        EXPECT_EQ(f.barra_v()->maximum(), int(std::lround(f.immagine().Height())));
        f.barra_v()->setValue(1000);
        EXPECT_EQ(f.pic_widget()->y(), int(std::lround((255 - 1000) * twip)));
        f.barra_v()->setValue(f.barra_v()->maximum()); // entirely out of view upwards
        EXPECT_LE(f.pic_widget()->y() + f.pic_widget()->height(), int(std::lround(255 * twip)) + 1);
        // Dragging the thumb moves the picture at every movement.
        emit f.barra_v()->sliderMoved(0);
        f.barra_v()->setSliderPosition(500);
        f.barra_v()->setValue(0);
        EXPECT_EQ(f.pic_widget()->y(), int(std::lround(255 * twip)));
        QTest::mouseClick(f.pic_widget(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    };
    EXPECT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    EXPECT_TRUE(mostrata);
    EXPECT_EQ(fuoco, 1);
    KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
}

TEST_F(anteprima, una_pagina_piccola_nasconde_le_barre) {
    stampante_programma stampante;
    cartella_temporanea cartella;
    prepara_pdf(stampante.printer, cartella.file(QStringLiteral("mai.pdf")), 600, QPageSize::A7);
    anteprima_qt video(stampante, nullptr);
    ambiente_destinazione amb(video);
    KTF1STRV::modo_modale() = [&](KTF1STRV& f) {
        f.show();
        EXPECT_FALSE(f.barra_o()->isVisible());
        EXPECT_FALSE(f.barra_v()->isVisible());
        f.close(); // the close box
        EXPECT_FALSE(f.isVisible());
    };
    imp.copie = QStringLiteral("1");
    imp.l_e = QStringLiteral("40");
    imp.codice = QStringLiteral("A");
    ok_Click(imp, amb);
    KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
}

namespace {

// A preview job of a list (or of identical labels, elenco nullptr) on the default sheet and an
// A4 page, with what the test does once the window is shown.
void elenco_nella_finestra(impostazioni_etichette& imp, const std::vector<voce_elenco>* elenco,
                           const std::function<void(KTF1STRV&)>& prova) {
    stampante_programma stampante;
    cartella_temporanea cartella;
    prepara_pdf(stampante.printer, cartella.file(QStringLiteral("mai.pdf")), 600);
    anteprima_qt video(stampante, nullptr);
    ambiente_destinazione amb(video);
    bool mostrata = false;
    KTF1STRV::modo_modale() = [&](KTF1STRV& f) {
        mostrata = true;
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        prova(f);
        f.close();
    };
    EXPECT_EQ(ok_Click(imp, amb, elenco), esito_lavoro::completato);
    EXPECT_TRUE(mostrata);
    KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
}

// The same for a job of identical labels.
void con_la_finestra(impostazioni_etichette& imp, const std::function<void(KTF1STRV&)>& prova) {
    elenco_nella_finestra(imp, nullptr, prova);
}

} // namespace

TEST_F(anteprima, la_finestra_con_la_cornice_sta_nello_schermo) {
    con_la_finestra(imp, [](KTF1STRV& f) {
        // The offscreen platform frames its windows, as a window manager does.
        const QRect area = f.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(f.frameGeometry()))
            << f.frameGeometry().width() << "x" << f.frameGeometry().height() << " in "
            << area.width() << "x" << area.height();
        EXPECT_NE(f.frameGeometry(), f.geometry());
        // The bars reach the inner area's edges and no further.
        EXPECT_EQ(f.barra_v()->geometry().bottom(), f.height() - 1);
        EXPECT_EQ(f.barra_o()->geometry().right(), f.width() - 1);
        EXPECT_TRUE(f.barra_v()->isVisible());
        // An A4 page is wider than the room beside the vertical bar (800 - 4 - 17 pixels).
        EXPECT_GT(f.pic_widget()->width(), f.width() - f.barra_v()->width());
        EXPECT_TRUE(f.barra_o()->isVisible());
        // Resized, the bars follow and keep their place.
        f.barra_v()->setValue(2000);
        f.showNormal();
        f.resize(500, 400);
        QTest::qWait(20);
        EXPECT_EQ(f.barra_v()->geometry().bottom(), f.height() - 1);
        EXPECT_EQ(f.barra_o()->geometry().right(), f.width() - 1);
        EXPECT_EQ(f.barra_v()->value(), 2000);
    });
}

TEST(disponi_anteprima, la_barra_si_vede_quando_la_figura_supera_lo_spazio_libero) {
    // 15000 twips of window less the 255 of the other bar leave 14745 to the picture.
    EXPECT_TRUE(disponi_anteprima(15000, 11000, 14800, 5000).barra_o.Visible);
    EXPECT_FALSE(disponi_anteprima(15000, 11000, 14745, 5000).barra_o.Visible);
    EXPECT_TRUE(disponi_anteprima(15000, 11000, 5000, 10800).barra_v.Visible);
    EXPECT_FALSE(disponi_anteprima(15000, 11000, 5000, 10745).barra_v.Visible);
}

TEST_F(anteprima, tasti_e_rotella_muovono_le_barre) {
    con_la_finestra(imp, [](KTF1STRV& f) {
        QScrollBar* v = f.barra_v();
        QScrollBar* o = f.barra_o();
        ASSERT_TRUE(v->isVisible());
        ASSERT_TRUE(o->isVisible());
        const int piccolo = v->singleStep();
        const int grande = v->pageStep();
        ASSERT_GT(piccolo, 0);
        const struct {
            Qt::Key tasto;
            QScrollBar* barra;
            int atteso;
        } tasti[] = {
            {Qt::Key_Down, v, piccolo},   {Qt::Key_Down, v, 2 * piccolo},
            {Qt::Key_Up, v, piccolo},     {Qt::Key_PageDown, v, piccolo + grande},
            {Qt::Key_PageUp, v, piccolo}, {Qt::Key_End, v, v->maximum()},
            {Qt::Key_Home, v, 0},         {Qt::Key_Right, o, o->singleStep()},
            {Qt::Key_Left, o, 0},
        };
        for (const auto& t : tasti) {
            QTest::keyClick(&f, t.tasto);
            EXPECT_EQ(t.barra->value(), t.atteso) << t.tasto;
        }
        // The picture follows the bar.
        QTest::keyClick(&f, Qt::Key_PageDown);
        const double twip = f.immagine().dpi_y() / 1440;
        EXPECT_EQ(f.pic_widget()->y(), int(std::lround((255 - grande) * twip)));
        QTest::keyClick(&f, Qt::Key_Home);

        // One notch towards the user: the desktop's lines of small steps, down; with Shift,
        // across.
        const auto rotella = [&](int ottavi, Qt::KeyboardModifiers tasti_su) {
            const QPointF centro = f.pic_widget()->rect().center();
            QWheelEvent e(centro, f.pic_widget()->mapToGlobal(centro), QPoint(), QPoint(0, ottavi),
                          Qt::NoButton, tasti_su, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(f.pic_widget(), &e);
        };
        const int righe = QApplication::wheelScrollLines();
        rotella(-120, Qt::NoModifier);
        EXPECT_EQ(v->value(), righe * piccolo);
        rotella(120, Qt::NoModifier);
        EXPECT_EQ(v->value(), 0);
        rotella(-120, Qt::ShiftModifier);
        EXPECT_EQ(o->value(), righe * o->singleStep());
        EXPECT_EQ(v->value(), 0);
        // A fine wheel adds up its small turns.
        for (int i = 0; i < 8; ++i)
            rotella(-15, Qt::NoModifier);
        EXPECT_EQ(v->value(), righe * piccolo);
    });
}

TEST(disponi_anteprima, barre_e_passi) {
    const disposizione_anteprima grande = disponi_anteprima(15000, 11000, 11906, 16838);
    EXPECT_EQ(grande.pic_Left, 255);
    EXPECT_EQ(grande.pic_Top, 255);
    EXPECT_EQ(grande.barra_v.Left, 0);
    EXPECT_EQ(grande.barra_v.Top, 255);
    EXPECT_EQ(grande.barra_v.Width, 255);
    EXPECT_EQ(grande.barra_v.Height, 11000 - 255);
    EXPECT_EQ(grande.barra_o.Left, 255);
    EXPECT_EQ(grande.barra_o.Top, 0);
    EXPECT_EQ(grande.barra_o.Width, 15000 - 255);
    EXPECT_EQ(grande.barra_v.Max, 16838);
    EXPECT_EQ(grande.barra_v.SmallChange, 168);
    EXPECT_EQ(grande.barra_v.LargeChange, 1684);
    EXPECT_TRUE(grande.barra_v.Visible);
    EXPECT_FALSE(grande.barra_o.Visible); // the page's width fits the window
    EXPECT_EQ(grande.ToolTipText,
              u"Per procedere, chiudi cliccando qui o sulla X in alto a destra.");
    // Halves go to the even neighbour: 1250 / 100 = 12.5 -> 12, 1350 / 100 -> 14.
    EXPECT_EQ(disponi_anteprima(100, 100, 1250, 1350).barra_o.SmallChange, 12);
    EXPECT_EQ(disponi_anteprima(100, 100, 1250, 1350).barra_v.SmallChange, 14);
    const disposizione_anteprima piccola = disponi_anteprima(15000, 11000, 5000, 5000);
    EXPECT_FALSE(piccola.barra_o.Visible);
    EXPECT_FALSE(piccola.barra_v.Visible);
    EXPECT_EQ(piccola.pic_Left, 255);
}

namespace {

// A list of n rows, codes C01, C02, ... from the first.
std::vector<voce_elenco> elenco_di(int prima, int ultima) {
    std::vector<voce_elenco> elenco;
    for (int i = prima; i <= ultima; ++i)
        elenco.emplace_back(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
    return elenco;
}

const QString titolo_di_oggi = QStringLiteral("KTP0STRV - Orzan Strivio 1.0.0 (13-09-2003)");

QString titolo_del_foglio(int n, int m) {
    return titolo_di_oggi + QStringLiteral(" - Foglio ") + QString::number(n) +
           QStringLiteral(" di ") + QString::number(m);
}

// The codes zbar reads on the picture, in the order of its labels along the sheet.
QStringList codici_letti(const QImage& figura) {
    QStringList codici = leggi_con_zbar(figura);
    codici.sort();
    return codici;
}

} // namespace

TEST_F(anteprima, i_fogli_di_un_elenco_uno_alla_volta) {
    // 45 rows on the default sheet of 2 x 10 labels: sheets of 20, 20 and 5.
    const std::vector<voce_elenco> elenco = elenco_di(1, 45);
    QImage secondo_dai_tasti, secondo_dal_bottone;
    elenco_nella_finestra(imp, &elenco, [&](KTF1STRV& f) {
        EXPECT_EQ(f.windowTitle(), titolo_del_foglio(1, 3));
        ASSERT_TRUE(f.barra_fogli()->isVisible());
        EXPECT_EQ(f.foglio_precedente()->text(), u"Foglio &precedente");
        EXPECT_EQ(f.foglio_successivo()->text(), u"Foglio s&uccessivo");
        EXPECT_FALSE(f.foglio_precedente()->isEnabled());
        // zbar reads the right-hand column, whose bars the text does not cut at this resolution.
        EXPECT_EQ(codici_letti(f.immagine().immagine()).join(u' '),
                  u"C02 C04 C06 C08 C10 C12 C14 C16 C18 C20");
        // The bar sits along the bottom edge, the vertical scroll bar ends above it.
        EXPECT_EQ(f.barra_fogli()->geometry().bottom(), f.height() - 1);
        EXPECT_LT(f.barra_v()->geometry().bottom(), f.barra_fogli()->y());
        f.barra_v()->setValue(1000);

        const struct {
            Qt::Key tasto;
            int foglio;
        } tasti[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                     {Qt::Key_PageUp, 2},   {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 1}};
        for (const auto& t : tasti) {
            QTest::keyClick(&f, t.tasto, Qt::ControlModifier);
            EXPECT_EQ(f.foglio(), t.foglio) << t.tasto;
            EXPECT_EQ(f.windowTitle(), titolo_del_foglio(t.foglio, 3));
            EXPECT_EQ(f.foglio_precedente()->isEnabled(), t.foglio > 1);
            EXPECT_EQ(f.foglio_successivo()->isEnabled(), t.foglio < 3);
            if (t.foglio == 2) secondo_dai_tasti = f.immagine().immagine().copy();
        }
        // Another sheet keeps the place the picture was scrolled to; Page Down alone still
        // scrolls.
        EXPECT_EQ(f.barra_v()->value(), 1000);
        QTest::keyClick(&f, Qt::Key_PageDown);
        EXPECT_EQ(f.foglio(), 1);
        EXPECT_EQ(f.barra_v()->value(), 1000 + f.barra_v()->pageStep());

        const struct {
            QPushButton* bottone;
            int foglio;
        } clic[] = {
            {f.foglio_successivo(), 2}, {f.foglio_successivo(), 3}, {f.foglio_precedente(), 2}};
        for (const auto& c : clic) {
            QTest::mouseClick(c.bottone, Qt::LeftButton);
            EXPECT_EQ(f.foglio(), c.foglio);
            EXPECT_EQ(f.windowTitle(), titolo_del_foglio(c.foglio, 3));
        }
        secondo_dal_bottone = f.immagine().immagine().copy();
        EXPECT_EQ(codici_letti(secondo_dal_bottone).join(u' '),
                  u"C22 C24 C26 C28 C30 C32 C34 C36 C38 C40");
        // The access letters move too, and the window still closes with a click on the picture.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.setFocus();
        // A button's access letter clicks it after a moment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.foglio() == 1; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.foglio() == 2; }));
        QTest::mouseClick(f.pic_widget(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_FALSE(f.isVisible());
    });
    // The second sheet is the first sheet of the list that starts at its 21st row.
    ASSERT_FALSE(secondo_dai_tasti.isNull());
    EXPECT_EQ(secondo_dai_tasti, secondo_dal_bottone);
    const std::vector<voce_elenco> dal_ventunesimo = elenco_di(21, 40);
    elenco_nella_finestra(imp, &dal_ventunesimo, [&](KTF1STRV& f) {
        EXPECT_EQ(f.windowTitle(), titolo_di_oggi); // one sheet: as a job of one code
        EXPECT_FALSE(f.barra_fogli()->isVisible());
        EXPECT_EQ(f.immagine().immagine(), secondo_dal_bottone);
    });
    // The job's own code is left as it was.
    EXPECT_EQ(imp.codice, u"AB12");
}

TEST_F(anteprima, etichette_uguali_un_foglio_solo) {
    // 45 labels of one code: the one sheet as always, no bar, the title as it was.
    imp.copie = QStringLiteral("45");
    elenco_nella_finestra(imp, nullptr, [](KTF1STRV& f) {
        EXPECT_EQ(f.windowTitle(), titolo_di_oggi);
        EXPECT_FALSE(f.barra_fogli()->isVisible());
        EXPECT_EQ(f.numero_fogli(), 1);
        EXPECT_EQ(f.barra_v()->geometry().bottom(), f.height() - 1);
        QTest::keyClick(&f, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(f.foglio(), 1);
        EXPECT_EQ(f.windowTitle(), titolo_di_oggi);
    });
}
