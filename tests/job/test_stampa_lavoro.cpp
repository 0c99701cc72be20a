// Label jobs printed for real on the CUPS PDF queue.
#include "encoding/barre.h"
#include "encoding/codifica.h"
#include "job/lavoro.h"
#include "modelli/modelli.h"
#include "platform/invio_cups.h"
#include "platform/schermo.h"
#include "platform/stampante_programma.h"
#include "sessione/sessione.h"
#include "support/angoli.h"
#include "support/cups.h"
#include "support/decodifica.h"
#include "support/etichette_stampate.h"
#include "support/finti.h"
#include "support/nessun_dialogo.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"
#include "ui/KTF1STRV.h"
#include "ui/ambiente_qt.h"
#include "ui/dialoghi_menu.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTransform>

#include <functional>
#include <ostream>

TEST(stampa_lavoro, fogli_di_etichette_sulla_coda_pdf) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    const QString problema = coda_pronta(coda);
    ASSERT_TRUE(problema.isEmpty()) << problema.toStdString();
    con_locale locale(locale_virgola());
    messaggi_registrati box;

    struct caso {
        const char* copie;
        int pagine;
    };
    for (const caso c : {caso{"3", 1}, caso{"25", 2}}) {
        stampante_programma stampante;
        stampante.printer.setPrinterName(coda);
        const QString titolo = titolo_unico(QStringLiteral("ktp-lavoro-"));
        stampante.printer.setDocName(titolo);
        destinazione_stampante alla_stampante(stampante);
        ambiente_destinazione amb(alla_stampante);
        impostazioni_etichette imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("ABC123");
        imp.copie = QString::fromUtf8(c.copie);
        ASSERT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
        EXPECT_TRUE(box.chiamate.empty());

        const QString pdf = attendi_pdf(coda, titolo);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue for " << c.copie;
        EXPECT_EQ(pagine_pdf(pdf), c.pagine) << c.copie;
        const QImage prima = rasterizza_pdf(pdf, 300);
        ASSERT_FALSE(prima.isNull());
        EXPECT_EQ(leggi(in_grigio(prima), lettore::code39), "ABC123");
        QFile::remove(pdf);
    }
}

// The window's correction dialog keeps the values under the chosen printer's name, and the
// window's jobs on that printer put their labels where the correction says.
TEST(stampa_lavoro, correzione_della_finestra_sulla_coda_pdf) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    ASSERT_TRUE(coda_pronta(coda).isEmpty());
    cartella_temporanea cartella;
    const QByteArray prima = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", cartella.cartella().toUtf8());
    struct rimetti {
        QByteArray valore;
        ~rimetti() {
            if (valore.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", valore);
        }
    } alla_fine{prima};
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    stampante.printer.setPrinterName(coda);
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    modo_modale_dialoghi() = [](QDialog& d) {
        auto& c = dynamic_cast<dialogo_correzione&>(d);
        EXPECT_EQ(c.lbl_stampante->text(), u"Stampante: PDF");
        c.spostamento_x->setText(QStringLiteral("1,5"));
        c.spostamento_y->setText(QStringLiteral("2"));
        c.scala_x->setText(QStringLiteral("101"));
        c.scala_y->setText(QStringLiteral("99"));
        c.accept();
        return c.result();
    };
    w.mnu_correzione_Click();
    modo_modale_dialoghi() = [](QDialog& d) { return d.exec(); };
    EXPECT_TRUE(box.chiamate.empty());
    const correzione_stampante attesa{1.5, 2, 101, 99};
    EXPECT_EQ(archivio_correzioni().leggi(coda), attesa);
    EXPECT_TRUE(QFile::exists(cartella.file(QStringLiteral("ktp0strv/ktp0strv.conf"))));

    // The default sheet's first three labels, moved and scaled on the printed page.
    const QString titolo = titolo_unico(QStringLiteral("ktp-correzione-"));
    stampante.printer.setDocName(titolo);
    w.codice->setText(QStringLiteral("ABC123"));
    w.opt_stampa->setChecked(true);
    w.ok_Click();
    EXPECT_TRUE(box.chiamate.empty());
    const QString pdf = attendi_pdf(coda, titolo);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    const QImage pagina = rasterizza_pdf(pdf, 300);
    QFile::remove(pdf);
    modello_etichette foglio;
    foglio.righe = 10;
    foglio.colonne = 2;
    foglio.larghezza = 72;
    foglio.altezza = 23;
    foglio.margine_sinistro = foglio.margine_alto = 1;
    foglio.distanza_orizzontale = 2.5;
    foglio.distanza_verticale = 2;
    EXPECT_EQ(posti_con_etichetta(pagina, foglio, 300, attesa), (std::vector<int>{1, 2, 3}));
}

namespace {

// Runs the event loop until the condition holds or the time is up; whether it holds.
bool attendi(const std::function<bool()>& condizione, int ms) {
    QElapsedTimer tempo;
    tempo.start();
    while (!condizione() && tempo.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condizione();
}

} // namespace

// A print job from the window is followed after CUPS took it, without holding the window:
// the status line says where it went and what became of it, and a job that ends without
// printing is a message box (style 16) with CUPS's reasons in Italian.
TEST(stampa_lavoro, la_finestra_segue_il_lavoro_fino_alla_fine) {
    SALTA_SENZA_CUPS_PRIVATO();
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    w.guarda_la_stampante(); // as once the window is shown
    // The system's default printer, the private scheduler's PDF queue, at its resolution.
    EXPECT_EQ(w.barra_stato->lbl_stampante->text(),
              QStringLiteral("Stampante PDF, ") +
                  QString::number(risoluzione_cups(QStringLiteral("PDF"))) +
                  QStringLiteral(" dpi · Foglio personalizzato"));
    w.codice->setText(QStringLiteral("ABC123"));
    w.opt_stampa->setChecked(true);
    const auto stampa_su = [&](const QString& coda) {
        box.chiamate.clear();
        stampante.usa_stampante(coda);
        stampante.printer.setDocName(titolo_unico(QStringLiteral("ktp-seguito-finestra-")));
        w.ok_Click();
        return stampante.consegnato().numero;
    };
    const int stampato = stampa_su(QStringLiteral("PDF"));
    ASSERT_GT(stampato, 0);
    const QString su_pdf = QStringLiteral("Inviato a PDF: lavoro ") + QString::number(stampato) +
                           QStringLiteral(", 1 pagina");
    EXPECT_TRUE(w.barra_stato->lbl_esito->text().startsWith(su_pdf))
        << w.barra_stato->lbl_esito->text().toStdString();
    EXPECT_TRUE(attendi([&] { return !w.barra_stato->seguito()->attivo(); }, 30000));
    EXPECT_EQ(w.barra_stato->lbl_esito->text(), su_pdf + QStringLiteral(" – Stampato"));
    EXPECT_TRUE(box.chiamate.empty());

    const int guasto = stampa_su(QStringLiteral("GUASTA"));
    ASSERT_GT(guasto, 0);
    EXPECT_TRUE(attendi([&] { return !w.barra_stato->seguito()->attivo(); }, 30000));
    QProcess::execute(QStringLiteral("cancel"),
                      {QStringLiteral("GUASTA-") + QString::number(guasto)});
    EXPECT_TRUE(w.barra_stato->lbl_esito->text().endsWith(u" – Non stampato"))
        << w.barra_stato->lbl_esito->text().toStdString();
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].stile, stile_critico);
    EXPECT_TRUE(box.chiamate[0].testo.startsWith(
        QStringLiteral("Lavoro ") + QString::number(guasto) +
        QStringLiteral(" su GUASTA interrotto senza stampare\r\nfinito con errori\r\n")))
        << box.chiamate[0].testo.toStdString();
    EXPECT_TRUE(box.chiamate[0].testo.endsWith(
        u"Messaggio della stampante: \"ktp-guasto: impossibile scrivere il documento\""));

    // On the stopped queue: held, said in the status line at once; cancelled, said in a box.
    const int fermo = stampa_su(QStringLiteral("FERMA"));
    ASSERT_GT(fermo, 0);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Stampante FERMA ferma: il lavoro resta in coda");
    EXPECT_TRUE(w.barra_stato->seguito()->attivo());
    EXPECT_TRUE(w.barra_stato->lbl_esito->text().endsWith(u" – Fermo in coda"))
        << w.barra_stato->lbl_esito->text().toStdString();
    QProcess::execute(QStringLiteral("cancel"),
                      {QStringLiteral("FERMA-") + QString::number(fermo)});
    EXPECT_TRUE(attendi([&] { return !w.barra_stato->seguito()->attivo(); }, 30000));
    EXPECT_TRUE(w.barra_stato->lbl_esito->text().endsWith(u" – Annullato"))
        << w.barra_stato->lbl_esito->text().toStdString();
    ASSERT_EQ(box.chiamate.size(), 2u);
    EXPECT_EQ(box.chiamate[1].stile, stile_critico);
    EXPECT_TRUE(box.chiamate[1].testo.startsWith(QStringLiteral("Lavoro ") +
                                                 QString::number(fermo) +
                                                 QStringLiteral(" su FERMA annullato")));
}

// On a label printer with no template chosen, the window's sheet becomes one label of the
// queue's default media, as a template would fill it, said in a message; a page a label.
TEST(stampa_lavoro, la_finestra_su_una_stampante_di_etichette) {
    SALTA_SENZA_CUPS_PRIVATO();
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    stampante.usa_stampante(QStringLiteral("ZPL"));
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    w.guarda_la_stampante(); // as once the window is shown
    // A printer that takes a roll shows the roll's length; the status line says what it is.
    EXPECT_FALSE(w.lunghezza_rotolo->isHidden());
    // On the turn's line, the line after the module's (the 2D symbol's is hidden), and the
    // sheet ends with it.
    const auto mezzo = [](const QWidget* x) { return x->y() + x->height() / 2.0; };
    const double riga = mezzo(w.chk_ruota);
    EXPECT_NEAR(mezzo(w.lunghezza_rotolo), riga, 1);
    EXPECT_NEAR(mezzo(w.lbl_lunghezza_rotolo), riga, 1);
    EXPECT_FALSE(w.lbl_lunghezza_rotolo->geometry().intersects(w.lunghezza_rotolo->geometry()));
    EXPECT_FALSE(w.lbl_lunghezza_rotolo->geometry().intersects(w.chk_ruota->geometry()));
    const double py = w.frm_etichette->height() / 2085.0;
    EXPECT_NEAR(riga - mezzo(w.chk_modulo_punti), 345 * py, 1);
    EXPECT_NEAR(w.frm_etichette->parentWidget()->height() - riga, (345 - 142.5) * py, 2);
    EXPECT_TRUE(w.barra_stato->lbl_stampante->text().startsWith(
        u"Stampante ZPL, 203 dpi, stampante di etichette · "))
        << w.barra_stato->lbl_stampante->text().toStdString();
    w.codice->setText(QStringLiteral("W123"));
    w.opt_stampa->setChecked(true);
    stampante.printer.setDocName(titolo_unico(QStringLiteral("ktp-etichette-finestra-")));
    w.ok_Click();
    ASSERT_GT(stampante.consegnato().numero, 0);
    EXPECT_EQ(stampante.consegnato().pagine, 3);
    EXPECT_EQ(w.et_v->text(), u"1");
    EXPECT_EQ(w.et_o->text(), u"1");
    EXPECT_EQ(w.l_e->text(), u"50,8");
    EXPECT_EQ(w.a_e->text(), u"25,4");
    for (const QLineEdit* zero : {w.d_alto, w.d_sinistra, w.d_e_v, w.d_e_o})
        EXPECT_EQ(zero->text(), u"0");
    ASSERT_FALSE(box.chiamate.empty());
    EXPECT_EQ(box.chiamate[0].testo, u"Stampante di etichette ZPL: un'etichetta per pagina di "
                                     u"2 × 1 in (50,8 × 25,4 mm)");
    const QByteArray zpl = attendi_uscita(QStringLiteral("ZPL"), stampante.printer.docName());
    EXPECT_EQ(etichette_zpl(zpl).etichette.size(), 3u);
}

// A job refused by a field's check changes none of the fields: the user's sheet stays.
TEST(stampa_lavoro, un_lavoro_rifiutato_non_cambia_i_campi) {
    SALTA_SENZA_CUPS_PRIVATO();
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    stampante.usa_stampante(QStringLiteral("ZPL"));
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    w.opt_stampa->setChecked(true);
    w.ok_Click(); // the first job sees the printer: its stock goes in the fields once
    box.chiamate.clear();
    w.l_e->setText(QStringLiteral("50"));
    w.cbo_tipo->setCurrentIndex(
        w.cbo_tipo->findText(QStringLiteral("EAN 13 [EAN13]"), Qt::MatchContains));
    w.codice->setText(QStringLiteral("ABC"));
    const impostazioni_etichette prima = w.impostazioni();
    w.ok_Click();
    ASSERT_FALSE(box.chiamate.empty());
    const impostazioni_etichette dopo = w.impostazioni();
    for (const auto campo : {&impostazioni_etichette::et_v, &impostazioni_etichette::et_o,
                             &impostazioni_etichette::l_e, &impostazioni_etichette::a_e,
                             &impostazioni_etichette::d_alto, &impostazioni_etichette::d_sinistra})
        EXPECT_EQ(dopo.*campo, prima.*campo);
    EXPECT_EQ(w.l_e->text(), u"50");
    // No second message about the stock: it was said once.
    for (const auto& c : box.chiamate)
        EXPECT_FALSE(c.testo.startsWith(u"Stampante di etichette")) << c.testo.toStdString();
}

// With no default queue and none chosen the window guesses none: the status line says so, and
// a print job asks for a printer (the print dialog) before anything is sent.
TEST(stampa_lavoro, senza_stampante_predefinita_nessuna_e_indovinata) {
    SALTA_SENZA_CUPS_PRIVATO();
    qputenv("PRINTER", "nessuna-coda-cosi"); // libcups' default queue for this process
    struct rimetti {
        ~rimetti() { qunsetenv("PRINTER"); }
    } alla_fine;
    messaggi_registrati box;
    stampante_programma stampante;
    nessun_dialogo dialoghi;
    dialoghi.annulla = true; // the user closes the print dialog without choosing
    KTF0STRV w(stampante, dialoghi);
    w.guarda_la_stampante(); // as once the window is shown
    EXPECT_TRUE(w.barra_stato->lbl_stampante->text().startsWith(u"Nessuna stampante predefinita"))
        << w.barra_stato->lbl_stampante->text().toStdString();
    EXPECT_EQ(stampante.non_disponibile(), u"nessuna stampante predefinita");
    w.codice->setText(QStringLiteral("ABC"));
    w.opt_stampa->setChecked(true);
    w.ok_Click();
    EXPECT_EQ(stampante.consegnato().numero, 0);
    EXPECT_EQ(dialoghi.stampanti_chieste, 1);
}

TEST(stampa_lavoro, la_lunghezza_del_rotolo_solo_per_un_rotolo) {
    SALTA_SENZA_CUPS_PRIVATO();
    stampante_programma stampante;
    stampante.usa_stampante(QStringLiteral("DYMO")); // die-cut labels, no roll
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    w.guarda_la_stampante(); // as once the window is shown
    EXPECT_TRUE(w.lunghezza_rotolo->isHidden());
    EXPECT_TRUE(w.lbl_lunghezza_rotolo->isHidden());
    EXPECT_FALSE(w.chk_ruota->isHidden());
}

namespace {

// What the window's preview showed: its picture, and the picture box's size.
struct anteprima_vista {
    QImage figura;
    QSize riquadro;
    int mostrate = 0;
    qint64 fogli = 1; // the sheets it pages through
};

// The preview shown by a job, in place of the modal window.
class anteprima_guardata {
  public:
    anteprima_guardata() {
        KTF1STRV::modo_modale() = [this](KTF1STRV& f) {
            ++vista.mostrate;
            vista.figura = f.immagine().immagine().copy();
            vista.riquadro = f.pic_widget()->size();
            vista.fogli = f.numero_fogli();
        };
    }
    ~anteprima_guardata() {
        KTF1STRV::modo_modale() = [](KTF1STRV& f) { f.exec(); };
    }
    anteprima_guardata(const anteprima_guardata&) = delete;
    anteprima_guardata& operator=(const anteprima_guardata&) = delete;
    anteprima_vista vista;
};

anteprima_vista anteprima_della_finestra(KTF0STRV& w) {
    anteprima_guardata g;
    w.opt_video->setChecked(true);
    w.ok_Click();
    return g.vista;
}

// The picture the job draws on the preview of a fresh printer's page, with nothing around the
// job: the preview as it always was.
QImage figura_del_solo_lavoro(const QString& coda, impostazioni_etichette imp) {
    stampante_programma stampante;
    stampante.usa_stampante(coda);
    anteprima_qt video(stampante, nullptr);
    ambiente_destinazione amb(video);
    anteprima_guardata g;
    EXPECT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    EXPECT_EQ(g.vista.mostrate, 1);
    return g.vista.figura;
}

// The preview of a job on a label printer, as the print comes out.
struct caso_anteprima {
    const char* coda;
    const char* modello;   // the template chosen; nullptr: none
    QSizeF mm;             // the picture, as shown
    bool girata;           // the label's content turned a quarter, as it prints
    int dpi;               // the printer's, whose dots the module is on
    const char* messaggio; // the one message of the job; nullptr: none
};

// A case as gtest names it in its output: the queue, the template, the picture.
void PrintTo(const caso_anteprima& c, std::ostream* os) {
    *os << c.coda << ", " << (c.modello ? c.modello : "no template") << ", " << c.mm.width()
        << " x " << c.mm.height() << " mm" << (c.girata ? " turned" : "") << ", " << c.dpi
        << " dpi";
}

class anteprima_su_etichette : public ::testing::TestWithParam<caso_anteprima> {};

} // namespace

TEST_P(anteprima_su_etichette, l_anteprima_mostra_l_etichetta_come_si_stampa) {
    SALTA_SENZA_CUPS_PRIVATO();
    const caso_anteprima& c = GetParam();
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    stampante.usa_stampante(QString::fromLatin1(c.coda));
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    if (c.modello) {
        const archivio_modelli archivio = archivio_modelli::leggi();
        ASSERT_TRUE(archivio.letto()) << archivio.errore().toStdString();
        const modello_etichette* m = archivio.trova(QString::fromLatin1(c.modello));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(w.usa_modello(*m));
    }
    const QString codice = QStringLiteral("W123");
    w.codice->setText(codice);
    w.copie->setText(QStringLiteral("3"));
    const anteprima_vista v = anteprima_della_finestra(w);
    ASSERT_EQ(v.mostrate, 1);
    // One label a page: its copies are pages of the print, and the preview pages through them.
    EXPECT_EQ(v.fogli, 3);
    EXPECT_EQ(w.et_v->text(), u"1");
    EXPECT_EQ(w.et_o->text(), u"1");
    EXPECT_EQ(v.riquadro, v.figura.size());
    const double dpi_figura = v.figura.dotsPerMeterX() * 0.0254;
    EXPECT_NEAR(v.figura.width(), c.mm.width() / 25.4 * dpi_figura, 1);
    EXPECT_NEAR(v.figura.height(), c.mm.height() / 25.4 * dpi_figura, 1);
    if (c.messaggio) {
        ASSERT_EQ(box.chiamate.size(), 1u);
        EXPECT_EQ(box.chiamate[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(w.l_e->text(), QLocale().toString(c.mm.width()));
        EXPECT_EQ(w.a_e->text(), QLocale().toString(c.mm.height()));
    } else {
        EXPECT_TRUE(box.chiamate.empty()) << box.chiamate[0].testo.toStdString();
    }

    // Read as it lies on the label: turned back when it lies turned, and not read otherwise
    // (the reader does not try turning).
    const QImage letta = c.girata ? v.figura.transformed(QTransform().rotate(90)) : v.figura;
    EXPECT_EQ(leggi(in_grigio(letta), lettore::code39), codice.toStdString());
    if (c.girata) {
        EXPECT_EQ(leggi(in_grigio(v.figura), lettore::code39), "");
    }
    // The symbol as wide as its modules on the printer's dots (the default 0.39 mm to the
    // nearest dot), in the picture's pixels.
    int pixel = 0;
    for (const int e : elementi_della_riga(letta, riga_delle_barre(letta)))
        pixel += e;
    int moduli = 0;
    for (const QChar s : codifica(riga_di(tipo_codifica::codice_39), codice).strisce)
        moduli += moduli_striscia(s);
    const double modulo_mm = std::lround(0.39 * c.dpi / 25.4) * 25.4 / c.dpi;
    EXPECT_NEAR(pixel, moduli * modulo_mm / 25.4 * dpi_figura, 2) << moduli << " modules";
}

INSTANTIATE_TEST_SUITE_P(
    code, anteprima_su_etichette,
    ::testing::Values(
        // No template: one label of the queue's default media, 2 x 1 in.
        caso_anteprima{"ZPL",
                       nullptr,
                       {50.8, 25.4},
                       false,
                       203,
                       "Stampante di etichette ZPL: un'etichetta per pagina di "
                       "2 × 1 in (50,8 × 25,4 mm)"},
        // DYMO 99012, 36 x 89 mm fed short edge first: the bars turned along it by default.
        caso_anteprima{
            "DYMO", "Dymo 99012", {101 / 72.0 * 25.4, 252 / 72.0 * 25.4}, true, 300, nullptr}),
    [](const ::testing::TestParamInfo<caso_anteprima>& i) { return std::string(i.param.coda); });

// On a sheet printer the preview is the job's picture of the printer's page, as it always was:
// no message, the sheet fields left; also after a label printer's preview.
TEST(stampa_lavoro, su_una_stampante_di_fogli_l_anteprima_resta_com_era) {
    SALTA_SENZA_CUPS_PRIVATO();
    con_locale locale(locale_virgola());
    messaggi_registrati box;
    stampante_programma stampante;
    stampante.usa_stampante(QStringLiteral("PDF"));
    nessun_dialogo dialoghi;
    KTF0STRV w(stampante, dialoghi);
    w.codice->setText(QStringLiteral("W123"));
    const impostazioni_etichette prima = w.impostazioni();
    const QImage attesa = figura_del_solo_lavoro(QStringLiteral("PDF"), prima);
    ASSERT_FALSE(attesa.isNull());
    const anteprima_vista v = anteprima_della_finestra(w);
    EXPECT_EQ(v.figura, attesa);
    EXPECT_TRUE(box.chiamate.empty());
    using i = impostazioni_etichette;
    const std::pair<QString i::*, const QLineEdit*> foglio[] = {
        {&i::et_v, w.et_v},   {&i::et_o, w.et_o},     {&i::l_e, w.l_e},
        {&i::a_e, w.a_e},     {&i::d_alto, w.d_alto}, {&i::d_sinistra, w.d_sinistra},
        {&i::d_e_v, w.d_e_v}, {&i::d_e_o, w.d_e_o},   {&i::larghezza_barre, w.larghezza_barre}};
    for (const auto& [campo, casella] : foglio)
        EXPECT_EQ(casella->text(), prima.*campo);

    // A label printer chosen in the print dialog puts its stock in the sheet fields; a sheet
    // printer chosen again gives the user's sheet back, and its preview is the first one.
    stampante.printer.setPrinterName(QStringLiteral("ZPL"));
    w.btn_printer->click();
    EXPECT_EQ(w.l_e->text(), u"50,8");
    EXPECT_EQ(w.et_v->text(), u"1");
    // 2 x 1 in at the screen's resolution.
    const int pollice = int(std::lround(dpi_schermo_x()));
    EXPECT_EQ(anteprima_della_finestra(w).figura.size(), QSize(2 * pollice, pollice));
    stampante.printer.setPrinterName(QStringLiteral("PDF"));
    w.btn_printer->click();
    for (const auto& [campo, casella] : foglio)
        EXPECT_EQ(casella->text(), prima.*campo);
    const QImage di_nuovo = figura_del_solo_lavoro(QStringLiteral("PDF"), w.impostazioni());
    EXPECT_EQ(anteprima_della_finestra(w).figura, di_nuovo);
    EXPECT_EQ(di_nuovo, attesa);
}

// The printer keeps no paper of its own: each job's paper is decided from the printer chosen
// then (another one chosen in the print dialog prints on its own paper).
TEST(stampa_lavoro, la_carta_e_del_lavoro_non_della_stampante) {
    SALTA_SENZA_CUPS_PRIVATO();
    con_locale locale(locale_virgola());
    stampante_programma stampante;
    stampante.usa_stampante(QStringLiteral("ZPL"));
    destinazione_stampante alla_stampante(stampante);
    impostazioni_lavoro l = lavoro_predefinito();
    l.etichette.ruota = l.etichette.ruota_scelta = true;
    foglio_dato nessuno;
    nessuno.intero = false;
    const carta_lavoro etichette = decidi_carta(l, alla_stampante.richiesta_di_carta(), nessuno);
    ASSERT_TRUE(etichette.errore.isEmpty()) << etichette.errore.toStdString();
    EXPECT_TRUE(etichette.etichette);
    EXPECT_TRUE(etichette.girata);
    EXPECT_EQ(etichette.pagina_punti, QSizeF(72, 144)); // 2 x 1 in, turned
    EXPECT_EQ(etichette.media, u"custom_2x1in_2x1in");

    stampante.printer.setPrinterName(QStringLiteral("PDF")); // as the print dialog does
    stampante.scelta_dal_dialogo();
    impostazioni_lavoro di_nuovo = lavoro_predefinito();
    const carta_lavoro foglio = decidi_carta(di_nuovo, alla_stampante.richiesta_di_carta(), {});
    ASSERT_TRUE(foglio.errore.isEmpty()) << foglio.errore.toStdString();
    EXPECT_FALSE(foglio.etichette);
    EXPECT_FALSE(foglio.girata);
    EXPECT_EQ(foglio.media, u"iso_a4_210x297mm");
    // A4, whole dots at 300 dpi.
    EXPECT_NEAR(foglio.pagina_punti.width() * 300 / 72, 2479, 1e-9); // the PPD's 595 points
    EXPECT_NEAR(foglio.pagina_punti.height() * 300 / 72, 3508, 1e-9);
    EXPECT_NEAR(stampante.nuovo_documento(foglio).Width(), foglio.pagina_punti.width() * 20,
                1e-6); // twips
}
