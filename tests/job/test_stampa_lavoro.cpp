// Label jobs printed for real on the CUPS PDF queue.
#include "job/lavoro.h"
#include "platform/stampante_programma.h"
#include "support/angoli.h"
#include "support/cups.h"
#include "support/decodifica.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"
#include "ui/ambiente_qt.h"
#include "ui/dialoghi_menu.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>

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
        stampante_programma stampa;
        stampa.printer.setPrinterName(coda);
        const QString titolo = titolo_unico(QStringLiteral("ktp-lavoro-"));
        stampa.printer.setDocName(titolo);
        destinazione_stampante alla_stampante(stampa);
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

namespace {

class nessun_dialogo : public dialoghi_comuni {
  public:
    std::optional<carattere_font> scegli_font(const carattere_font&, QWidget*) override {
        return std::nullopt;
    }
    void scegli_stampante(QPrinter&, QWidget*) override {}
};

} // namespace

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
    stampante_programma stampa;
    stampa.printer.setPrinterName(coda);
    nessun_dialogo dialoghi;
    KTF0STRV w(stampa, dialoghi);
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
    stampa.printer.setDocName(titolo);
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
