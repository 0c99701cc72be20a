// The main window's menu bar and new row: the template dialog on a fixture database (and on
// the installed one), the printer's correction dialog, the first free label's field.
#include "support/finti.h"
#include "support/nessun_dialogo.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"
#include "ui/dialoghi_menu.h"
#include "ui/riga_di_stato.h"

#include "servizi/applicazione.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

void scrivi(const QString& file, const QByteArray& testo) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// Sets an environment variable for the object's lifetime.
class con_variabile {
  public:
    con_variabile(const char* nome, const QString& valore)
        : n(nome), prima(qgetenv(nome)), c_era(qEnvironmentVariableIsSet(nome)) {
        qputenv(nome, valore.toUtf8());
    }
    ~con_variabile() {
        if (c_era)
            qputenv(n, prima);
        else
            qunsetenv(n);
    }
    con_variabile(const con_variabile&) = delete;
    con_variabile& operator=(const con_variabile&) = delete;

  private:
    const char* n;
    QByteArray prima;
    bool c_era;
};

class menu : public ::testing::Test {
  protected:
    void SetUp() override {
        scrivi(cartella.file(QStringLiteral("modelli/paper-sizes.xml")), R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>)");
        scrivi(cartella.file(QStringLiteral("modelli/prova-templates.xml")),
               R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Prova" part="MM" size="A4" _description="Address Labels">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm">
      <Layout nx="3" ny="7" x0="7.25mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="MM-EQ" equiv="MM"/>
  <Template brand="Prova" part="IN" size="US-Letter" description="Pollici">
    <Label-rectangle id="0" width="4in" height="1.5in">
      <Layout nx="2" ny="6" x0="0.25in" y0="0.5in" dx="4.2in" dy="1.5in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="TONDE" size="A4" description="Tonde">
    <Label-round id="0" radius="20mm">
      <Layout nx="4" ny="6" x0="5mm" y0="5mm" dx="50mm" dy="45mm"/>
    </Label-round>
  </Template>
</Glabels-templates>)");
        imposta_stile(*qApp);
        prepara_pdf(stampante.printer, cartella.file(QStringLiteral("lavoro.pdf")), 300);
        KTF1STRV::modo_modale() = [](KTF1STRV&) {};
        w = std::make_unique<KTF0STRV>(stampante, dialoghi);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        modo_modale_dialoghi() = [](QDialog& d) { return d.exec(); };
        KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
    }

    // The dialog the next menu command opens, handled by the test: what it returns is the
    // dialog's result.
    template <class D> void al_dialogo(std::function<int(D&)> f) {
        modo_modale_dialoghi() = [this, f](QDialog& d) {
            ++dialoghi_aperti;
            auto* proprio = dynamic_cast<D*>(&d);
            EXPECT_NE(proprio, nullptr);
            return proprio ? f(*proprio) : int(QDialog::Rejected);
        };
    }

    static QStringList righe(const dialogo_modelli& d) {
        QStringList r;
        for (int i = 0; i < d.elenco->count(); ++i)
            r << d.elenco->item(i)->text();
        return r;
    }
    static int riga_di(const dialogo_modelli& d, const QString& inizio) {
        for (int i = 0; i < d.elenco->count(); ++i)
            if (d.elenco->item(i)->text().startsWith(inizio)) return i;
        return -1;
    }

    std::vector<QString> campi_del_foglio() const {
        return {w->et_v->text(),   w->et_o->text(),       w->a_e->text(),   w->l_e->text(),
                w->d_alto->text(), w->d_sinistra->text(), w->d_e_v->text(), w->d_e_o->text()};
    }

    cartella_temporanea cartella;
    con_locale locale{locale_virgola()};
    con_variabile modelli{"KTP0STRV_MODELLI", cartella.file(QStringLiteral("modelli"))};
    con_variabile configurazione{"XDG_CONFIG_HOME", cartella.file(QStringLiteral("config"))};
    stampante_programma stampante;
    nessun_dialogo dialoghi;
    messaggi_registrati box;
    std::unique_ptr<KTF0STRV> w;
    int dialoghi_aperti = 0;
};

} // namespace

TEST_F(menu, barra_sopra_ai_controlli_progettati_e_riga_nuova_sotto) {
    const int h = w->barra_menu->height();
    ASSERT_GT(h, 0);
    EXPECT_EQ(w->barra_menu->geometry().topLeft(), QPoint(0, 0));
    QStringList voci;
    for (const QAction* a : w->barra_menu->actions())
        voci << a->text();
    EXPECT_EQ(voci,
              (QStringList{QStringLiteral("&Modelli…"), QStringLiteral("Co&rrezione stampante…"),
                           QStringLiteral("&Impostazioni"), QStringLiteral("Co&dici"),
                           QStringLiteral("Veri&fica")}));
    // Each entry of the bar its own access letter, none of the window's own; within a menu,
    // each command its own.
    const auto lettera = [](const QString& v) { return v.at(v.indexOf(u'&') + 1).toUpper(); };
    QString lettere = QStringLiteral("NUALESVOCK<");
    for (const QAction* a : w->barra_menu->actions()) {
        EXPECT_FALSE(lettere.contains(lettera(a->text()))) << a->text().toStdString();
        lettere += lettera(a->text());
        if (!a->menu()) continue;
        QString nel_menu;
        for (const QAction* b : a->menu()->actions()) {
            if (b->isSeparator()) continue;
            EXPECT_FALSE(nel_menu.contains(lettera(b->text()))) << b->text().toStdString();
            nel_menu += lettera(b->text());
        }
    }
    const QAction* codici = w->barra_menu->actions()[3];
    ASSERT_TRUE(codici->menu());
    EXPECT_EQ(codici->menu()->actions(), (QList<QAction*>{w->mnu_elenco, w->mnu_serie}));
    EXPECT_EQ(w->mnu_serie->text(), u"&Genera codici in serie…");
    // The designed controls keep their places below the bar: twips scaled as the frame is. The
    // bar is above the sheet that scrolls, not on it.
    const double py = w->frm_etichette->height() / 2085.0;
    QWidget* foglio = w->frm_etichette->parentWidget();
    EXPECT_FALSE(foglio->isAncestorOf(w->barra_menu));
    EXPECT_EQ(w->frm_etichette->y(), 0);
    EXPECT_EQ(foglio->mapTo(w.get(), QPoint(0, 0)).y(), h);
    EXPECT_NEAR(w->codice->y(), 3465 * py, 1);
    EXPECT_NEAR(w->ok->y(), 5490 * py, 1);
    // The new rows below them (the first free label, the module on dots, the QR level or Data
    // Matrix size, a label printer's roll and turn), and the sheet grown by the bar and the rows.
    EXPECT_GE(w->prima_etichetta->y(), w->ok->y() + w->ok->height());
    // (py comes from the frame's height in whole pixels: over 7170 twips it may be 2 pixels out.)
    // With the default type and no label printer, three rows: the 2D symbol's and the roll's
    // fields are hidden and take no room.
    EXPECT_NEAR(w->frm_etichette->parentWidget()->height(), 7170 * py, 2);
    EXPECT_EQ(w->lbl_prima_etichetta->buddy(), w->prima_etichetta);
    // A label printer's row: the roll's length (its own access key) and the turn.
    EXPECT_EQ(w->lbl_lunghezza_rotolo->buddy(), w->lunghezza_rotolo);
    EXPECT_GE(w->chk_ruota->y(), w->chk_modulo_punti->y() + w->chk_modulo_punti->height());
    EXPECT_EQ(w->chk_ruota->text(), u"Ruota di &90°");
    EXPECT_EQ(w->lbl_info_prima->text(), u"da 1 a 20, contando lungo le righe");

    // After the designed controls in the Tab order; its own access key.
    QWidget* x = w->fine;
    do
        x = x->nextInFocusChain();
    while (!(x->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(x, w->prima_etichetta);
    w->codice->setText(QStringLiteral("ABC"));
    w->codice->setFocus();
    QTest::keyClick(w->codice, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->prima_etichetta);

    // The menu's access keys open their dialogs.
    int modelli_aperti = 0, correzioni_aperte = 0;
    modo_modale_dialoghi() = [&](QDialog& d) {
        if (dynamic_cast<dialogo_modelli*>(&d)) ++modelli_aperti;
        if (dynamic_cast<dialogo_correzione*>(&d)) ++correzioni_aperte;
        return int(QDialog::Rejected);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(modelli_aperti, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(correzioni_aperte, 1);
    EXPECT_TRUE(box.chiamate.empty());
}

TEST_F(menu, prima_etichetta_controllata_all_uscita) {
    w->codice->setText(QStringLiteral("ABC"));
    for (const char* testo : {"0", "abc", "21", "-3", "2,5"}) {
        box.chiamate.clear();
        w->prima_etichetta->setFocus();
        w->prima_etichetta->setText(QString::fromUtf8(testo));
        QTest::keyClick(w->prima_etichetta, Qt::Key_Tab);
        ASSERT_EQ(box.chiamate.size(), 1u) << testo;
        EXPECT_EQ(box.chiamate[0].testo, u"Prima etichetta non ammessa: da 1 a 20") << testo;
        EXPECT_EQ(QApplication::focusWidget(), w->prima_etichetta) << testo;
    }
    box.chiamate.clear();
    for (const char* testo : {"1", "5", "20"}) {
        w->prima_etichetta->setFocus();
        w->prima_etichetta->setText(QString::fromUtf8(testo));
        QTest::keyClick(w->prima_etichetta, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), w->prima_etichetta) << testo;
    }
    EXPECT_TRUE(box.chiamate.empty());
    EXPECT_EQ(w->impostazioni().prima_etichetta, u"20");

    // The sheet shrunk under it: the job does not start, and says why.
    w->et_v->setText(QStringLiteral("5"));
    EXPECT_EQ(w->lbl_info_prima->text(), u"da 1 a 10, contando lungo le righe");
    int anteprime = 0;
    KTF1STRV::modo_modale() = [&](KTF1STRV&) { ++anteprime; };
    w->ok_Click();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Prima etichetta non ammessa: da 1 a 10");
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->prima_etichetta);
    w->prima_etichetta->setText(QStringLiteral("10"));
    w->ok_Click();
    EXPECT_EQ(anteprime, 1);
}

TEST_F(menu, modelli_filtrati_e_scelti) {
    al_dialogo<dialogo_modelli>([&](dialogo_modelli& d) -> int {
        // Every template, usable or not, each with its line.
        EXPECT_EQ(righe(d), (QStringList{
                                QStringLiteral("Prova IN — 101,60 × 38,10 mm, 2 × 6, US Letter"),
                                QStringLiteral("Prova MM — 63,50 × 38,10 mm, 3 × 7, A4"),
                                QStringLiteral("Prova MM-EQ — 63,50 × 38,10 mm, 3 × 7, A4"),
                                QStringLiteral("Prova TONDE — non utilizzabile: etichette rotonde"),
                            }));
        // By description, by part, by brand and part, as typed, case ignored.
        const struct {
            const char* filtro;
            int quante;
        } filtri[] = {{"address", 2}, {"mm-eq", 1},   {"prova in", 1},
                      {"pollici", 1}, {"nessuno", 0}, {"PROVA", 4}};
        for (const auto& f : filtri) {
            d.filtro->setText(QString::fromUtf8(f.filtro));
            EXPECT_EQ(d.elenco->count(), f.quante) << f.filtro;
        }
        d.filtro->setText(QStringLiteral("nessuno"));
        EXPECT_FALSE(d.pulsanti->button(QDialogButtonBox::Ok)->isEnabled());
        // An unusable one shows its reason and cannot be chosen.
        d.filtro->setText(QStringLiteral("tonde"));
        EXPECT_EQ(d.elenco->count(), 1);
        if (d.elenco->count() != 1) return int(QDialog::Rejected);
        EXPECT_FALSE(d.elenco->item(0)->flags() & Qt::ItemIsSelectable);
        d.elenco->setCurrentRow(0);
        EXPECT_EQ(d.scelto(), nullptr);
        EXPECT_FALSE(d.pulsanti->button(QDialogButtonBox::Ok)->isEnabled());
        QTest::mouseClick(d.pulsanti->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        d.filtro->clear();
        d.elenco->setCurrentRow(riga_di(d, QStringLiteral("Prova MM ")));
        EXPECT_TRUE(d.pulsanti->button(QDialogButtonBox::Ok)->isEnabled());
        QTest::mouseClick(d.pulsanti->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return d.result();
    });
    w->mnu_modelli_Click();
    EXPECT_EQ(dialoghi_aperti, 1);
    EXPECT_EQ(campi_del_foglio(),
              (std::vector<QString>{"7", "3", "38,1", "63,5", "15,15", "7,25", "0", "2,54"}));
    EXPECT_EQ(stampante.printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(w->lbl_info_prima->text(), u"da 1 a 21, contando lungo le righe");
    EXPECT_TRUE(box.chiamate.empty());
    // Every filled value passes its field's check on leaving.
    w->codice->setText(QStringLiteral("ABC"));
    w->et_v->setFocus();
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(box.chiamate.empty());

    // A US Letter sheet puts Letter in the printer.
    al_dialogo<dialogo_modelli>([&](dialogo_modelli& d) -> int {
        d.filtro->setText(QStringLiteral("Prova IN"));
        d.elenco->setCurrentRow(0);
        d.accept();
        return d.result();
    });
    w->mnu_modelli_Click();
    EXPECT_EQ(stampante.printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(w->et_o->text(), u"2");
    // Cancel changes nothing.
    const auto prima = campi_del_foglio();
    al_dialogo<dialogo_modelli>([&](dialogo_modelli& d) -> int {
        d.elenco->setCurrentRow(riga_di(d, QStringLiteral("Prova MM ")));
        d.reject();
        return d.result();
    });
    w->mnu_modelli_Click();
    EXPECT_EQ(campi_del_foglio(), prima);
}

TEST_F(menu, modello_che_i_controlli_rifiutano_non_cambia_nulla) {
    modello_etichette m;
    m.marca = QStringLiteral("Prova");
    m.parte = QStringLiteral("ZERO");
    m.colonne = 2;
    m.righe = 0;
    m.larghezza = m.altezza = 20;
    const auto prima = campi_del_foglio();
    EXPECT_FALSE(w->usa_modello(m));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Num.etichette in verticale non ammesso");
    EXPECT_EQ(campi_del_foglio(), prima);
}

TEST_F(menu, senza_archivio_il_messaggio_dice_cartella_e_pacchetto) {
    con_variabile nessuno{"KTP0STRV_MODELLI", cartella.file(QStringLiteral("nessuna"))};
    al_dialogo<dialogo_modelli>([](dialogo_modelli&) { return int(QDialog::Rejected); });
    w->mnu_modelli_Click();
    EXPECT_EQ(dialoghi_aperti, 0);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, QStringLiteral("archivio dei modelli non trovato in ") +
                                         cartella.file(QStringLiteral("nessuna")) +
                                         QStringLiteral(": installare il pacchetto glabels-data"));
}

TEST_F(menu, avery_l7160_dall_archivio_installato) {
    con_variabile installato{"KTP0STRV_MODELLI", cartelle_predefinite().sistema};
    qunsetenv("KTP0STRV_MODELLI");
    al_dialogo<dialogo_modelli>([&](dialogo_modelli& d) -> int {
        d.filtro->setText(QStringLiteral("avery l7160"));
        const int r = riga_di(d, QStringLiteral("Avery L7160 "));
        EXPECT_GE(r, 0);
        EXPECT_EQ(d.elenco->item(r)->text(), u"Avery L7160 — 63,99 × 38,10 mm, 3 × 7, A4");
        d.elenco->setCurrentRow(r);
        d.accept();
        return d.result();
    });
    w->mnu_modelli_Click();
    ASSERT_EQ(dialoghi_aperti, 1);
    EXPECT_EQ(campi_del_foglio(),
              (std::vector<QString>{"7", "3", "38,1", "63,99", "15,49", "7,48", "0", "2,05"}));
    EXPECT_TRUE(box.chiamate.empty());
}

TEST_F(menu, correzione_mostrata_controllata_e_pagina_di_prova) {
    // A printer that writes a file has no name to keep a correction under.
    al_dialogo<dialogo_correzione>([&](dialogo_correzione& d) -> int {
        EXPECT_EQ(d.lbl_stampante->text(), u"Stampante: nessuna");
        EXPECT_EQ(d.spostamento_x->text(), u"0");
        EXPECT_EQ(d.scala_y->text(), u"100");
        // A value out of range keeps the dialog open, with the reason.
        d.spostamento_x->setText(QStringLiteral("60"));
        d.accept();
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        EXPECT_EQ(box.chiamate.size(), 1u);
        d.spostamento_x->setText(QStringLiteral("1,5"));
        d.scala_x->setText(QStringLiteral("abc"));
        d.accept();
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        d.scala_x->setText(QStringLiteral("101"));
        QString rifiuto;
        const auto c = d.valori(rifiuto);
        EXPECT_TRUE(c.has_value()) << rifiuto.toStdString();
        if (c) {
            EXPECT_EQ(*c, (correzione_stampante{1.5, 0, 101, 100}));
        }
        // The calibration page goes through the program's printer.
        QTest::mouseClick(d.prova, Qt::LeftButton);
        d.accept();
        return d.result();
    });
    w->mnu_correzione_Click();
    ASSERT_EQ(dialoghi_aperti, 1);
    ASSERT_EQ(box.chiamate.size(), 3u);
    EXPECT_EQ(box.chiamate[0].testo, u"Spostamento verso destra non ammesso: da -50 a 50");
    EXPECT_EQ(box.chiamate[1].testo, u"Scala in orizzontale non ammessa: da 50 a 150");
    EXPECT_EQ(box.chiamate[2].testo,
              u"Nessuna stampante scelta: la correzione non si può conservare");
    EXPECT_EQ(pagine_pdf(cartella.file(QStringLiteral("lavoro.pdf"))), 1);
}

namespace {

// Every caption of a dialog shown at its own size fits the room its control leaves it.
void ogni_testo_entra(QDialog& d) {
    d.show();
    d.adjustSize();
    QCoreApplication::processEvents();
    int controllati = 0;
    for (QWidget* c : d.findChildren<QWidget*>()) {
        QString testo;
        QRect spazio;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            testo = l->text();
            spazio = l->contentsRect();
        } else if (auto* b = qobject_cast<QPushButton*>(c)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.rect = b->rect();
            testo = b->text();
            spazio = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
            if (!b->icon().isNull()) spazio.setWidth(spazio.width() - b->iconSize().width() - 4);
        } else {
            continue;
        }
        testo.remove(u'&');
        if (testo.isEmpty()) continue;
        const QFontMetrics fm(c->font());
        for (const QString& riga : testo.split(u'\n'))
            EXPECT_LE(fm.horizontalAdvance(riga), spazio.width()) << riga.toStdString();
        ++controllati;
    }
    EXPECT_GE(controllati, 3);
    d.hide();
}

} // namespace

TEST_F(menu, i_testi_dei_dialoghi_entrano) {
    const archivio_modelli archivio = archivio_modelli::leggi();
    ASSERT_TRUE(archivio.letto());
    dialogo_modelli m(archivio, w.get());
    ogni_testo_entra(m);
    // The list is as wide as its longest line, the unusable ones' reasons included.
    m.show();
    const QFontMetrics fm(m.elenco->font());
    for (int i = 0; i < m.elenco->count(); ++i)
        EXPECT_LE(fm.horizontalAdvance(m.elenco->item(i)->text()), m.elenco->viewport()->width())
            << m.elenco->item(i)->text().toStdString();
    m.hide();
    dialogo_correzione c(QStringLiteral("Una stampante dal nome lungo"), {}, w.get());
    ogni_testo_entra(c);
}

namespace {

// The file dialogs: the titles asked are kept, and no file is chosen.
class nessun_file : public dialoghi_file {
  public:
    QString file_da_aprire(const QString& titolo, const QString&, QWidget*) override {
        titoli << titolo;
        return {};
    }
    QString file_da_salvare(const QString& titolo, const QString&, QWidget*) override {
        titoli << titolo;
        return {};
    }
    QStringList titoli;
};

} // namespace

// Opening a menu or a menu's dialog is not leaving a field for another: by keyboard and by
// mouse alike, with the focus in an empty code field (which leaving refuses) or in a filled
// one, every entry of the bar opens what it opens and no field's check runs.
TEST_F(menu, tastiera_e_mouse_aprono_i_menu_senza_controlli) {
    nessun_file file;
    w->usa_dialoghi_file(file);
    al_dialogo<QDialog>([](QDialog&) { return int(QDialog::Rejected); });
    struct voce {
        const char* testo; // the entry of the bar
        Qt::Key tasto;     // its access key
        int dialoghi;      // the menu's dialogs it opens; none: it opens its own menu
    };
    const voce voci[] = {
        {"&Modelli…", Qt::Key_M, 1},
        {"Co&rrezione stampante…", Qt::Key_R, 1},
        {"&Impostazioni", Qt::Key_I, 0},
        {"Co&dici", Qt::Key_D, 0},
    };
    for (const char* codice : {"", "ABC123"}) {
        for (const bool tastiera : {true, false}) {
            for (const voce& v : voci) {
                QAction* a = nullptr;
                for (QAction* b : w->barra_menu->actions())
                    if (b->text() == QString::fromUtf8(v.testo)) a = b;
                ASSERT_NE(a, nullptr) << v.testo;
                const std::string caso = std::string(v.testo) +
                                         (tastiera ? " tastiera" : " mouse") + " codice \"" +
                                         codice + '"';
                w->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << caso;
                w->codice->setText(QString::fromLatin1(codice));
                w->codice->setFocus();
                box.chiamate.clear();
                dialoghi_aperti = 0;
                if (tastiera)
                    QTest::keyClick(w->codice, v.tasto, Qt::AltModifier);
                else
                    QTest::mouseClick(
                        w->windowHandle(), Qt::LeftButton, {},
                        w->barra_menu->mapTo(w.get(), w->barra_menu->actionGeometry(a).center()));
                EXPECT_TRUE(box.chiamate.empty())
                    << caso << ": " << box.chiamate.front().testo.toStdString();
                EXPECT_EQ(dialoghi_aperti, v.dialoghi) << caso;
                if (QMenu* tendina = a->menu()) {
                    EXPECT_TRUE(tendina->isVisible()) << caso;
                    // Closed as a user would, so the bar lets the keyboard go.
                    if (tendina->isVisible()) QTest::keyClick(tendina, Qt::Key_Escape);
                    if (w->barra_menu->activeAction())
                        QTest::keyClick(w->barra_menu, Qt::Key_Escape);
                    EXPECT_FALSE(tendina->isVisible()) << caso;
                }
            }
        }
    }
    EXPECT_TRUE(file.titoli.isEmpty());
}

// The commands that need checked fields check them themselves, before any file dialog:
// "Verifica" as "O&K Procedi" does, "Salva impostazioni…" as a job file needs (without a code).
TEST_F(menu, i_comandi_controllano_i_campi_prima_dei_dialoghi) {
    nessun_file file;
    w->usa_dialoghi_file(file);
    QAction* verifica = nullptr;
    QAction* salva = nullptr;
    for (QAction* a : w->findChildren<QAction*>()) {
        if (a->text() == u"Veri&fica") verifica = a;
        if (a->text() == u"&Salva impostazioni…") salva = a;
    }
    ASSERT_NE(verifica, nullptr);
    ASSERT_NE(salva, nullptr);
    struct caso {
        QAction* comando;
        QLineEdit* KTF0STRV::*campo;
        const char* valore;
        const char16_t* messaggio;
    };
    const caso casi[] = {
        {verifica, &KTF0STRV::codice, "", u"Codice non indicato"},
        {verifica, &KTF0STRV::a_e, "0", u"Altezza etichetta non ammessa"},
        {salva, &KTF0STRV::a_e, "0", u"Altezza etichetta non ammessa"},
        {salva, &KTF0STRV::copie, "0", u"Numero copie per codice non ammesso"},
    };
    for (const caso& c : casi) {
        w->codice->setText(QStringLiteral("ABC123"));
        QLineEdit* campo = (*w).*c.campo;
        campo->setText(QString::fromLatin1(c.valore));
        box.chiamate.clear();
        file.titoli.clear();
        w->codice->setFocus();
        c.comando->trigger();
        ASSERT_EQ(box.chiamate.size(), 1u) << c.valore;
        EXPECT_EQ(box.chiamate[0].testo, QString::fromUtf16(c.messaggio));
        EXPECT_TRUE(file.titoli.isEmpty()) << file.titoli.join(u',').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), campo);
        w->Form_Load();
    }
    // A job file may be saved without a code: the file dialog is asked.
    w->codice->clear();
    box.chiamate.clear();
    salva->trigger();
    EXPECT_TRUE(box.chiamate.empty());
    EXPECT_EQ(file.titoli, QStringList{QStringLiteral("Salva impostazioni")});
}

// Each correction refused in its own words, in the gender of what it names.
TEST_F(menu, correzione_rifiutata_con_le_sue_parole) {
    dialogo_correzione d(QStringLiteral("PDF"), {}, w.get());
    const struct {
        QLineEdit* dialogo_correzione::*campo;
        const char* valore;
        const char16_t* rifiuto;
    } casi[] = {
        {&dialogo_correzione::spostamento_x, "51",
         u"Spostamento verso destra non ammesso: da -50 a 50"},
        {&dialogo_correzione::spostamento_y, "-51",
         u"Spostamento verso il basso non ammesso: da -50 a 50"},
        {&dialogo_correzione::scala_x, "49", u"Scala in orizzontale non ammessa: da 50 a 150"},
        {&dialogo_correzione::scala_y, "151", u"Scala in verticale non ammessa: da 50 a 150"},
    };
    for (const auto& c : casi) {
        for (QLineEdit* campo : {d.spostamento_x, d.spostamento_y})
            campo->setText(QStringLiteral("0"));
        for (QLineEdit* campo : {d.scala_x, d.scala_y})
            campo->setText(QStringLiteral("100"));
        (d.*c.campo)->setText(QString::fromLatin1(c.valore));
        QString rifiuto;
        EXPECT_FALSE(d.valori(rifiuto).has_value()) << c.valore;
        EXPECT_EQ(rifiuto, QString::fromUtf16(c.rifiuto));
    }
}

// The status line: where the printer's jobs go, at what resolution, on which sheet; after a job,
// what became of it, even when nothing was printed.
TEST_F(menu, la_riga_di_stato_dice_stampante_foglio_ed_esito) {
    EXPECT_EQ(w->barra_stato->lbl_stampante->text(),
              u"File lavoro.pdf, 300 dpi · Foglio personalizzato");
    modello_etichette m;
    m.marca = QStringLiteral("Avery");
    m.parte = QStringLiteral("L7160");
    m.righe = 7;
    m.colonne = 3;
    m.altezza = 38.1;
    m.larghezza = 63.5;
    ASSERT_TRUE(w->usa_modello(m));
    EXPECT_EQ(w->barra_stato->lbl_stampante->text(),
              u"File lavoro.pdf, 300 dpi · Foglio Avery L7160");

    const struct {
        const char* codice;
        bool stampa;
        const char16_t* esito;
    } lavori[] = {
        {"ABC123", false, u"Anteprima mostrata"},
        {"ABC123", true, u"Scritto nel file lavoro.pdf"},
        {"AB#C", false, u"Nessuna anteprima"}, // Code 39 has no "#"
    };
    for (const auto& l : lavori) {
        box.chiamate.clear();
        w->codice->setText(QString::fromLatin1(l.codice));
        (l.stampa ? w->opt_stampa : w->opt_video)->setChecked(true);
        w->ok_Click();
        EXPECT_EQ(w->barra_stato->lbl_esito->text(), QString::fromUtf16(l.esito)) << l.codice;
    }
    // The line fits the window.
    for (const QLabel* l : {w->barra_stato->lbl_stampante, w->barra_stato->lbl_esito})
        EXPECT_LE(l->sizeHint().width(), w->barra_stato->contentsRect().width())
            << l->text().toStdString();
}

TEST(riga_di_stato, nessuna_stampante_e_lavori_non_consegnati) {
    riga_di_stato r(nullptr);
    r.mostra_stampante({}, 0, {});
    EXPECT_EQ(r.lbl_stampante->text(), u"Nessuna stampante · Foglio personalizzato");
    r.mostra_stampante(QStringLiteral("Stampante PDF"), 0, {});
    EXPECT_EQ(r.lbl_stampante->text(), u"Stampante PDF · Foglio personalizzato");
    const struct {
        esito_lavoro esito;
        bool stampa;
        const char16_t* testo;
    } casi[] = {
        {esito_lavoro::stampante_assente, true, u"Non stampato: stampante non disponibile"},
        {esito_lavoro::annullato, true, u"Lavoro annullato: nulla stampato"},
        {esito_lavoro::annullato, false, u"Lavoro annullato: nulla stampato"},
        {esito_lavoro::cifra_rifiutata, true, u"Non stampato"},
        {esito_lavoro::completato, true, u"Nulla da stampare"},
    };
    for (const auto& c : casi) {
        r.dopo_il_lavoro(c.esito, c.stampa, {});
        EXPECT_EQ(r.lbl_esito->text(), QString::fromUtf16(c.testo));
        EXPECT_EQ(r.seguito(), nullptr);
    }
}
