// The main window's job files, list of codes, read-back check and module on the printer's dots,
// through the menu bar, with the file dialogs answered by the test and the printer writing a
// PDF file at 300 dpi.
#include "common/messaggi.h"
#include "job/lavoro.h"
#include "servizi/applicazione.h"
#include "support/decodifica.h"
#include "support/finti.h"
#include "support/nessun_dialogo.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"
#include "ui/dialoghi_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// The file dialogs answer with the file the test names; the titles asked are kept.
class file_scelti : public dialoghi_file {
  public:
    QString file_da_aprire(const QString& titolo, const QString&, QWidget*) override {
        titoli << titolo;
        return da_aprire;
    }
    QString file_da_salvare(const QString& titolo, const QString&, QWidget*) override {
        titoli << titolo;
        return da_salvare;
    }
    QString da_aprire, da_salvare;
    QStringList titoli;
};

// The progress dialog, whose "Annulla" button is pressed once the job has drawn two labels.
class annulla_al_secondo : public avanzamento_in_finestra {
  public:
    // fermato: where the labels drawn when it stopped are told (the object ends with the job).
    annulla_al_secondo(QWidget* genitore, qint64& fermato)
        : avanzamento_in_finestra(genitore), fermato_a(fermato) {}
    bool avanza(qint64 fogli, qint64 etichette) override {
        if (etichette == 2) {
            for (QPushButton* b : dialogo.findChildren<QPushButton*>())
                if (b->text() == u"Annulla") b->click();
        }
        const bool avanti = avanzamento_in_finestra::avanza(fogli, etichette);
        if (!avanti) fermato_a = etichette;
        return avanti;
    }
    qint64& fermato_a;
};

class menu_lavori : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", cartella.file(QStringLiteral("config")).toUtf8());
        imposta_stile(*qApp);
        prepara_pdf(stampante.printer, pdf, 300);
        KTF1STRV::modo_modale() = [this](KTF1STRV&) { ++anteprime; };
        w = std::make_unique<KTF0STRV>(stampante, dialoghi);
        w->usa_dialoghi_file(file);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        qunsetenv("XDG_CONFIG_HOME");
        modo_modale_dialoghi() = [](QDialog& d) { return d.exec(); };
        KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
    }

    void tipo(const char* codice) {
        const int i = w->cbo_tipo->findText(QStringLiteral("[%1]").arg(QLatin1String(codice)),
                                            Qt::MatchContains);
        ASSERT_GE(i, 0) << codice;
        w->cbo_tipo->setCurrentIndex(i);
    }
    // What the window holds, as a job file would keep it.
    QByteArray stato() const { return testo_lavoro(w->lavoro()); }
    QString ultimo_messaggio() const {
        return box.chiamate.empty() ? QString() : box.chiamate.back().testo;
    }

    cartella_temporanea cartella;
    con_locale locale{locale_virgola()};
    const QString pdf = cartella.file(QStringLiteral("lavoro.pdf"));
    stampante_programma stampante;
    nessun_dialogo dialoghi;
    file_scelti file;
    messaggi_registrati box;
    std::unique_ptr<KTF0STRV> w;
    int anteprime = 0;
};

} // namespace

TEST_F(menu_lavori, la_barra_entra_nella_finestra_con_le_sue_scorciatoie) {
    // Every entry of the bar lies inside it: no entry is pushed into the overflow button.
    for (QAction* a : w->barra_menu->actions()) {
        const QRect r = w->barra_menu->actionGeometry(a);
        EXPECT_TRUE(r.isValid() && w->barra_menu->rect().contains(r)) << a->text().toStdString();
    }
    for (const QToolButton* b : w->barra_menu->findChildren<QToolButton*>())
        EXPECT_FALSE(b->isVisible()) << "the bar's overflow button is shown";
    EXPECT_LE(w->barra_menu->width(), w->frm_etichette->parentWidget()->width());
    EXPECT_EQ(w->mnu_apri->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(w->mnu_salva->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(w->mnu_verifica->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // Ctrl+O reaches the command inside the "Impostazioni" menu.
    w->codice->setFocus();
    QTest::keyClick(w->codice, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(file.titoli, QStringList{QStringLiteral("Apri impostazioni")});
}

TEST_F(menu_lavori, salvate_e_riaperte_le_stesse_impostazioni) {
    tipo("EAN13");
    w->codice->setText(QStringLiteral("4006381333931"));
    w->des->setText(QStringLiteral("Latte, \"intero\""));
    w->xf_des->setText(QStringLiteral("1,5"));
    w->et_v->setText(QStringLiteral("7"));
    w->a_e->setText(QStringLiteral("38,1"));
    w->opt_cc_sotto->setChecked(true);
    w->chk_angoli_etichetta->setChecked(false);
    w->opt_stampa->setChecked(true);
    w->copie->setText(QStringLiteral("21"));
    w->prima_etichetta->setText(QStringLiteral("4"));
    stampante.printer.setPageSize(QPageSize(QPageSize::Letter));
    carattere_font f = stampante.font.Font();
    f.Size = 12;
    f.Italic = true;
    stampante.font.Font(f);
    const QByteArray prima = stato();
    const QString titolo = w->windowTitle();

    file.da_salvare = cartella.file(QStringLiteral("latte.ini"));
    w->mnu_salva->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(contenuto_file(file.da_salvare), prima);
    EXPECT_EQ(w->windowTitle(), titolo + QStringLiteral(" - latte.ini"));

    // Everything back to the start, then the file opened again.
    w->Form_Load();
    stampante.printer.setPageSize(QPageSize(QPageSize::A4));
    stampante.font.Font(font_predefinito());
    ASSERT_NE(stato(), prima);
    file.da_aprire = file.da_salvare;
    w->mnu_apri->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(w->codice->text(), u"4006381333931");
    EXPECT_TRUE(w->xf_des->isVisible());
    EXPECT_EQ(stampante.printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(stampante.font.Font().Size, 12);
    EXPECT_TRUE(stampante.font.Font().Italic);
    EXPECT_EQ(w->windowTitle(), titolo + QStringLiteral(" - latte.ini"));
}

TEST_F(menu_lavori, un_file_rifiutato_non_cambia_nulla) {
    const QByteArray testa = "[lavoro]\nversione = 1\n";
    const struct {
        const char* nome;
        QByteArray contenuto; // empty: the file does not exist
        const char16_t* messaggio;
    } casi[] = {
        {"manca.ini", {}, u"manca.ini"},
        {"righe.ini", testa + "[foglio]\naltezza-etichetta = 30\nrighe = 0\n",
         u"righe.ini, riga 5, righe: "},
        {"numero.ini", testa + "[foglio]\naltezza-etichetta = 2x5\n",
         u"numero.ini, riga 4, altezza-etichetta: numero non valido: 2x5"},
        {"codice.ini", testa + "[codice]\ntipo = EAN13\ncodice = 12345\n",
         u"codice.ini, riga 5, codice: Codice non di 13 cifre"},
        {"nuovo.ini", "[lavoro]\nversione = 2\n[foglio]\nrighe = 3\n",
         u"nuovo.ini, riga 2, versione: formato 2"},
        {"carta.ini", testa + "[foglio]\nrighe = 3\n[stampa]\ncarta = Papiro\n",
         u"carta.ini, riga 6, carta: formato di pagina sconosciuto: Papiro"},
        {"prima.ini", testa + "[foglio]\nrighe = 2\ncolonne = 2\n[stampa]\nprima-etichetta = 9\n",
         u"prima.ini, riga 7, prima-etichetta: "},
    };
    const QByteArray prima = stato();
    const QString titolo = w->windowTitle();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = cartella.file(QString::fromLatin1(c.nome));
        if (!c.contenuto.isEmpty()) metti_file(nome, c.contenuto);
        box.chiamate.clear();
        file.da_aprire = nome;
        w->mnu_apri->trigger();
        ASSERT_EQ(box.chiamate.size(), 1u);
        EXPECT_TRUE(ultimo_messaggio().contains(QString::fromUtf16(c.messaggio)))
            << ultimo_messaggio().toStdString();
        EXPECT_EQ(stato(), prima);
        EXPECT_EQ(w->windowTitle(), titolo);
    }
}

TEST_F(menu_lavori, una_chiave_sconosciuta_avvisa_e_il_resto_vale) {
    const QString nome = cartella.file(QStringLiteral("vecchio.ini"));
    metti_file(nome, "[lavoro]\nversione = 1\n[foglio]\nrighe = 4\ncolore = rosso\n");
    file.da_aprire = nome;
    w->mnu_apri->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(ultimo_messaggio(),
              u"vecchio.ini, riga 5: chiave sconosciuta \"colore\" nella sezione [foglio], "
              u"ignorata");
    EXPECT_EQ(w->et_v->text(), u"4");
    EXPECT_TRUE(w->windowTitle().endsWith(u" - vecchio.ini"));
}

TEST_F(menu_lavori, procedi_dell_elenco_stampa_le_righe) {
    const QString elenco = cartella.file(QStringLiteral("elenco.csv"));
    metti_file(elenco, "codice;descrizione;copie\nabc1;Primo;1\nABC2;Secondo;2\n");
    w->opt_stampa->setChecked(true);
    w->codice->clear(); // the code field has no part in a list job
    w->copie->setText(QStringLiteral("0"));
    file.da_aprire = elenco;
    int aperti = 0;
    modo_modale_dialoghi() = [&](QDialog& d) {
        ++aperti;
        auto* e = dynamic_cast<dialogo_elenco*>(&d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->nota->text(), u"2 righe, 3 etichette");
        e->procedi->click();
        return d.result();
    };
    w->mnu_elenco->trigger();
    EXPECT_EQ(aperti, 1);
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pagine_pdf(pdf), 1);
    // The first label carries the first row's code, upper-cased as typing would.
    const QImage pagina = rasterizza_pdf(pdf, 300);
    const auto etichetta = [&pagina](int riga) { // the first column's labels: 23 mm + 2 apart
        const double mm = 300 / 25.4;
        return pagina.copy(QRect(QPoint(int(1 * mm), int((1 + 25 * riga) * mm)),
                                 QSize(int(72 * mm), int(23 * mm))));
    };
    EXPECT_EQ(leggi(in_grigio(etichetta(0)), lettore::code39), "ABC1");
    EXPECT_EQ(leggi(in_grigio(etichetta(1)), lettore::code39), "ABC2");
    EXPECT_EQ(w->codice->text(), u"");

    // A preview of a list job shows its first sheet.
    w->opt_video->setChecked(true);
    w->mnu_elenco->trigger();
    EXPECT_EQ(anteprime, 1);
}

TEST_F(menu_lavori, serie_nel_dialogo_dell_elenco) {
    w->opt_stampa->setChecked(true);
    w->codice->clear();
    int aperti = 0;
    modo_modale_dialoghi() = [&](QDialog& d) {
        ++aperti;
        auto* e = dynamic_cast<dialogo_elenco*>(&d);
        EXPECT_NE(e, nullptr);
        if (!e || !e->schema) return int(QDialog::Rejected);
        EXPECT_FALSE(e->procedi->isEnabled());
        // A schema refused: its reason, and nothing to run.
        QTest::keyClicks(e->schema, QStringLiteral("abc{1-3}?"));
        QTest::keyClick(e->schema, Qt::Key_Return);
        EXPECT_TRUE(e->nota->text().contains(u"la cifra di controllo calcolata"));
        EXPECT_FALSE(e->procedi->isEnabled());
        EXPECT_EQ(d.result(), int(QDialog::Rejected)); // Enter made the series, nothing else
        e->schema->setText(QStringLiteral("abc{3-1}"));
        e->genera->click();
        // Each code takes the copies field (3), as the rows of a list without copie do.
        EXPECT_EQ(e->nota->text(), u"3 codici, 9 etichette");
        EXPECT_EQ(e->tabella->model()->rowCount(), 3);
        EXPECT_EQ(e->tabella->model()->index(0, modello_elenco::codice).data().toString(), u"ABC3");
        e->procedi->click();
        return d.result();
    };
    w->mnu_serie->trigger();
    EXPECT_EQ(aperti, 1);
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage pagina = rasterizza_pdf(pdf, 300);
    const double mm = 300 / 25.4;
    EXPECT_EQ(leggi(in_grigio(pagina.copy(QRect(QPoint(int(1 * mm), int(1 * mm)),
                                                QSize(int(72 * mm), int(23 * mm))))),
                    lettore::code39),
              "ABC3");
}

TEST_F(menu_lavori, annulla_dell_avanzamento_non_lascia_il_file) {
    const QString elenco = cartella.file(QStringLiteral("serie.csv"));
    metti_file(elenco, "codice\nA1\nA2\nA3\nA4\nA5\n");
    w->opt_stampa->setChecked(true);
    file.da_aprire = elenco;
    modo_modale_dialoghi() = [](QDialog& d) {
        dynamic_cast<dialogo_elenco&>(d).procedi->click();
        return d.result();
    };
    int fatti = 0;
    qint64 fermato_a = 0;
    w->crea_avanzamento = [&fatti, &fermato_a](QWidget* g) {
        ++fatti;
        auto a = std::make_unique<annulla_al_secondo>(g, fermato_a);
        return std::unique_ptr<avanzamento_in_finestra>(std::move(a));
    };
    w->mnu_elenco->trigger();
    EXPECT_EQ(fatti, 1);
    EXPECT_EQ(fermato_a, 2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(voci_cartella(cartella.cartella()).filter(u"lavoro").isEmpty());

    // "O&K Procedi" shows the same progress, and its "Annulla" stops the job the same way.
    fermato_a = 0;
    w->codice->setText(QStringLiteral("ABC"));
    w->ok->click();
    EXPECT_EQ(fatti, 2);
    EXPECT_EQ(fermato_a, 2);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(menu_lavori, verifica_dice_se_le_etichette_si_leggono) {
    w->codice->setText(QStringLiteral("ABC123"));
    w->mnu_verifica->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(ultimo_messaggio(), u"3 etichette su 3 leggibili a 300 dpi");
    EXPECT_EQ(box.chiamate.back().stile, stile_ok + stile_informativo);

    // Too wide for the label, "Sì" at the size question: the cut symbol is named.
    box.chiamate.clear();
    tipo("128B");
    w->codice->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    box.rispondi(risposta_si);
    w->mnu_verifica->trigger();
    ASSERT_EQ(box.chiamate.size(), 2u); // the size question, then the result
    EXPECT_EQ(ultimo_messaggio(), u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato "
                                  u"dal bordo dell'etichetta: il simbolo è largo 99,5 mm, "
                                  u"l'etichetta 72 mm (255 moduli e 185)");
    EXPECT_EQ(box.chiamate.back().stile, stile_ok + stile_esclamativo);

    // The fields' checks come first, as for "O&K Procedi"; nothing is printed either way.
    box.chiamate.clear();
    w->a_e->setText(QStringLiteral("0"));
    w->mnu_verifica->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(ultimo_messaggio(), u"Altezza etichetta non ammessa");
    EXPECT_EQ(QApplication::focusWidget(), w->a_e);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(anteprime, 0);
}

TEST_F(menu_lavori, modulo_sui_punti_dalla_casella_al_lavoro) {
    // In the new row, after the first free label in the Tab order, with its own access key.
    QWidget* dopo = w->prima_etichetta;
    do
        dopo = dopo->nextInFocusChain();
    while (!(dopo->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(dopo, w->chk_modulo_punti);
    EXPECT_GE(w->chk_modulo_punti->y(), w->prima_etichetta->y() + w->prima_etichetta->height());
    EXPECT_EQ(w->chk_modulo_punti->text(), u"Modulo sui pun&ti della stampante");
    EXPECT_TRUE(w->lbl_modulo_effettivo->text().isEmpty());

    w->larghezza_barre->setText(QStringLiteral("0,19"));
    w->codice->setText(QStringLiteral("ABC"));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), w->chk_modulo_punti);
    QTest::keyClick(w->chk_modulo_punti, Qt::Key_Space);
    ASSERT_TRUE(w->chk_modulo_punti->isChecked());
    EXPECT_EQ(w->lbl_modulo_effettivo->text(), testo_modulo_effettivo(0.19, 300));
    EXPECT_EQ(w->lbl_modulo_effettivo->text(), u"modulo effettivo 0,169 mm = 2 punti a 300 dpi");
    const QFontMetrics fm(w->lbl_modulo_effettivo->font());
    EXPECT_LE(fm.horizontalAdvance(w->lbl_modulo_effettivo->text()),
              w->lbl_modulo_effettivo->contentsRect().width());
    EXPECT_TRUE(w->impostazioni().modulo_sui_punti);

    // Another printer, another resolution: the label follows it, and its longer text fits too.
    prepara_pdf(stampante.printer, pdf, 1200);
    w->btn_printer->click();
    EXPECT_EQ(w->lbl_modulo_effettivo->text(), testo_modulo_effettivo(0.19, 1200));
    EXPECT_LE(fm.horizontalAdvance(w->lbl_modulo_effettivo->text()),
              w->lbl_modulo_effettivo->contentsRect().width())
        << w->lbl_modulo_effettivo->text().toStdString();
    prepara_pdf(stampante.printer, pdf, 300);
    w->btn_printer->click();

    // The job puts every narrow element on 2 dots, every wide one on 6.
    w->opt_stampa->setChecked(true);
    w->ok->click();
    const QImage sui_punti = rasterizza_pdf(pdf, 300);
    ASSERT_FALSE(sui_punti.isNull());
    const std::vector<int> e = elementi_prima_etichetta(sui_punti);
    ASSERT_EQ(e.size(), 49u);
    EXPECT_EQ(std::set<int>(e.begin(), e.end()), (std::set<int>{2, 6}));

    w->chk_modulo_punti->setChecked(false);
    EXPECT_TRUE(w->lbl_modulo_effettivo->text().isEmpty());
    w->ok->click();
    const std::vector<int> senza = elementi_prima_etichetta(rasterizza_pdf(pdf, 300));
    EXPECT_GT(std::set<int>(senza.begin(), senza.end()).size(), 2u);
}

TEST_F(menu_lavori, cifre_errate_dell_elenco_una_sola_domanda) {
    tipo("EAN13");
    w->codice->setText(QStringLiteral("4006381333931"));
    const QString elenco = cartella.file(QStringLiteral("ean.csv"));
    metti_file(elenco, "codice\n4006381333932\n4006381333931\n9780201379625\n");
    w->opt_stampa->setChecked(true);
    file.da_aprire = elenco;
    modo_modale_dialoghi() = [](QDialog& d) {
        dynamic_cast<dialogo_elenco&>(d).procedi->click();
        return d.result();
    };
    for (const int risposta : {risposta_no, risposta_si}) {
        SCOPED_TRACE(risposta);
        box.chiamate.clear();
        box.rispondi(risposta);
        w->mnu_elenco->trigger();
        ASSERT_EQ(box.chiamate.size(), 1u);
        EXPECT_TRUE(ultimo_messaggio().startsWith(
            u"Cifra di controllo errata nei codici di queste righe:\r\nriga 2: "))
            << ultimo_messaggio().toStdString();
        EXPECT_TRUE(ultimo_messaggio().contains(u"riga 4: "));
        EXPECT_EQ(QFile::exists(pdf), risposta == risposta_si);
    }
}

TEST_F(menu_lavori, salvare_non_scrive_un_file_che_non_si_riaprirebbe) {
    const QString titolo = w->windowTitle();
    // A field refused as leaving it would refuse it: no file, the focus on the field.
    file.da_salvare = cartella.file(QStringLiteral("zero.ini"));
    w->a_e->setText(QStringLiteral("0"));
    w->mnu_salva->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(ultimo_messaggio(), u"Altezza etichetta non ammessa");
    EXPECT_EQ(QApplication::focusWidget(), w->a_e);
    EXPECT_FALSE(QFile::exists(file.da_salvare));

    // A folder that is not there: the writer's reason, the caption as it was.
    box.chiamate.clear();
    w->a_e->setText(QStringLiteral("23"));
    file.da_salvare = cartella.file(QStringLiteral("manca/lavoro.ini"));
    w->mnu_salva->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_TRUE(ultimo_messaggio().startsWith(u"Impossibile scrivere il file "))
        << ultimo_messaggio().toStdString();
    EXPECT_EQ(w->windowTitle(), titolo);
    EXPECT_TRUE(voci_cartella(cartella.cartella()).filter(u".ini").isEmpty());

    // An existing file is replaced whole.
    box.chiamate.clear();
    file.da_salvare = cartella.file(QStringLiteral("vecchio.ini"));
    metti_file(file.da_salvare, "vecchio contenuto, molto più lungo di quanto si creda");
    w->mnu_salva->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(contenuto_file(file.da_salvare), stato());
}

TEST_F(menu_lavori, il_file_dice_da_quale_modello_viene_il_foglio) {
    modello_etichette m;
    m.marca = QStringLiteral("Prova");
    m.parte = QStringLiteral("MM");
    m.colonne = 3;
    m.righe = 7;
    m.larghezza = 63.5;
    m.altezza = 38.1;
    ASSERT_TRUE(w->usa_modello(m));
    EXPECT_EQ(w->lavoro().modello, u"Prova MM");
    file.da_salvare = cartella.file(QStringLiteral("modello.ini"));
    w->mnu_salva->trigger();
    EXPECT_TRUE(contenuto_file(file.da_salvare).contains("\nmodello = \"Prova MM\"\n"))
        << contenuto_file(file.da_salvare).toStdString();
}

// A template's value longer than a typed one (Avery 7169's 138,99 mm) fills its field whole, is
// saved whole, and opens again whole.
TEST_F(menu_lavori, valori_del_modello_oltre_il_limite_di_digitazione) {
    modello_etichette m;
    m.marca = QStringLiteral("Avery");
    m.parte = QStringLiteral("7169");
    m.colonne = 2;
    m.righe = 2;
    m.larghezza = 99.1;
    m.altezza = 138.99;
    m.margine_sinistro = 5.01;
    m.margine_alto = 7.06;
    m.distanza_orizzontale = 2.4;
    m.distanza_verticale = -0.04;
    ASSERT_TRUE(w->usa_modello(m));
    // Overlapping by the database's rounding: labels of the pitch, with no gap.
    EXPECT_EQ(w->a_e->text(), u"138,95");
    EXPECT_EQ(w->d_e_v->text(), u"0");
    file.da_salvare = cartella.file(QStringLiteral("7169.ini"));
    w->mnu_salva->trigger();
    EXPECT_TRUE(contenuto_file(file.da_salvare).contains("\naltezza-etichetta = 138.95\n"))
        << contenuto_file(file.da_salvare).toStdString();

    w->a_e->setText(QStringLiteral("30"));
    file.da_aprire = file.da_salvare;
    box.chiamate.clear();
    w->mnu_apri->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(w->a_e->text(), u"138,95");
    // A value that fits gives the field back its typing limit.
    m.altezza = 38.1;
    ASSERT_TRUE(w->usa_modello(m));
    EXPECT_EQ(w->a_e->maxLength(), 5);
}

namespace {

// The "Impostazioni" menu's entries for the job files opened or saved last, in order.
QStringList recenti_nel_menu(const KTF0STRV& w) {
    QStringList r;
    for (const QAction* a : w.azioni_recenti)
        r << a->text();
    return r;
}

} // namespace

// The job files opened or saved last: the newest first, at most eight, with access keys 1 to 8,
// the same at the next start; one that is gone leaves the list once it is chosen.
TEST_F(menu_lavori, file_recenti_fra_due_avvii) {
    EXPECT_TRUE(recenti_nel_menu(*w).isEmpty());
    for (int n = 1; n <= 9; ++n) {
        file.da_salvare = cartella.file(QStringLiteral("lavoro%1.ini").arg(n));
        w->mnu_salva->trigger();
    }
    const QStringList attesi = {"&1 lavoro9.ini", "&2 lavoro8.ini", "&3 lavoro7.ini",
                                "&4 lavoro6.ini", "&5 lavoro5.ini", "&6 lavoro4.ini",
                                "&7 lavoro3.ini", "&8 lavoro2.ini"};
    EXPECT_EQ(recenti_nel_menu(*w), attesi);
    EXPECT_EQ(w->azioni_recenti[4]->toolTip(), cartella.file(QStringLiteral("lavoro5.ini")));
    // Every entry of the menu has an access key of its own.
    QSet<QChar> tasti;
    for (const QAction* a : w->menu_impostazioni->actions()) {
        if (a->isSeparator()) continue;
        const qsizetype e = a->text().indexOf(u'&');
        ASSERT_GE(e, 0) << a->text().toStdString();
        const QChar tasto = a->text().at(e + 1).toLower();
        EXPECT_FALSE(tasti.contains(tasto)) << a->text().toStdString();
        tasti.insert(tasto);
    }

    // Chosen from the menu, a file opens and comes first.
    w->codice->setText(QStringLiteral("ALTRO"));
    w->azioni_recenti[4]->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(u" - lavoro5.ini"));
    EXPECT_EQ(recenti_nel_menu(*w).first(), u"&1 lavoro5.ini");

    // The next start shows the same list.
    const QStringList prima = recenti_nel_menu(*w);
    w = std::make_unique<KTF0STRV>(stampante, dialoghi);
    EXPECT_EQ(recenti_nel_menu(*w), prima);

    // A file removed since: its message, and it is no longer listed.
    QFile::remove(cartella.file(QStringLiteral("lavoro8.ini")));
    w->azioni_recenti[2]->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_FALSE(recenti_nel_menu(*w).join(u',').contains(u"lavoro8.ini"));
    EXPECT_EQ(recenti_nel_menu(*w).size(), 7);
}

// "Salva come predefinite": the window starts from the user's values from then on (the code
// is the day's, not a default); "Ripristina predefinite", once the user says Yes to its question
// (No the default), brings back the designed ones, now and at the next start. Until a user
// saves them, the designed defaults hold. Each says what it did in the status line.
TEST_F(menu_lavori, predefinite_dell_utente_fra_due_avvii) {
    const QByteArray progettate = stato();
    EXPECT_EQ(w->copie->text(), u"3");
    w->copie->setText(QStringLiteral("7"));
    w->a_e->setText(QStringLiteral("30"));
    tipo("128B");
    w->codice->setText(QStringLiteral("ABC"));
    w->mnu_salva_predefinite->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(w->barra_stato->lbl_esito->text(),
              u"Impostazioni predefinite salvate: la finestra partirà da queste");

    w = std::make_unique<KTF0STRV>(stampante, dialoghi);
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    EXPECT_EQ(w->copie->text(), u"7");
    EXPECT_EQ(w->a_e->text(), u"30");
    EXPECT_TRUE(w->cbo_tipo->currentText().contains(u"[128B]"));
    EXPECT_TRUE(w->codice->text().isEmpty());

    // A value the fields refuse is not kept.
    w->copie->setText(QStringLiteral("0"));
    w->mnu_salva_predefinite->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(ultimo_messaggio(), u"Numero copie per codice non ammesso");
    box.chiamate.clear();
    w = std::make_unique<KTF0STRV>(stampante, dialoghi);
    EXPECT_EQ(w->copie->text(), u"7");

    w->codice->setText(QStringLiteral("XYZ"));
    // No, the default: nothing changes, the saved values stay.
    box.rispondi(risposta_no);
    w->mnu_ripristina_predefinite->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Tornare alle impostazioni di fabbrica?\r\n\r\nLe "
                                     u"impostazioni predefinite salvate vanno perse.");
    EXPECT_EQ(box.chiamate[0].stile, stile_si_no + stile_domanda + stile_secondo_predefinito);
    EXPECT_EQ(w->copie->text(), u"7");
    EXPECT_FALSE(w->barra_stato->lbl_esito->text().contains(u"Impostazioni"));
    box.chiamate.clear();
    box.rispondi(risposta_si);
    w->mnu_ripristina_predefinite->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    box.chiamate.clear();
    EXPECT_EQ(w->barra_stato->lbl_esito->text(), u"Impostazioni di fabbrica ripristinate");
    EXPECT_EQ(w->copie->text(), u"3");
    EXPECT_EQ(w->codice->text(), u"XYZ");
    w->codice->clear();
    EXPECT_EQ(stato(), progettate);
    w = std::make_unique<KTF0STRV>(stampante, dialoghi);
    EXPECT_EQ(stato(), progettate);
}

// "Stampa le N righe valide": the list job prints the accepted rows alone, one after the
// other, with no question asked.
TEST_F(menu_lavori, le_righe_valide_dell_elenco_senza_le_rifiutate) {
    const QString elenco = cartella.file(QStringLiteral("elenco.csv"));
    metti_file(elenco, "codice;copie\nABC1;2\nAB*C;1\nABC3;1\n");
    w->opt_stampa->setChecked(true);
    w->codice->clear();
    file.da_aprire = elenco;
    modo_modale_dialoghi() = [&](QDialog& d) {
        auto* e = dynamic_cast<dialogo_elenco*>(&d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->tipo->text(), u"Controllate come Codice 39 [39]");
        EXPECT_EQ(e->stampa_valide->text(), u"S&tampa le 2 righe valide");
        e->stampa_valide->click();
        return d.result();
    };
    w->mnu_elenco->trigger();
    EXPECT_TRUE(box.chiamate.empty()) << ultimo_messaggio().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage pagina = rasterizza_pdf(pdf, 300);
    const auto etichetta = [&pagina](int riga) {
        const double mm = 300 / 25.4;
        return pagina.copy(QRect(QPoint(int(1 * mm), int((1 + 25 * riga) * mm)),
                                 QSize(int(72 * mm), int(23 * mm))));
    };
    EXPECT_EQ(leggi(in_grigio(etichetta(0)), lettore::code39), "ABC1");
    EXPECT_EQ(leggi(in_grigio(etichetta(1)), lettore::code39), "ABC3");
    EXPECT_EQ(w->barra_stato->lbl_esito->text(), u"Scritto nel file lavoro.pdf");
}

// A settings file over the cap holds the user's own values: the window says so, starts from the
// designed defaults, and never writes over it when asked to save.
TEST_F(menu_lavori, file_delle_impostazioni_troppo_grande_lasciato_com_e) {
    const QString conf = cartella.file(QStringLiteral("config/ktp0strv/ktp0strv.conf"));
    const QByteArray grande = "[finestra]\n; " + QByteArray(2 * 1048576, 'x') + '\n';
    ASSERT_TRUE(QDir().mkpath(QFileInfo(conf).absolutePath()));
    metti_file(conf, grande);
    w = std::make_unique<KTF0STRV>(stampante, dialoghi);
    EXPECT_TRUE(w->barra_stato->lbl_esito->text().contains(u"il file supera il limite di 1 MB"))
        << w->barra_stato->lbl_esito->text().toStdString();
    EXPECT_EQ(w->copie->text(), u"3");
    w->mnu_salva_predefinite->trigger();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_TRUE(box.chiamate[0].testo.contains(u"non si sono potute conservare"));
    EXPECT_TRUE(box.chiamate[0].testo.endsWith(u"non è letto, e il programma non lo riscrive"))
        << box.chiamate[0].testo.toStdString();
    EXPECT_EQ(contenuto_file(conf), grande);
}
