// The main window with QTest key and mouse events; messages, dialogs and the preview's modal
// show are answered by test doubles, the printer writes a PDF nobody reads.
#include "common/numeri.h"
#include "job/voci_impostazioni.h"
#include "servizi/applicazione.h"
#include "support/eseguibile.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {

// Counts the calls to conta_beep. apri() sets it to zero, and a test that counts beeps sets it to
// zero again right before the keys it measures. It sits at namespace scope because the free
// function handed to imposta_segnale_acustico has no object to write to.
int beep = 0;
void conta_beep() {
    ++beep;
}

class dialoghi_finti : public dialoghi_comuni {
  public:
    std::optional<carattere_font> scegli_font(const carattere_font& iniziale, QWidget*) override {
        aperto_con.push_back(iniziale);
        if (risposte.empty()) return std::nullopt;
        auto r = risposte.front();
        risposte.erase(risposte.begin());
        return r;
    }
    bool scegli_stampante(QPrinter&, QWidget*) override {
        ++stampante;
        return true;
    }

    // Consumed from the front, one entry for each request, so the order of the entries is the
    // order of the clicks on btn_font.
    std::vector<std::optional<carattere_font>> risposte;
    std::vector<carattere_font> aperto_con;
    int stampante = 0;
};

class finestra : public ::testing::Test {
  protected:
    // A failed ASSERT inside apri() makes googletest skip the test body when it happens here; when
    // a test calls apri() itself, the same failure only leaves apri() and the body goes on.
    void SetUp() override { apri(locale_virgola()); }
    // The window goes first, while the locale it was built under, the printer and the doubles
    // still exist.
    void TearDown() override {
        w.reset();
        locale.reset();
        imposta_segnale_acustico(nullptr);
        // The hook set by apri() captures this, so it must not outlive the fixture. The
        // replacement runs the preview as an ordinary modal dialog.
        KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
    }

    void apri(const QLocale& l) {
        w.reset();
        locale.reset();
        locale = std::make_unique<con_locale>(l);
        imposta_stile(*qApp);
        prepara_pdf(stampante.printer, cartella.file(QStringLiteral("lavoro.pdf")), 300);
        beep = 0;
        imposta_segnale_acustico(conta_beep);
        KTF1STRV::modo_modale() = [this](KTF1STRV& f) {
            ++anteprime;
            dimensione_anteprima = f.pic().Font().Size;
        };
        w = std::make_unique<KTF0STRV>(stampante, dialoghi);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // A click as the windowing system delivers it: to the window, at the control's centre.
    void clic(QWidget* controllo) {
        // Sent to the QWindow and not to the control, so Qt itself finds the widget under the
        // point and applies its click focus. A control hidden or covered at that point would not
        // get the click.
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                          controllo->mapTo(w.get(), controllo->rect().center()));
    }

    // A wheel turn as the windowing system delivers it, over the control's centre.
    void rotella(QWidget* controllo, int gradi_per_8) {
        // The event needs the point twice, in window coordinates and in global ones. The angle is
        // in eighths of a degree: 120 is 15 degrees, one notch of a common mouse wheel, and a
        // negative value turns it towards the user.
        const QPointF dove = controllo->mapTo(w.get(), controllo->rect().center());
        QWheelEvent e(dove, w->mapToGlobal(dove), QPoint(), QPoint(0, gradi_per_8), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(w->windowHandle(), &e);
    }

    // Puts text in a field that has the focus, then presses Tab.
    void scrivi_ed_esci(QLineEdit* campo, const QString& testo) {
        // Taking the focus from code must raise no warning of its own: the tests count exactly one
        // message after this helper, even when the focus was on an empty codice.
        campo->setFocus();
        // setText puts the whole text in at once, past the key filter, so a text that could not be
        // typed still reaches the check made on leaving.
        campo->setText(testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    cartella_temporanea cartella;
    stampante_programma stampante;
    dialoghi_finti dialoghi;
    messaggi_registrati box;
    std::unique_ptr<con_locale> locale;
    std::unique_ptr<KTF0STRV> w;
    // Number of previews asked for since the test began. It is counted by the hook of apri(), so a
    // test that installs a hook of its own leaves it still.
    int anteprime = 0;
    double dimensione_anteprima = 0;
};

} // namespace

// Checks the starting state twice, under a comma locale and then a point locale. The first round
// uses the window from SetUp, the second reopens it.
TEST_F(finestra, stato_dopo_l_avvio) {
    for (const bool virgola : {true, false}) {
        if (!virgola) apri(locale_punto());
        SCOPED_TRACE(virgola ? "," : ".");
        // isHidden() looks at the control's own flag and not at its parents. The multipliers start
        // hidden because the texts they belong to start empty.
        for (QLineEdit* m : {w->xf_des, w->xf_varie, w->xf_cl1, w->xf_cl2, w->xf_cl3})
            EXPECT_TRUE(m->isHidden());
        EXPECT_FALSE(w->d_e_o->isHidden());
        EXPECT_FALSE(w->lbl_d_e_o->isHidden());
        EXPECT_FALSE(w->frm_zona_codice->isHidden());
        EXPECT_TRUE(w->opt_cc_entro->isChecked());
        EXPECT_FALSE(w->opt_cc_sotto->isChecked());
        EXPECT_TRUE(w->opt_video->isChecked());
        EXPECT_TRUE(w->chk_angoli_etichetta->isChecked());
        EXPECT_TRUE(w->chk_stampa_cc->isChecked());
        EXPECT_TRUE(w->chk_stampa_codifica->isChecked());
        EXPECT_EQ(w->cbo_tipo->currentText(), u"Codice 39 [39]");
        EXPECT_EQ(w->cbo_tipo->count(), 13);
        EXPECT_EQ(w->lbl_info_codice->text(), u"AlfaNumerico, Maiuscolo");
        EXPECT_EQ(QApplication::focusWidget(), w->codice);
        EXPECT_EQ(w->d_e_o->text(), virgola ? u"2,5" : u"2.5");
        EXPECT_EQ(w->larghezza_barre->text(), virgola ? u"0,39" : u"0.39");
        EXPECT_EQ(w->et_v->text(), u"10");
        EXPECT_EQ(w->copie->text(), u"3");
        for (QLineEdit* vuoto : {w->codice, w->des, w->varie, w->cl1, w->cl2, w->cl3})
            EXPECT_TRUE(vuoto->text().isEmpty());
        // The type is the part between square brackets in the chosen entry: "Codice 39 [39]" gives
        // "39".
        EXPECT_EQ(w->regole().tipo_codifica, u"39");
        // The titles come from the executable's name and the version.
        EXPECT_EQ(titolo_messaggi,
                  nome_eseguibile().toUpper() + QStringLiteral(" - Orzan Strivio"));
        EXPECT_EQ(titolo_versione, titolo_messaggi + QStringLiteral(" 1.0.0"));
        EXPECT_EQ(w->windowTitle(), titolo_versione + QStringLiteral(" (13-09-2003)"));
    }
}

TEST_F(finestra, predefiniti_decimali_con_cifre_proprie_del_locale) {
    // Locales that write numbers with digits of their own: the defaults are written with 0 to
    // 9 and read back as 2.5 and 0.39, and leaving a field with its default is not refused.
    for (const char* nome : {"ar_EG", "fa_IR", "bn_BD", "mr_IN", "ne_NP", "my_MM", "it_IT"}) {
        SCOPED_TRACE(nome);
        apri(QLocale(QString::fromLatin1(nome)));
        // Read back through numero(), so the test holds whatever separator the locale uses, as
        // long as writing and reading agree on it.
        EXPECT_EQ(numero(w->d_e_o->text()), 2.5) << w->d_e_o->text().toStdString();
        EXPECT_EQ(numero(w->larghezza_barre->text()), 0.39);
        // A character passes if it is ASCII or is not a digit. A decimal separator outside ASCII
        // is therefore allowed, while a digit of the locale's own set fails the test.
        for (const QChar c : w->d_e_o->text() + w->larghezza_barre->text())
            EXPECT_TRUE(c.unicode() < 0x80 || !c.isDigit()) << c.unicode();
        // apri() does not empty the recorded messages, so they are cleared before the field is
        // left.
        box.chiamate.clear();
        scrivi_ed_esci(w->larghezza_barre, w->larghezza_barre->text());
        EXPECT_TRUE(box.chiamate.empty());
        // No message is not enough as proof of acceptance; the focus must also have moved on.
        EXPECT_NE(QApplication::focusWidget(), w->larghezza_barre);
        scrivi_ed_esci(w->d_e_o, w->d_e_o->text());
        EXPECT_TRUE(box.chiamate.empty());
    }
}

TEST_F(finestra, al_posto_progettato_quando_ci_sta) {
    // 2445 and 2175 twips from the screen's corner, at 96 dpi; the sheet's whole size, with
    // the menu bar above it and the status line below it.
    const QRect area = w->screen()->availableGeometry();
    const QRect cornice = w->frameGeometry();
    ASSERT_TRUE(area.contains(QRect(QPoint(163, 145), cornice.size())))
        << cornice.width() << "x" << cornice.height();
    EXPECT_EQ(cornice.topLeft(), QPoint(163, 145));
    EXPECT_EQ(w->size(), w->frm_etichette->parentWidget()->size() +
                             QSize(0, w->barra_stato->height() + w->barra_menu->height()));
    EXPECT_EQ(w->barra_stato->geometry().bottom(), w->height() - 1);
}

// Follows the focus chain from et_v and compares it with the list, then tries the access keys. The
// chain is read directly and not by pressing Tab, because Tab stops at only one button of each
// option pair.
TEST_F(finestra, ordine_di_tab_e_tasti_di_accesso) {
    const std::vector<QWidget*> ordine = {w->et_v,
                                          w->et_o,
                                          w->a_e,
                                          w->l_e,
                                          w->d_alto,
                                          w->d_sinistra,
                                          w->d_e_v,
                                          w->d_e_o,
                                          w->cbo_tipo,
                                          w->larghezza_barre,
                                          w->altezza_barre,
                                          w->chk_angoli_etichetta,
                                          w->chk_stampa_cc,
                                          w->opt_cc_sotto,
                                          w->opt_cc_entro,
                                          w->chk_stampa_codifica,
                                          w->codice,
                                          w->des,
                                          w->xf_des,
                                          w->varie,
                                          w->xf_varie,
                                          w->cl1,
                                          w->xf_cl1,
                                          w->cl2,
                                          w->xf_cl2,
                                          w->cl3,
                                          w->xf_cl3,
                                          w->copie,
                                          w->btn_printer,
                                          w->btn_font,
                                          w->opt_video,
                                          w->opt_stampa,
                                          w->ok,
                                          w->fine};
    QWidget* x = w->et_v;
    // Starts at 1 because x already stands on ordine[0]. x is carried from one round to the next,
    // so a single extra or missing control makes the later comparisons fail too.
    for (std::size_t i = 1; i < ordine.size(); ++i) {
        // Every control in the chain, the option buttons that Tab passes by too.
        do
            x = x->nextInFocusChain();
        while (x->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(x, ordine[i]) << i;
    }
    // An access key takes the focus into its label's field (from a code that passes its check).
    w->codice->setText(QStringLiteral("ABC"));
    const struct {
        Qt::Key tasto;
        QWidget* campo;
    } accessi[] = {{Qt::Key_N, w->et_v},  {Qt::Key_U, w->et_o},   {Qt::Key_A, w->a_e},
                   {Qt::Key_L, w->l_e},   {Qt::Key_E, w->d_alto}, {Qt::Key_S, w->d_sinistra},
                   {Qt::Key_V, w->d_e_v}, {Qt::Key_O, w->d_e_o},  {Qt::Key_C, w->copie}};
    for (const auto& a : accessi) {
        // Sent to whatever holds the focus at that moment, so each key starts from the field the
        // previous one reached. The fields must keep values that pass their checks, or the focus
        // would stay behind.
        QTest::keyClick(QApplication::focusWidget(), a.tasto, Qt::AltModifier);
        // The letter values of Qt::Key are the ASCII capitals, so the cast prints the letter of
        // the key that failed.
        EXPECT_EQ(QApplication::focusWidget(), a.campo) << char(a.tasto);
    }
    // The style must ask for the access letters to be underlined, so that the user can see them.
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_UnderlineShortcut), 1);
}

TEST_F(finestra, i_quadratini_delle_caselle_sono_interi) {
    // Every check box's square and option button's circle lies whole inside its control.
    int controllati = 0;
    // QAbstractButton covers push buttons as well; they have no indicator and are passed over
    // below.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        QStyle::SubElement indicatore;
        if (qobject_cast<QCheckBox*>(b))
            indicatore = QStyle::SE_CheckBoxIndicator;
        else if (qobject_cast<QRadioButton*>(b))
            indicatore = QStyle::SE_RadioButtonIndicator;
        else
            continue;
        QStyleOptionButton o;
        // The style works out the indicator from the option's state and font metrics, which
        // initFrom copies from the button itself.
        o.initFrom(b);
        o.rect = b->rect();
        const QRect r = b->style()->subElementRect(indicatore, &o, b);
        EXPECT_TRUE(b->rect().contains(r)) << b->text().toStdString() << ": " << r.y() << "+"
                                           << r.height() << " in " << b->height();
        ++controllati;
    }
    // An exact count keeps the test from passing on an empty loop. A new check box or option
    // button must raise it.
    EXPECT_EQ(controllati, 9); // with the label printer's "Ruota di 90°"
}

TEST_F(finestra, ogni_testo_entra_nel_suo_controllo) {
    // The space each control's style leaves to its text holds the whole text, in the window's
    // own fonts on this system.
    int controllati = 0;
    // Hidden controls are measured too, since findChildren does not look at visibility. A text
    // that appears only for some code types must fit as well.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        QString testo;
        QRect spazio;
        QStyleOptionButton o;
        o.initFrom(c);
        o.rect = c->rect();
        // A label draws in its contents rectangle. For buttons the style is asked, because the
        // indicator or the border takes part of the width.
        if (auto* l = qobject_cast<QLabel*>(c)) {
            testo = l->text();
            spazio = l->contentsRect();
        } else if (qobject_cast<QCheckBox*>(c)) {
            testo = static_cast<QAbstractButton*>(c)->text();
            spazio = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
        } else if (qobject_cast<QRadioButton*>(c)) {
            testo = static_cast<QAbstractButton*>(c)->text();
            spazio = c->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, c);
        } else if (qobject_cast<QPushButton*>(c)) {
            testo = static_cast<QAbstractButton*>(c)->text();
            spazio = c->style()->subElementRect(QStyle::SE_PushButtonContents, &o, c);
        } else {
            continue;
        }
        // The ampersand that marks an access key is not drawn, so it must not count in the width.
        testo.remove(u'&');
        if (testo.isEmpty()) continue;
        const QFontMetrics fm(c->font());
        EXPECT_LE(fm.horizontalAdvance(testo), spazio.width()) << testo.toStdString();
        EXPECT_LE(fm.height(), spazio.height()) << testo.toStdString();
        ++controllati;
    }
    // A floor and not an exact count: it only makes sure that the loop found the controls.
    EXPECT_GT(controllati, 30);
    // The frame's caption too.
    const QFontMetrics fm(w->frm_zona_codice->font());
    // Asks for 16 pixels beyond the caption's own width, because a group box does not give its
    // caption the full width of the frame.
    EXPECT_LE(fm.horizontalAdvance(w->frm_zona_codice->title()) + 16, w->frm_zona_codice->width());
}

TEST_F(finestra, controlli_dei_campi_numerici) {
    const struct {
        QLineEdit* campo;
        const char16_t* messaggio;
    } campi[] = {
        {w->et_v, u"Num.etichette in verticale non ammesso"},
        {w->et_o, u"Num.etichette in orizzontale non ammesso"},
        {w->a_e, u"Altezza etichetta non ammessa"},
        {w->l_e, u"Larghezza etichetta non ammessa"},
        {w->larghezza_barre, u"Larghezza barre strette (Modulo) non ammessa"},
        {w->altezza_barre, u"Altezza barre non ammessa"},
        {w->copie, u"Numero copie per codice non ammesso"},
    };
    for (const auto& c : campi) {
        for (const char* rifiutato : {"0", "", "abc", "1,2,3", "0,0", "-3"}) {
            // "1,2,3" does not fit a field of two or three characters.
            if (qstrlen(rifiutato) > std::size_t(c.campo->maxLength())) continue;
            box.chiamate.clear();
            scrivi_ed_esci(c.campo, QString::fromUtf8(rifiutato));
            ASSERT_EQ(box.chiamate.size(), 1u) << rifiutato;
            EXPECT_EQ(box.chiamate[0].testo, QStringView(c.messaggio));
            EXPECT_EQ(box.chiamate[0].stile, 48);
            EXPECT_EQ(box.chiamate[0].titolo, titolo_messaggi);
            EXPECT_EQ(QApplication::focusWidget(), c.campo) << rifiutato;
        }
        for (const char* accettato : {"12 mm", "2"}) {
            box.chiamate.clear();
            scrivi_ed_esci(c.campo, QString::fromUtf8(accettato));
            EXPECT_TRUE(box.chiamate.empty()) << accettato;
            EXPECT_NE(QApplication::focusWidget(), c.campo) << accettato;
        }
    }
    // Shift+Tab is checked the same way.
    box.chiamate.clear();
    w->l_e->setFocus();
    w->l_e->setText(QStringLiteral("0"));
    QTest::keyClick(w->l_e, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Larghezza etichetta non ammessa");
    EXPECT_EQ(QApplication::focusWidget(), w->l_e);
    w->l_e->setText(QStringLiteral("72"));
    QTest::keyClick(w->l_e, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->a_e);
    box.chiamate.clear();

    // The distances accept anything that is not below 0.
    for (QLineEdit* d : {w->d_alto, w->d_sinistra, w->d_e_v, w->d_e_o}) {
        scrivi_ed_esci(d, QStringLiteral("abc"));
        EXPECT_NE(QApplication::focusWidget(), d);
        scrivi_ed_esci(d, QStringLiteral("0"));
        EXPECT_NE(QApplication::focusWidget(), d);
    }
    EXPECT_TRUE(box.chiamate.empty());
}

// Every number of the settings table that means nothing below 0 (sizes, module, bar height,
// multipliers, copies, margins, gaps, roll length) refuses a negative value as it refuses 0,
// in the window as the focus leaves its field, on the command line and in a job file.
TEST_F(finestra, ogni_numero_rifiuta_un_valore_negativo) {
    cartella_temporanea file;
    int provati = 0;
    for (const voce_impostazione& v : voci_impostazioni) {
        if (v.forma != genere_impostazione::intero && v.forma != genere_impostazione::decimale)
            continue;
        SCOPED_TRACE(v.chiave);
        ++provati;
        // A multiplier is checked only while its text has content.
        const voce_impostazione* del_testo = v.del_testo ? voce_del_campo(v.del_testo) : nullptr;

        QLineEdit* campo = w->casella_di(v.testo);
        ASSERT_NE(campo, nullptr);
        const QString prima = campo->text();
        if (del_testo) w->casella_di(v.del_testo)->setText(QStringLiteral("Testo"));
        // The roll's field is shown for a roll printer only: its check is the same.
        campo->show();
        box.chiamate.clear();
        scrivi_ed_esci(campo, QStringLiteral("-1"));
        ASSERT_EQ(box.chiamate.size(), 1u);
        const QString messaggio = box.chiamate[0].testo;
        EXPECT_TRUE(messaggio.contains(u" non ammess")) << messaggio.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), campo);
        campo->setText(prima);
        if (del_testo) w->casella_di(v.del_testo)->clear();

        QStringList opzioni = {QStringLiteral("--codice"), QStringLiteral("ABC"),
                               QStringLiteral("--%1=-1").arg(QLatin1String(v.opzione))};
        if (del_testo)
            opzioni +=
                {QStringLiteral("--") + QLatin1String(del_testo->opzione), QStringLiteral("Testo")};
        const QString pdf = file.file(QStringLiteral("%1.pdf").arg(QLatin1String(v.chiave)));
        const esecuzione riga = esegui(opzioni + QStringList{QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(riga.uscita, 1);
        EXPECT_EQ(riga.errori, messaggio + u'\n');
        EXPECT_FALSE(QFile::exists(pdf));

        const QString ini = file.file(QStringLiteral("%1.ini").arg(QLatin1String(v.chiave)));
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[lavoro]\nversione = 1\n\n[") + v.sezione + "]\n" + v.chiave +
                    " = -1\n");
            if (del_testo)
                f.write(QByteArray("[") + del_testo->sezione + "]\n" + del_testo->chiave +
                        " = \"Testo\"\n");
        }
        const esecuzione lavoro =
            esegui({QStringLiteral("--lavoro"), ini, QStringLiteral("--codice"),
                    QStringLiteral("ABC"), QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(lavoro.uscita, 2);
        EXPECT_TRUE(lavoro.errori.endsWith(QStringLiteral(", riga 5, ") + QLatin1String(v.chiave) +
                                           QStringLiteral(": ") + messaggio + u'\n'))
            << lavoro.errori.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // The sheet, the code's and the texts' numbers, the copies, the first label, the roll.
    EXPECT_GE(provati, 18);
}

TEST_F(finestra, moltiplicatori_controllati_solo_se_visibili) {
    w->des->setText(QStringLiteral("Descrizione"));
    // The box appears as soon as its text is no longer empty, without leaving the field, so it can
    // take the focus on the next line.
    EXPECT_FALSE(w->xf_des->isHidden());
    scrivi_ed_esci(w->xf_des, QStringLiteral("0"));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Moltiplicatore Font non ammesso");
    EXPECT_EQ(QApplication::focusWidget(), w->xf_des);
    // Emptying the text hides the box, which then lets the focus go unchecked.
    w->des->clear();
    EXPECT_TRUE(w->xf_des->isHidden());
    box.chiamate.clear();
    w->cl2->setText(QStringLiteral(" ")); // spaces count as text
    EXPECT_FALSE(w->xf_cl2->isHidden());
    clic(w->codice);
    EXPECT_TRUE(box.chiamate.empty());
}

// The gap between columns is shown only when et_o asks for more than one column, and the code's
// position only when the code is to be printed.
TEST_F(finestra, campi_che_mostrano_e_nascondono) {
    w->codice->setText(QStringLiteral("ABC")); // the focus starts there and must be let go
    // With one label across there is no horizontal gap to set, and an empty field hides it as
    // well.
    w->et_o->setText(QStringLiteral("1"));
    EXPECT_TRUE(w->d_e_o->isHidden());
    EXPECT_TRUE(w->lbl_d_e_o->isHidden());
    w->et_o->clear();
    EXPECT_TRUE(w->d_e_o->isHidden());
    w->et_o->setText(QStringLiteral("2"));
    EXPECT_FALSE(w->d_e_o->isHidden());
    // Moved off the starting choice, opt_cc_entro, so that hiding and showing the frame would
    // reveal a return to the default.
    w->opt_cc_sotto->setChecked(true);
    clic(w->chk_stampa_cc);
    EXPECT_TRUE(w->frm_zona_codice->isHidden());
    clic(w->chk_stampa_cc);
    EXPECT_FALSE(w->frm_zona_codice->isHidden());
    EXPECT_TRUE(w->opt_cc_sotto->isChecked()); // the previous choice
}

TEST_F(finestra, procedi_da_un_campo_rifiutato_non_parte) {
    w->codice->setText(QStringLiteral("ABC"));
    w->a_e->setFocus();
    w->a_e->setText(QStringLiteral("0"));
    clic(w->ok);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Altezza etichetta non ammessa");
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->a_e);
    // Alt+K does not start it either.
    QTest::keyClick(w->a_e, Qt::Key_K, Qt::AltModifier);
    // Qt carries out a button's access key as a short animated click that ends a moment later.
    // Without the wait the zero below could be read before a wrongly started job had shown itself.
    QTest::qWait(250);
    EXPECT_EQ(anteprime, 0);
    // One warning from the click and one from Alt+K: each attempt runs the check again.
    EXPECT_EQ(box.chiamate.size(), 2u);
    // Mended, the same click runs the job.
    w->a_e->setText(QStringLiteral("23"));
    clic(w->ok);
    EXPECT_EQ(anteprime, 1);
    // After the job the focus goes to codice, ready for the next code.
    EXPECT_EQ(QApplication::focusWidget(), w->codice);
}

TEST_F(finestra, ogni_via_verso_un_altro_controllo_passa_dal_controllo) {
    // A refused value, and every way the focus can go elsewhere: the check runs first, its
    // warning shows, the focus stays and the other control does not act.
    const struct {
        // Used only in the failure trace.
        const char* via;
        // Receives the field being left, to which the key presses are sent. The two clicks do not
        // need it.
        std::function<void(QWidget* da)> muovi;
    } vie[] = {
        {"clic sul tipo", [this](QWidget*) { clic(w->cbo_tipo); }},
        {"clic su Procedi", [this](QWidget*) { clic(w->ok); }},
        {"Tab", [](QWidget* da) { QTest::keyClick(da, Qt::Key_Tab); }},
        {"Maiusc+Tab", [](QWidget* da) { QTest::keyClick(da, Qt::Key_Backtab); }},
        {"Alt+N", [](QWidget* da) { QTest::keyClick(da, Qt::Key_N, Qt::AltModifier); }},
        {"Alt+K", [](QWidget* da) { QTest::keyClick(da, Qt::Key_K, Qt::AltModifier); }},
    };
    const struct {
        QLineEdit* campo;
        const char* testo;
        const char16_t* avviso;
    } rifiuti[] = {
        {w->l_e, "0", u"Larghezza etichetta non ammessa"},
        {w->codice, "", u"Codice non indicato"},
    };
    // Two refused fields by six ways out, twelve combinations in the same window.
    for (const auto& r : rifiuti) {
        for (const auto& v : vie) {
            SCOPED_TRACE(std::string(v.via) + ": " + QString::fromUtf16(r.avviso).toStdString());
            // Puts both fields and the list back to accepted values, so the only refusal in each
            // round is the one set in r.campo just below.
            w->codice->setText(QStringLiteral("ABC"));
            w->l_e->setText(QStringLiteral("72"));
            w->cbo_tipo->setCurrentIndex(voce_predefinita);
            r.campo->setFocus();
            r.campo->setText(QString::fromUtf8(r.testo));
            // Cleared after the setup, so that only messages caused by the move itself are
            // counted.
            box.chiamate.clear();
            v.muovi(r.campo);
            // Lets queued events run, so that a second warning or a late move of the focus would
            // be seen by the checks below.
            QTest::qWait(50);
            // Exactly one: none would mean the check was bypassed, two that a single attempt ran
            // it twice.
            ASSERT_EQ(box.chiamate.size(), 1u);
            EXPECT_EQ(box.chiamate[0].testo, QStringView(r.avviso));
            EXPECT_EQ(QApplication::focusWidget(), r.campo);
            EXPECT_EQ(w->cbo_tipo->currentIndex(), voce_predefinita);
            EXPECT_EQ(anteprime, 0);
        }
    }
}

TEST_F(finestra, la_rotella_gira_la_lista_solo_quando_ha_il_fuoco) {
    // Over the list without the focus the wheel changes nothing and moves no focus (so no
    // field is left and checked, a refused one neither); with the focus it turns the list.
    for (const char* larghezza : {"72", "0"}) {
        for (const int gradi : {-120, 120}) {
            SCOPED_TRACE(std::string(larghezza) + " " + std::to_string(gradi));
            w->cbo_tipo->setCurrentIndex(voce_predefinita);
            w->codice->setText(QStringLiteral("ABC"));
            w->l_e->setFocus();
            w->l_e->setText(QString::fromLatin1(larghezza));
            box.chiamate.clear();
            rotella(w->cbo_tipo, gradi);
            QTest::qWait(20);
            EXPECT_TRUE(box.chiamate.empty());
            EXPECT_EQ(w->cbo_tipo->currentIndex(), voce_predefinita);
            EXPECT_EQ(QApplication::focusWidget(), w->l_e);
        }
    }
    w->l_e->setText(QStringLiteral("72"));
    w->cbo_tipo->setFocus();
    // Turning towards the user goes down the list, so the index grows by one for the single notch.
    rotella(w->cbo_tipo, -120);
    EXPECT_TRUE(box.chiamate.empty());
    EXPECT_EQ(w->cbo_tipo->currentIndex(), voce_predefinita + 1);
    EXPECT_EQ(QApplication::focusWidget(), w->cbo_tipo);
}

// For each pair and each choice: Tab in from the stop before, Space, Tab out, then the same way
// back. Running both choices shows that the stop follows the chosen button and not its place in
// the pair.
TEST_F(finestra, tab_entra_nei_pulsanti_di_opzione_su_quello_scelto) {
    // Each pair of option buttons is one stop of the Tab key, on the chosen button, forwards
    // and backwards; Space there keeps the choice.
    struct coppia {
        // In screen and tab order, which the Right arrow check further down relies on.
        QRadioButton *primo, *secondo;
        QWidget *prima, *dopo; // the stops around the pair
    };
    const coppia coppie[] = {
        {w->opt_cc_sotto, w->opt_cc_entro, w->chk_stampa_cc, w->chk_stampa_codifica},
        {w->opt_video, w->opt_stampa, w->btn_font, w->ok},
    };
    w->codice->setText(QStringLiteral("ABC"));
    for (const coppia& c : coppie) {
        for (QRadioButton* scelto : {c.primo, c.secondo}) {
            SCOPED_TRACE(scelto->text().toStdString());
            scelto->setChecked(true);
            c.prima->setFocus();
            QTest::keyClick(c.prima, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), scelto);
            // Space on a button already chosen must not clear it, because one of the pair has to
            // stay chosen.
            QTest::keyClick(scelto, Qt::Key_Space);
            EXPECT_TRUE(scelto->isChecked());
            QTest::keyClick(scelto, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), c.dopo);
            QTest::keyClick(c.dopo, Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), scelto);
            QTest::keyClick(scelto, Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), c.prima);
        }
        // The arrows move the choice within the pair, as before.
        c.primo->setChecked(true);
        c.primo->setFocus();
        QTest::keyClick(c.primo, Qt::Key_Right);
        EXPECT_TRUE(c.secondo->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), c.secondo);
    }
    // The arrow key left opt_stampa chosen, so the starting choice is put back.
    w->opt_video->setChecked(true);
}

TEST_F(finestra, fine_chiude_senza_controllo_con_il_messaggio_di_chiusura) {
    w->a_e->setFocus();
    w->a_e->setText(QStringLiteral("0"));
    clic(w->fine);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].stile, 64);
    EXPECT_EQ(box.chiamate[0].titolo, titolo_messaggi);
    EXPECT_EQ(box.chiamate[0].testo,
              u"Grazie per aver usato questa procedura.\r\n\r\nL'autore, nel caso si siano "
              u"riscontrate anomalie,\r\nè particolarmente interessato ad ogni "
              u"segnalazione.");
}

// With a contact address and a signature configured, the message ends with them.
TEST_F(finestra, il_messaggio_di_chiusura_con_indirizzo_e_firma) {
    w = std::make_unique<KTF0STRV>(
        stampante, dialoghi,
        KTF0STRV::impostazioni_chiusura{QStringLiteral("etichette@example.org"),
                                        QStringLiteral("Il programmatore")});
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->close();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_TRUE(box.chiamate[0].testo.endsWith(
        u"segnalazione.\r\nQueste possono essere inviate a etichette@example.org\r\n\r\n"
        u"Il programmatore"))
        << box.chiamate[0].testo.toStdString();
}

TEST_F(finestra, la_croce_chiude_con_lo_stesso_messaggio) {
    // close() sends the window a close event, as the title bar's button does, so the farewell must
    // not depend on the click on fine.
    w->close();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].stile, 64);
    EXPECT_TRUE(box.chiamate[0].testo.startsWith(u"Grazie per aver usato questa procedura."));
}

TEST_F(finestra, il_campo_codice_filtra_i_tasti) {
    const struct {
        int voce;
        const char* digitato;
        const char16_t* risultato;
        int beep;
    } casi[] = {
        {6, "a1 2", u"12", 2},   // EAN-13: digits only
        {3, "ab-1", u"AB-1", 0}, // Code 39: upper case
        {8, "ab-1", u"ab-1", 0}, // Code 128: as typed
        {0, "12x", u"12", 1},
    };
    for (const auto& c : casi) {
        w->codice->clear();
        w->cbo_tipo->setCurrentIndex(c.voce);
        w->codice->setFocus();
        beep = 0;
        QTest::keyClicks(w->codice, QString::fromUtf8(c.digitato));
        EXPECT_EQ(w->codice->text(), QStringView(c.risultato)) << c.digitato;
        EXPECT_EQ(beep, c.beep) << c.digitato;
    }
    // Code 39 lets "é" through unchanged; backspace always works; Enter is refused on a
    // digits-only type, a paste goes through the same rules as typing.
    w->cbo_tipo->setCurrentIndex(3);
    w->codice->clear();
    QKeyEvent e_acuta(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(w->codice, &e_acuta);
    EXPECT_EQ(w->codice->text(), u"é");
    w->cbo_tipo->setCurrentIndex(6);
    w->codice->setText(QStringLiteral("123"));
    w->codice->end(false);
    QTest::keyClick(w->codice, Qt::Key_Backspace);
    EXPECT_EQ(w->codice->text(), u"12");
    QApplication::clipboard()->setText(QStringLiteral("999"));
    beep = 0;
    QTest::keyClick(w->codice, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->codice, Qt::Key_Return);
    EXPECT_EQ(w->codice->text(), u"12999");
    EXPECT_EQ(beep, 1);
}

// Typing where the cursor is: every key the field turns (upper case, refused characters) and
// every paste keeps the cursor and the selection as a plain text field does.
TEST_F(finestra, il_campo_codice_scrive_dove_e_il_cursore) {
    const struct {
        int voce;
        const char* nota;
        std::function<void(QLineEdit*)> tasti;
        const char16_t* risultato;
        int cursore;
        int beep;
    } casi[] = {
        {3, "Code 39: Home, Right, Right, xy",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("abcdef"));
             QTest::keyClick(c, Qt::Key_Home);
             QTest::keyClick(c, Qt::Key_Right);
             QTest::keyClick(c, Qt::Key_Right);
             QTest::keyClicks(c, QStringLiteral("xy"));
         },
         u"ABXYCDEF", 4, 0},
        {11, "QR: the same, as typed",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("ABCDEF"));
             QTest::keyClick(c, Qt::Key_Home);
             QTest::keyClick(c, Qt::Key_Right);
             QTest::keyClick(c, Qt::Key_Right);
             QTest::keyClicks(c, QStringLiteral("xy"));
         },
         u"ABxyCDEF", 4, 0},
        {3, "Code 39: Ctrl+A then q replaces the whole code",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("abcdef"));
             QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(c, QStringLiteral("q"));
         },
         u"Q", 1, 0},
        {11, "QR: Ctrl+A then Q",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("ABCDEF"));
             QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(c, QStringLiteral("Q"));
         },
         u"Q", 1, 0},
        {6, "EAN-13: a refused key in the middle leaves cursor and text",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("1234"));
             QTest::keyClick(c, Qt::Key_Left);
             QTest::keyClicks(c, QStringLiteral("x5"));
         },
         u"12354", 4, 1},
        {3, "Code 39: a selection in the middle replaced by an upper-cased key",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("abcdef"));
             c->setSelection(1, 3);
             QTest::keyClicks(c, QStringLiteral("z"));
         },
         u"AZEF", 2, 0},
        {3, "Code 39: a paste in the middle, upper-cased, the cursor after it",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("abef"));
             c->setCursorPosition(2);
             QApplication::clipboard()->setText(QStringLiteral("cd"));
             QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
         },
         u"ABCDEF", 4, 0},
        {6, "EAN-13: a paste loses what the type refuses, with one beep",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("1299"));
             c->setCursorPosition(2);
             QApplication::clipboard()->setText(QStringLiteral("3a4-"));
             QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
         },
         u"123499", 4, 1},
        {3, "Code 39: the context menu's paste as well",
         [](QLineEdit* c) {
             QTest::keyClicks(c, QStringLiteral("ab"));
             c->setCursorPosition(1);
             QApplication::clipboard()->setText(QStringLiteral("xy"));
             c->paste();
         },
         u"AXYB", 3, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nota);
        w->cbo_tipo->setCurrentIndex(c.voce);
        w->codice->clear();
        w->codice->setFocus();
        beep = 0;
        c.tasti(w->codice);
        EXPECT_EQ(w->codice->text(), QStringView(c.risultato));
        EXPECT_EQ(w->codice->cursorPosition(), c.cursore);
        EXPECT_EQ(beep, c.beep);
    }
}

// Leaves the code field with texts set past the key filter, and checks the warning chosen for each
// type.
TEST_F(finestra, il_campo_codice_all_uscita) {
    const struct {
        // Index of the type in the cbo_tipo list.
        int voce;
        const char16_t* testo;
        // A null pointer marks a code that must be accepted.
        const char16_t* avviso;
    } casi[] = {
        {6, u"   ", u"Codice non indicato"},
        {3, u"   ", u"Codice non indicato"},
        {6, u"123456789012", u"Codice non di 13 cifre"},
        {2, u"123", u"Codice con un numero di cifre dispari, devono essere pari"},
        {0, u"123456789012345", u"Codice non totalmente numerico"},
        {5, u" 1234567", u"Codice non totalmente numerico"},
        {6, u"4006381333931", nullptr},
    };
    for (const auto& c : casi) {
        box.chiamate.clear();
        // The type is set before the text, so the check made on leaving works with the rules of
        // this case.
        w->cbo_tipo->setCurrentIndex(c.voce);
        scrivi_ed_esci(w->codice, QString::fromUtf16(c.testo));
        if (!c.avviso) {
            EXPECT_TRUE(box.chiamate.empty());
            EXPECT_NE(QApplication::focusWidget(), w->codice);
            continue;
        }
        ASSERT_EQ(box.chiamate.size(), 1u) << QString::fromUtf16(c.testo).toStdString();
        EXPECT_EQ(box.chiamate[0].testo, QStringView(c.avviso));
        EXPECT_EQ(box.chiamate[0].stile, 48);
        EXPECT_EQ(QApplication::focusWidget(), w->codice);
    }
}

// A code accepted under one type is checked again when the job starts, because changing the type
// afterwards does not pass through the code field.
TEST_F(finestra, da_codice_39_a_ean13_col_codice_di_12_cifre) {
    w->codice->setFocus();
    QTest::keyClicks(w->codice, QStringLiteral("123456789012"));
    clic(w->cbo_tipo); // leaving the field: fine for Code 39
    EXPECT_TRUE(box.chiamate.empty());
    // The click on the list may have opened its popup, which would take the next click in place of
    // the window.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Changed while the focus is outside codice, so no field check runs. The twelve digits reach
    // the job, whose own message differs from the one given on leaving the field.
    w->cbo_tipo->setCurrentIndex(6);
    clic(w->ok);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Cod.non di 13 caratteri\r\n123456789012");
    EXPECT_EQ(anteprime, 0);
    // The refusal by the job sends the focus back to the code to be mended.
    EXPECT_EQ(QApplication::focusWidget(), w->codice);
}

TEST_F(finestra, elenco_regole_e_limite_di_lunghezza) {
    const struct {
        // One entry for each type, in the order of the list, because the loop uses the same index
        // for both.
        const char16_t* info;
        int limite;
    } attese[] = {{u"Numerico", 99},
                  {u"Numerico", 99},
                  {u"Numerico, Pari", 99},
                  {u"AlfaNumerico, Maiuscolo", 99},
                  {u"Numerico, 9cifre", 9},
                  {u"Numerico, 8cifre", 8},
                  {u"Numerico, 13cifre", 13},
                  {u"Numerico, 11cifre", 11},
                  {u"AlfaNumerico", 99},
                  {u"Testo libero, fino a 1000 crt", 1000},
                  {u"GS1, AI tra parentesi: (01)...", 1000},
                  {u"Testo libero, fino a 1000 crt", 1000},
                  {u"GS1, AI tra parentesi: (01)...", 99}};
    // Must hold before the loop, which indexes attese by the list's own count.
    ASSERT_EQ(int(std::size(attese)), w->cbo_tipo->count());
    for (int i = 0; i < w->cbo_tipo->count(); ++i) {
        w->codice->clear();
        w->cbo_tipo->setCurrentIndex(i);
        EXPECT_EQ(w->lbl_info_codice->text(), QStringView(attese[i].info)) << i;
        EXPECT_EQ(w->codice->maxLength(), attese[i].limite) << i;
    }
    // Twenty characters typed under Code 39 stay when EAN-8 is chosen; only further typing is
    // limited.
    w->cbo_tipo->setCurrentIndex(3);
    // Entry 3 allows 99 characters, so all twenty go in; entry 5 allows 8.
    w->codice->setText(QStringLiteral("12345678901234567890"));
    w->cbo_tipo->setCurrentIndex(5);
    EXPECT_EQ(w->codice->text(), u"12345678901234567890");
    w->codice->setFocus();
    w->codice->end(false);
    QTest::keyClicks(w->codice, QStringLiteral("1"));
    // The field is already past its limit of 8, so the typed "1" is dropped and the old text is
    // not cut.
    EXPECT_EQ(w->codice->text().size(), 20);
    w->codice->setText(QStringLiteral("1234"));
    QTest::keyClicks(w->codice, QStringLiteral("567890"));
    // Four characters are there and the limit is 8, so "5678" goes in and "90" does not.
    EXPECT_EQ(w->codice->text(), u"12345678");
    // Data Matrix keeps what is typed, lower case and accents too.
    w->cbo_tipo->setCurrentIndex(9);
    w->codice->clear();
    QTest::keyClicks(w->codice, QStringLiteral("citt"));
    QKeyEvent accentata(QEvent::KeyPress, Qt::Key_Agrave, Qt::NoModifier, QStringLiteral("à"));
    QApplication::sendEvent(w->codice, &accentata);
    QTest::keyClicks(w->codice, QStringLiteral(" aB"));
    EXPECT_EQ(w->codice->text(), u"città aB");
}

TEST_F(finestra, font_scelto_fino_al_lavoro) {
    carattere_font scelto{QStringLiteral("DejaVu Sans"), 10.5, true, false, false, false};
    dialoghi.risposte = {scelto, std::nullopt};
    w->codice->setText(QStringLiteral("ABC"));
    clic(w->btn_font);
    EXPECT_EQ(stampante.font.Font().Name, u"DejaVu Sans");
    EXPECT_EQ(stampante.font.Font().Size, 10.5);
    EXPECT_TRUE(stampante.font.Font().Bold);
    // The preview takes it at 10 points, and the printer keeps 10.5.
    clic(w->ok);
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(dimensione_anteprima, 10);
    EXPECT_EQ(stampante.font.Font().Size, 10.5);
    // A second use, cancelled, keeps the first choice; the dialog opened on it.
    clic(w->btn_font);
    ASSERT_EQ(dialoghi.aperto_con.size(), 2u);
    EXPECT_EQ(dialoghi.aperto_con[1].Name, u"DejaVu Sans");
    EXPECT_EQ(stampante.font.Font().Name, u"DejaVu Sans");
    EXPECT_EQ(stampante.font.Font().Size, 10.5);
}

TEST_F(finestra, sottolineato_e_barrato_fino_alla_stampante_e_all_anteprima) {
    dialoghi.risposte = {
        carattere_font{QStringLiteral("DejaVu Sans"), 10, false, false, true, true}};
    w->codice->setText(QStringLiteral("ABC"));
    w->des->setText(QStringLiteral("Descrizione"));
    clic(w->btn_font);
    EXPECT_TRUE(stampante.font.Font().Underline);
    EXPECT_TRUE(stampante.font.Font().Strikethrough);
    carattere_font in_anteprima;
    KTF1STRV::modo_modale() = [&](KTF1STRV& f) { in_anteprima = f.pic().Font(); };
    clic(w->ok);
    EXPECT_TRUE(in_anteprima.Underline);
    EXPECT_TRUE(in_anteprima.Strikethrough);
}

TEST_F(finestra, avvertenza_dopo_la_scelta_della_stampante) {
    w->codice->setText(QStringLiteral("ABC"));
    clic(w->btn_printer);
    EXPECT_EQ(dialoghi.stampante, 1);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].stile, 48);
    const QStringList righe = box.chiamate[0].testo.split(QStringLiteral("\r\n"));
    // Stops the test before the fixed indexes below can go past the end of the list.
    ASSERT_EQ(righe.size(), 5);
    EXPECT_EQ(righe[0], u"ATTENZIONE:");
    EXPECT_TRUE(righe[2].startsWith(u"Con sistemi della famiglia NT (NT, 2000, XP) "));
    EXPECT_TRUE(righe[2].contains(u"NON"));
    EXPECT_TRUE(righe[2].endsWith(u"di alcune informazioni relative al modulo selezionato "
                                  u"(dimensioni, orientamento, etc.)."));
    EXPECT_EQ(righe[4], u"In tal caso è consigliabile chiudere il progetto, rendere predefinita la "
                        u"stampante desiderata e assegnare alla stessa le caratteristiche del "
                        u"modulo, quindi riavviare il progetto senza più far uso del bottone "
                        u"<Stampante>");
}

// Each extra field is shown only for the types that use it and refused on leaving when its text is
// no valid value. Its text then reaches the job through impostazioni() and opzioni_di().
TEST_F(finestra, livello_qr_e_dimensione_dm_solo_per_i_loro_tipi) {
    const struct {
        int voce;
        bool qr, dm;
    } casi[] = {{3, false, false},
                {9, false, true},
                {10, false, true},
                {11, true, false},
                {12, false, false}};
    for (const auto& c : casi) {
        w->cbo_tipo->setCurrentIndex(c.voce);
        SCOPED_TRACE(w->cbo_tipo->currentText().toStdString());
        EXPECT_EQ(w->livello_qr->isVisible(), c.qr);
        EXPECT_EQ(w->lbl_livello_qr->isVisible(), c.qr);
        EXPECT_EQ(w->dimensione_dm->isVisible(), c.dm);
        EXPECT_EQ(w->lbl_dimensione_dm->isVisible(), c.dm);
    }
    // In the new row below the designed controls, reached by its own access key.
    EXPECT_GE(w->livello_qr->y(), w->chk_modulo_punti->y() + w->chk_modulo_punti->height());
    w->cbo_tipo->setCurrentIndex(11);
    // A code that passes its check, or Alt+Q could not take the focus out of codice.
    w->codice->setText(QStringLiteral("abc"));
    w->codice->setFocus();
    QTest::keyClick(w->codice, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->livello_qr);
    EXPECT_EQ(w->lbl_info_simbolo->text(), u"L, M, Q o H; vuoto: automatico");

    // A level that is none is refused on leaving the field; a good one reaches the job.
    box.chiamate.clear();
    scrivi_ed_esci(w->livello_qr, QStringLiteral("X"));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Livello di correzione QR non ammesso: L, M, Q o H");
    EXPECT_EQ(QApplication::focusWidget(), w->livello_qr);
    w->livello_qr->setText(QStringLiteral("h"));
    // The lower case letter is accepted, and the level is its place in L, M, Q, H counted from 1,
    // so "h" gives 4.
    EXPECT_EQ(opzioni_di(w->impostazioni()).livello_qr, 4);

    w->cbo_tipo->setCurrentIndex(10);
    box.chiamate.clear();
    // Written like a size, but not one of the symbol's sizes, so the form alone does not make it
    // acceptable.
    scrivi_ed_esci(w->dimensione_dm, QStringLiteral("11x11"));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_TRUE(box.chiamate[0].testo.startsWith(u"Dimensione Data Matrix non ammessa"));
    // Not left with Tab: impostazioni() reads the text as it stands. "24x24" is then split into
    // rows and columns.
    w->dimensione_dm->setText(QStringLiteral("24x24"));
    const opzioni_simbolo o = opzioni_di(w->impostazioni());
    EXPECT_EQ(o.righe_dm, 24);
    EXPECT_EQ(o.colonne_dm, 24);
}

// The rows below the designed controls: the rows shown lie one line below the other from the
// designed controls down, a hidden row leaving no gap, no control over another, the sheet
// ending with the last row shown; Tab goes through them top to bottom after "< Fine".
TEST_F(finestra, righe_nuove_una_sotto_l_altra_senza_vuoti) {
    const struct {
        int voce; // the type chosen: Code 39 (the default), a Data Matrix, QR Code
        std::vector<QWidget*> tab;
    } casi[] = {{3, {w->prima_etichetta, w->chk_modulo_punti, w->chk_ruota}},
                {9, {w->prima_etichetta, w->chk_modulo_punti, w->dimensione_dm, w->chk_ruota}},
                {11, {w->prima_etichetta, w->chk_modulo_punti, w->livello_qr, w->chk_ruota}}};
    QWidget* foglio = w->frm_etichette->parentWidget();
    const double py = w->frm_etichette->height() / 2085.0;
    for (const auto& c : casi) {
        w->cbo_tipo->setCurrentIndex(c.voce);
        SCOPED_TRACE(w->cbo_tipo->currentText().toStdString());
        std::vector<QWidget*> nuovi;
        for (QWidget* x : foglio->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (x != w->barra_menu && x->isVisible() && x->y() > w->ok->geometry().bottom())
                nuovi.push_back(x);
        // The rows by their middles (every control of a row has the same one).
        std::vector<double> righe;
        for (const QWidget* x : nuovi) {
            const double mezzo = x->y() + x->height() / 2.0;
            if (std::none_of(righe.begin(), righe.end(),
                             [&](double r) { return std::abs(r - mezzo) <= 1; }))
                righe.push_back(mezzo);
            for (const QWidget* y : nuovi)
                EXPECT_TRUE(x == y || !x->geometry().intersects(y->geometry()))
                    << x->metaObject()->className() << " " << y->metaObject()->className();
        }
        std::sort(righe.begin(), righe.end());
        ASSERT_EQ(righe.size(), c.tab.size() /* one focus stop a row */);
        for (std::size_t i = 0; i < righe.size(); ++i)
            EXPECT_NEAR(righe[i], (6135 + 142.5 + 345.0 * double(i)) * py, 2) << i;
        EXPECT_NEAR(foglio->height(), (6135 + 345.0 * double(righe.size())) * py, 2);
        EXPECT_EQ(w->size(),
                  foglio->size() + QSize(0, w->barra_stato->height() + w->barra_menu->height()));
        QWidget* x = w->fine;
        for (QWidget* atteso : c.tab) {
            do
                x = x->nextInFocusChain();
            while (!(x->focusPolicy() & Qt::TabFocus) || !x->isVisible());
            EXPECT_EQ(x, atteso);
        }
    }
}

// The code field of a text symbol holds 1,000 characters as the user sees them: an emoji,
// two halves in the field, is one.
TEST_F(finestra, il_campo_codice_conta_i_caratteri_come_li_vede_l_utente) {
    w->cbo_tipo->setCurrentIndex(11); // QR Code
    const QString faccina = QStringLiteral("😀");
    w->codice->setFocus();
    w->codice->setText(QString(998, u'a') + faccina);
    QTest::keyClick(w->codice, Qt::Key_B);
    EXPECT_TRUE(w->codice->text().endsWith(u'b'));
    EXPECT_EQ(w->codice->text().size(), 1001); // 1,000 characters
    QTest::keyClick(w->codice, Qt::Key_C);
    EXPECT_FALSE(w->codice->text().endsWith(u'c'));
}
