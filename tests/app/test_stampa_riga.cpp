// ktp0strv --stampa on the CUPS PDF queue.
#include "support/cups.h"
#include "support/decodifica.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

TEST(stampa_riga, sulla_coda_pdf) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    const QString problema = coda_pronta(coda);
    ASSERT_TRUE(problema.isEmpty()) << problema.toStdString();
    // A code no earlier job printed, so its document is easy to find.
    const QString codice =
        QStringLiteral("R") + QString::number(QCoreApplication::applicationPid());
    QProcess p;
    p.start(QStringLiteral(KTP_ESEGUIBILE),
            {QStringLiteral("--codice"), codice, QStringLiteral("--stampa"),
             QStringLiteral("--stampante"), coda});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString pdf = attendi_pdf(coda, QStringLiteral("ktp0strv*") + codice);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    EXPECT_EQ(pagine_pdf(pdf), 1);
    EXPECT_EQ(leggi(in_grigio(rasterizza_pdf(pdf, 300)), lettore::code39), codice.toStdString());
    QFile::remove(pdf);

    // A queue that does not exist: refused with the printer's name, status 1.
    QProcess assente;
    assente.start(QStringLiteral(KTP_ESEGUIBILE),
                  {QStringLiteral("--codice"), codice, QStringLiteral("--stampante"),
                   QStringLiteral("NESSUNA_CODA")});
    ASSERT_TRUE(assente.waitForFinished(120000));
    EXPECT_EQ(assente.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(assente.readAllStandardError()),
              u"Stampante non disponibile\nNESSUNA_CODA\n");
}
