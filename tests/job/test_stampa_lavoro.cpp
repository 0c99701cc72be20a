// Label jobs printed for real on the CUPS PDF queue.
#include "job/lavoro.h"
#include "platform/stampante_programma.h"
#include "support/cups.h"
#include "support/decodifica.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/ambiente_qt.h"

#include <gtest/gtest.h>

#include <QFile>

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
        ambiente_qt amb(stampa, nullptr);
        impostazioni_etichette imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("ABC123");
        imp.copie = QString::fromUtf8(c.copie);
        imp.opt_video = false;
        imp.opt_stampa = true;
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
