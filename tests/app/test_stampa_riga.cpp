// ktp0strv --stampa on the CUPS PDF queue.
#include "correzione/correzione.h"
#include "modelli/modelli.h"
#include "support/angoli.h"
#include "support/cups.h"
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <set>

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
    // Accepted, as lp says it, on standard output; not yet printed.
    const QString detto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(detto.contains(
        QRegularExpression(QStringLiteral("^richiesta PDF-\\d+ accettata \\(1 pagina\\)\n$"))))
        << detto.toStdString();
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

namespace {

struct risultato {
    int uscita;
    QString errori;
    QString uscita_normale;
};

risultato stampa_con(const QStringList& argomenti, const QProcessEnvironment& ambiente) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(KTP_ESEGUIBILE), argomenti);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

QProcessEnvironment ambiente_riga() {
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    a.remove(QStringLiteral("DISPLAY"));
    return a;
}

} // namespace

// A print job either reaches the queue whole, or it says why and nothing waits in the queue.
TEST(stampa_riga, code_che_non_stampano) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice =
        QStringLiteral("F") + QString::number(QCoreApplication::applicationPid());
    const QString titolo = QStringLiteral("ktp0strv ") + codice;

    // A queue that accepts no jobs: its name and the scheduler's own words, status 1.
    const risultato rifiuta = stampa_con({QStringLiteral("--codice"), codice,
                                          QStringLiteral("--stampante"), QStringLiteral("RIFIUTA")},
                                         ambiente_riga());
    EXPECT_EQ(rifiuta.uscita, 1);
    EXPECT_TRUE(rifiuta.errori.startsWith(u"Stampante non disponibile\nRIFIUTA\n"))
        << rifiuta.errori.toStdString();
    EXPECT_EQ(rifiuta.errori,
              u"Stampante non disponibile\nRIFIUTA\nla coda RIFIUTA non accetta lavori\n");
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("RIFIUTA"), titolo, true).empty());

    // A stopped queue takes the job and holds it: said so, status 0.
    const risultato ferma = stampa_con({QStringLiteral("--codice"), codice,
                                        QStringLiteral("--stampante"), QStringLiteral("FERMA")},
                                       ambiente_riga());
    EXPECT_EQ(ferma.uscita, 0);
    EXPECT_EQ(ferma.errori, u"Stampante FERMA ferma: il lavoro resta in coda\n");
    const auto tenuti = lavori_con_titolo(QStringLiteral("FERMA"), titolo, false);
    EXPECT_EQ(tenuti.size(), 1u);
    for (const lavoro_cups& l : tenuti)
        QProcess::execute(QStringLiteral("cancel"),
                          {QStringLiteral("FERMA-") + QString::number(l.id)});

    // No scheduler at all.
    QProcessEnvironment senza = ambiente_riga();
    senza.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
    const risultato irraggiungibile =
        stampa_con({QStringLiteral("--codice"), codice, QStringLiteral("--stampa")}, senza);
    EXPECT_EQ(irraggiungibile.uscita, 1);
    // The first cause first: the print system, not "no printer installed".
    EXPECT_EQ(
        irraggiungibile.errori,
        u"Stampante non disponibile\nil sistema di stampa (CUPS) non risponde a "
        u"/nonexistent/cups.sock: la presa non c'è\nper avviarlo: sudo systemctl start cups\n");
    const risultato con_nome =
        stampa_con({QStringLiteral("--codice"), codice, QStringLiteral("--stampante"),
                    QStringLiteral("UFFICIO")},
                   senza);
    EXPECT_EQ(con_nome.uscita, 1);
    EXPECT_EQ(
        con_nome.errori,
        u"Stampante non disponibile\nUFFICIO\nil sistema di stampa (CUPS) non risponde a "
        u"/nonexistent/cups.sock: la presa non c'è\nper avviarlo: sudo systemctl start cups\n");
}

TEST(stampa_riga, il_documento_non_passa_per_la_cartella_temporanea) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    ASSERT_TRUE(coda_pronta(coda).isEmpty());
    const QString codice =
        QStringLiteral("T") + QString::number(QCoreApplication::applicationPid());
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("TMPDIR"), QStringLiteral("/nonexistent-tmp"));
    const risultato r = stampa_con({QStringLiteral("--codice"), codice, QStringLiteral("--copie"),
                                    QStringLiteral("999"), QStringLiteral("--stampante"), coda},
                                   a);
    EXPECT_EQ(r.uscita, 0) << r.errori.toStdString();
    const QString pdf = attendi_pdf(coda, QStringLiteral("ktp0strv*") + codice, 120);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    EXPECT_EQ(pagine_pdf(pdf), 50); // the whole document: 999 labels, 20 a sheet
    QFile::remove(pdf);
}

TEST(stampa_riga, scheduler_perso_a_meta_lavoro) {
    SALTA_SENZA_CUPS_PRIVATO();
    cartella_temporanea cartella;
    const QString presa = cartella.file(QStringLiteral("proxy.sock"));
    QProcess proxy;
    // Cut once the client has sent 4,000 bytes: the job is created, the document (some 15 KB
    // for 999 labels, each distinct content stored once) is not all there.
    proxy.start(QStringLiteral(KTP_PROXY_TAGLIA),
                {presa, QString::fromLocal8Bit(qgetenv("CUPS_SERVER")), QStringLiteral("4000")});
    ASSERT_TRUE(proxy.waitForReadyRead(30000)) << proxy.readAllStandardError().toStdString();
    const QString codice =
        QStringLiteral("P") + QString::number(QCoreApplication::applicationPid());
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("CUPS_SERVER"), presa);
    const risultato r =
        stampa_con({QStringLiteral("--codice"), codice, QStringLiteral("--copie"),
                    QStringLiteral("999"), QStringLiteral("--stampante"), QStringLiteral("PDF")},
                   a);
    proxy.kill();
    proxy.waitForFinished();
    EXPECT_EQ(r.uscita, 1);
    EXPECT_TRUE(r.errori.startsWith(u"Stampante non disponibile\nPDF\n")) << r.errori.toStdString();
    // The job was made, and nothing of it waits in the queue.
    const auto lavori =
        lavori_con_titolo(QStringLiteral("PDF"), QStringLiteral("ktp0strv ") + codice, true);
    EXPECT_FALSE(lavori.empty());
    for (const lavoro_cups& l : lavori)
        EXPECT_EQ(l.stato, 7) << "job " << l.id << " left in state " << l.stato;
}

// The printer's stored correction moves and scales where the labels go on the queue's paper;
// the options replace it for one job; the bars keep their widths.
TEST(stampa_riga, correzione_conservata_e_sostituita_sulla_coda_pdf) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    ASSERT_TRUE(coda_pronta(coda).isEmpty());
    const archivio_modelli archivio = archivio_modelli::leggi();
    const modello_etichette* l7160 = archivio.trova(u"Avery L7160");
    ASSERT_NE(l7160, nullptr) << archivio.errore().toStdString();
    cartella_temporanea cartella;
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.cartella());
    const correzione_stampante conservata{1.5, -2, 101, 99};
    ASSERT_TRUE(archivio_correzioni(cartella.file(QStringLiteral("ktp0strv/ktp0strv.conf")))
                    .scrivi(coda, conservata));
    const int dpi = 300;
    const struct {
        QStringList opzioni;
        correzione_stampante attesa;
    } casi[] = {
        {{}, conservata},
        {{"--correzione-x", "0", "--correzione-y", "0", "--scala-x", "100", "--scala-y", "100"},
         {}},
        {{"--correzione-y", "3"}, {1.5, 3, 101, 99}},
    };
    std::vector<int> barre_prima;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.opzioni.join(u' ').toStdString());
        // One code a job, that no other job's name begins with.
        const QString codice =
            QStringLiteral("C%1X%2").arg(QCoreApplication::applicationPid()).arg(&c - casi);
        const risultato r =
            stampa_con(QStringList{"--modello", "Avery L7160", "--copie", "21", "--codice", codice,
                                   "--modulo", "0.25", "--stampante", coda} +
                           c.opzioni,
                       a);
        ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
        const QString pdf = attendi_pdf(coda, QStringLiteral("ktp0strv*") + codice);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
        const QImage pagina = rasterizza_pdf(pdf, dpi);
        QFile::remove(pdf);
        ASSERT_FALSE(pagina.isNull());
        std::vector<int> tutte;
        for (int p = 1; p <= 21; ++p)
            tutte.push_back(p);
        EXPECT_EQ(posti_con_etichetta(pagina, *l7160, dpi, c.attesa), tutte);
        // The first label's bars, across its middle.
        const QPointF angolo = applica_correzione(c.attesa, posto_mm(*l7160, 1));
        std::vector<int> barre;
        int da = -1;
        const int y = int(in_pixel(angolo.y() + 19, dpi));
        for (int x = int(in_pixel(angolo.x() + 2, dpi)); x < int(in_pixel(angolo.x() + 62, dpi));
             ++x) {
            const bool nero = qGray(pagina.pixel(x, y)) < 128;
            if (nero && da < 0) da = x;
            if (!nero && da >= 0) {
                barre.push_back(x - da);
                da = -1;
            }
        }
        EXPECT_GE(barre.size(), 40u);
        if (barre_prima.empty()) barre_prima = barre;
        ASSERT_EQ(barre.size(), barre_prima.size());
        // The codes differ only in their last character: its bars and the stop's are left out.
        for (std::size_t i = 0; i + 10 < barre.size(); ++i)
            EXPECT_LE(std::abs(barre[i] - barre_prima[i]), 1) << i;
    }
}

// --salva-correzione keeps the values given over the stored ones, for the queue named or the
// default one (PDF), as the window's dialog does; a queue the system does not have, no values
// or no print system: nothing stored.
TEST(stampa_riga, salva_correzione_senza_finestra) {
    SALTA_SENZA_CUPS_PRIVATO();
    cartella_temporanea cartella;
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.cartella());
    const QString file = cartella.file(QStringLiteral("ktp0strv/ktp0strv.conf"));
    const archivio_correzioni archivio(file);
    const struct {
        QStringList argomenti;
        int uscita;
        const char* coda;
        correzione_stampante attesa;
        const char16_t* detto; // the start of standard output, or of standard error
    } casi[] = {
        {{"--salva-correzione", "--correzione-x", "1.5", "--scala-y", "99"},
         0,
         "PDF",
         {1.5, 0, 100, 99},
         u"correzione della stampante PDF conservata in "},
        // Only the values given change.
        {{"--salva-correzione", "--stampante", "PDF", "--correzione-y", "-2"},
         0,
         "PDF",
         {1.5, -2, 100, 99},
         u"correzione della stampante PDF conservata in "},
        {{"--salva-correzione", "--stampante", "NESSUNA_CODA", "--correzione-y", "3"},
         1,
         "NESSUNA_CODA",
         {},
         u"stampante sconosciuta: NESSUNA_CODA (l'elenco: ktp0strv --stampanti)\n"},
        {{"--salva-correzione", "--stampante", "FERMA"},
         2,
         "FERMA",
         {},
         u"ktp0strv: --salva-correzione: indicare la correzione"},
        {{"--salva-correzione", "--correzione-x", "1", "--pdf", "x.pdf"},
         2,
         "PDF",
         {1.5, -2, 100, 99},
         u"ktp0strv: --salva-correzione e --pdf insieme"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.argomenti.join(u' ').toStdString());
        const risultato r = stampa_con(c.argomenti, a);
        EXPECT_EQ(r.uscita, c.uscita) << r.errori.toStdString();
        EXPECT_TRUE(
            (c.uscita == 0 ? r.uscita_normale : r.errori).startsWith(QString::fromUtf16(c.detto)))
            << r.uscita_normale.toStdString() << r.errori.toStdString();
        EXPECT_EQ(archivio.leggi(QString::fromUtf8(c.coda)), c.attesa);
    }
    QProcessEnvironment senza = a;
    senza.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
    const risultato irraggiungibile =
        stampa_con({QStringLiteral("--salva-correzione"), QStringLiteral("--correzione-x"),
                    QStringLiteral("4")},
                   senza);
    EXPECT_EQ(irraggiungibile.uscita, 1);
    EXPECT_TRUE(irraggiungibile.errori.startsWith(u"il sistema di stampa (CUPS) non risponde a "))
        << irraggiungibile.errori.toStdString();
    EXPECT_EQ(archivio.leggi(QStringLiteral("PDF")), (correzione_stampante{1.5, -2, 100, 99}));
}

TEST(stampa_riga, pagina_di_prova_sulla_coda_pdf) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    ASSERT_TRUE(coda_pronta(coda).isEmpty());
    const risultato r = stampa_con({"--pagina-di-prova", "--stampante", coda}, ambiente_riga());
    ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
    EXPECT_EQ(r.errori, u"");
    const QString pdf = attendi_pdf(coda, QStringLiteral("ktp0strv*pagina*di*prova"));
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    EXPECT_EQ(pagine_pdf(pdf), 1);
    // The line 10 mm from the left edge of the paper, down the page's middle.
    const QImage pagina = rasterizza_pdf(pdf, 300);
    QFile::remove(pdf);
    const int y = pagina.height() / 2 + 7;
    int scuro = -1;
    for (int x = int(in_pixel(10, 300)) - 3; x <= int(in_pixel(10, 300)) + 3 && scuro < 0; ++x)
        if (qGray(pagina.pixel(x, y)) < 128) scuro = x;
    ASSERT_GE(scuro, 0);
    EXPECT_LE(scarto(scuro + 0.5, in_pixel(10, 300)), 1.0);
}

// A template's paper goes to the printer: a US Letter sheet comes out of the queue as Letter,
// its labels where the sheet says.
TEST(stampa_riga, carta_del_modello_alla_stampante) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF");
    ASSERT_TRUE(coda_pronta(coda).isEmpty());
    const archivio_modelli archivio = archivio_modelli::leggi();
    const modello_etichette* m = archivio.trova(u"Avery 5160");
    ASSERT_NE(m, nullptr) << archivio.errore().toStdString();
    const QString codice = QStringLiteral("L%1X").arg(QCoreApplication::applicationPid());
    // No correction stored for the queue: the user's own settings stay out.
    cartella_temporanea cartella;
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.cartella());
    const risultato r = stampa_con({"--modello", "avery 5160", "--copie", "30", "--codice", codice,
                                    "--modulo", "0.2", "--stampante", coda},
                                   a);
    ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
    const QString pdf = attendi_pdf(coda, QStringLiteral("ktp0strv*") + codice);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    const QImage pagina = rasterizza_pdf(pdf, 300);
    QFile::remove(pdf);
    // 8.5 x 11 in at 300 dpi.
    EXPECT_LE(std::abs(pagina.width() - 2550), 2);
    EXPECT_LE(std::abs(pagina.height() - 3300), 2);
    std::vector<int> tutte;
    for (int p = 1; p <= 30; ++p)
        tutte.push_back(p);
    EXPECT_EQ(posti_con_etichetta(pagina, *m, 300), tutte);
}

// --attendi-stampa follows the job CUPS took to its end: printed, cancelled while its queue is
// stopped (the wait said once), aborted by a filter that fails; the reasons on standard error.
TEST(stampa_riga, attende_la_fine_del_lavoro) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice =
        QStringLiteral("W") + QString::number(QCoreApplication::applicationPid());
    const auto argomenti = [&codice](const char* coda) {
        return QStringList{QStringLiteral("--codice"), codice, QStringLiteral("--stampante"),
                           QString::fromLatin1(coda), QStringLiteral("--attendi-stampa")};
    };

    const risultato stampato =
        stampa_con(argomenti("PDF") + QStringList{"--copie", "21"}, ambiente_riga());
    EXPECT_EQ(stampato.uscita, 0) << stampato.errori.toStdString();
    EXPECT_EQ(stampato.errori, u"");
    // Printed only once CUPS says so.
    EXPECT_TRUE(stampato.uscita_normale.contains(QRegularExpression(QStringLiteral(
        "^richiesta PDF-(\\d+) accettata \\(2 pagine\\)\nlavoro PDF-\\1 stampato\n$"))))
        << stampato.uscita_normale.toStdString();
    const QString pdf = attendi_pdf(QStringLiteral("PDF"), QStringLiteral("ktp0strv*") + codice);
    EXPECT_FALSE(pdf.isEmpty());
    QFile::remove(pdf);

    const risultato guasto = stampa_con(argomenti("GUASTA"), ambiente_riga());
    EXPECT_EQ(guasto.uscita, 1);
    // The job's own message may be CUPS's "Filter failed" before the filter's words.
    EXPECT_TRUE(guasto.errori.contains(QRegularExpression(QStringLiteral(
        "^Lavoro \\d+ su GUASTA interrotto senza stampare\nfinito con errori\n"
        "(Messaggio della stampante: un filtro di stampa non ha funzionato\n)?"
        "Messaggio della stampante: \"ktp-guasto: impossibile scrivere il documento\"\n$"))))
        << guasto.errori.toStdString();
    for (const lavoro_cups& l :
         lavori_con_titolo(QStringLiteral("GUASTA"), QStringLiteral("ktp0strv ") + codice, false))
        QProcess::execute(QStringLiteral("cancel"),
                          {QStringLiteral("GUASTA-") + QString::number(l.id)});

    // On the stopped queue the program waits; the job cancelled meanwhile ends the wait.
    QProcess attesa;
    attesa.setProcessEnvironment(ambiente_riga());
    attesa.start(QStringLiteral(KTP_ESEGUIBILE), argomenti("FERMA"));
    ASSERT_TRUE(attesa.waitForStarted());
    std::vector<lavoro_cups> tenuti;
    for (int i = 0; i < 300 && tenuti.empty(); ++i) {
        QThread::msleep(100);
        tenuti =
            lavori_con_titolo(QStringLiteral("FERMA"), QStringLiteral("ktp0strv ") + codice, false);
    }
    ASSERT_EQ(tenuti.size(), 1u);
    QThread::msleep(1500); // the program is waiting by now
    EXPECT_EQ(attesa.state(), QProcess::Running);
    QProcess::execute(QStringLiteral("cancel"),
                      {QStringLiteral("FERMA-") + QString::number(tenuti.front().id)});
    ASSERT_TRUE(attesa.waitForFinished(60000));
    EXPECT_EQ(attesa.exitCode(), 1);
    const QString numero = QString::number(tenuti.front().id);
    EXPECT_EQ(QString::fromUtf8(attesa.readAllStandardError()),
              QStringLiteral("Stampante FERMA ferma: il lavoro resta in coda\n"
                             "in attesa della fine del lavoro ") +
                  numero + QStringLiteral(": la coda FERMA è ferma\nLavoro ") + numero +
                  QStringLiteral(" su FERMA annullato\nMessaggio della stampante: \"coda di prova "
                                 "ferma\"\n"));

    // Only a print job can be waited for.
    const risultato senza_stampa =
        stampa_con({QStringLiteral("--codice"), codice, QStringLiteral("--pdf"),
                    QStringLiteral("/dev/null"), QStringLiteral("--attendi-stampa")},
                   ambiente_riga());
    EXPECT_EQ(senza_stampa.uscita, 2);
    EXPECT_TRUE(senza_stampa.errori.contains(u"--attendi-stampa va con --stampa"));
}

// A scheduler that dies while --attendi-stampa waits is not waited for ten minutes: after some
// 30 s of tries without an answer the program gives up, status 1, saying why.
TEST(stampa_riga, smette_di_attendere_un_sistema_muto) {
    SALTA_SENZA_CUPS_PRIVATO();
    cartella_temporanea cartella;
    const QString presa = cartella.file(QStringLiteral("proxy.sock"));
    QProcess proxy;
    // Never cut by itself: it goes away when it is killed.
    proxy.start(
        QStringLiteral(KTP_PROXY_TAGLIA),
        {presa, QString::fromLocal8Bit(qgetenv("CUPS_SERVER")), QStringLiteral("1000000000")});
    ASSERT_TRUE(proxy.waitForReadyRead(30000)) << proxy.readAllStandardError().toStdString();
    const QString codice =
        QStringLiteral("M") + QString::number(QCoreApplication::applicationPid());
    QProcessEnvironment a = ambiente_riga();
    a.insert(QStringLiteral("CUPS_SERVER"), presa);
    QProcess attesa;
    attesa.setProcessEnvironment(a);
    attesa.setReadChannel(QProcess::StandardError);
    attesa.start(QStringLiteral(KTP_ESEGUIBILE),
                 {QStringLiteral("--codice"), codice, QStringLiteral("--stampante"),
                  QStringLiteral("FERMA"), QStringLiteral("--attendi-stampa")});
    ASSERT_TRUE(attesa.waitForStarted());
    // Once it waits on the stopped queue, the scheduler goes away.
    QString errori;
    while (!errori.contains(u"in attesa della fine del lavoro") && attesa.waitForReadyRead(60000))
        errori += QString::fromUtf8(attesa.readAllStandardError());
    ASSERT_TRUE(errori.contains(u"in attesa della fine del lavoro")) << errori.toStdString();
    proxy.kill();
    proxy.waitForFinished();
    ASSERT_TRUE(attesa.waitForFinished(180000));
    errori += QString::fromUtf8(attesa.readAllStandardError());
    const QString uscita = QString::fromUtf8(attesa.readAllStandardOutput());
    EXPECT_EQ(attesa.exitCode(), 1);
    const auto tenuti =
        lavori_con_titolo(QStringLiteral("FERMA"), QStringLiteral("ktp0strv ") + codice, false);
    ASSERT_EQ(tenuti.size(), 1u);
    const QString nome = QStringLiteral("FERMA-") + QString::number(tenuti.front().id);
    QProcess::execute(QStringLiteral("cancel"), {nome});
    EXPECT_EQ(uscita,
              QStringLiteral("richiesta ") + nome + QStringLiteral(" accettata (1 pagina)\n"));
    EXPECT_TRUE(errori.endsWith(QStringLiteral("smesso di attendere il lavoro ") + nome +
                                QStringLiteral(": il sistema di stampa non risponde più\n"
                                               "il sistema di stampa (CUPS) non risponde a ") +
                                presa +
                                QStringLiteral(": nessuno risponde sulla presa\n"
                                               "per avviarlo: sudo systemctl start cups\n")))
        << errori.toStdString();
}

// The printer's resolution has one source, the queue's: the document is drawn on its dots, so
// the held job rasterised at that resolution has every narrow bar and space exactly the number
// of dots the program reports, every wide one exactly three times as many (Code 39).
TEST(stampa_riga, modulo_sui_punti_della_coda) {
    SALTA_SENZA_CUPS_PRIVATO();
    struct caso {
        const char* coda;
        int dpi;
        const char* detto;
        int punti;
    };
    const caso casi[] = {
        // 0.39 mm at 300 dpi is 4.6 dots, at 600 dpi 9.2.
        {"PUNTI_300", 300, "modulo effettivo 0.423 mm = 5 punti a 300 dpi\n", 5},
        {"PUNTI_600", 600, "modulo effettivo 0.381 mm = 9 punti a 600 dpi\n", 9},
    };
    const QString spool =
        QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/spool/");
    for (const caso& c : casi) {
        SCOPED_TRACE(c.coda);
        const QString coda = QString::fromUtf8(c.coda);
        // Six characters, as many as fit the default label at this module.
        const QString codice = QStringLiteral("P%1").arg(
            QCoreApplication::applicationPid() % 100000, 5, 10, QLatin1Char('0'));
        const risultato r =
            stampa_con({QStringLiteral("--stampante"), coda, QStringLiteral("--modulo-sui-punti"),
                        QStringLiteral("--codice"), codice},
                       ambiente_riga());
        EXPECT_EQ(r.uscita, 0);
        EXPECT_EQ(r.errori.toStdString(),
                  (QString::fromUtf8(c.detto) + QStringLiteral("Stampante ") + coda +
                   QStringLiteral(" ferma: il lavoro resta in coda\n"))
                      .toStdString());
        const auto tenuti = lavori_con_titolo(coda, QStringLiteral("ktp0strv ") + codice, false);
        ASSERT_EQ(tenuti.size(), 1u);
        const QString documento =
            spool + QStringLiteral("d%1-001").arg(tenuti.front().id, 5, 10, QLatin1Char('0'));
        const QImage pagina = rasterizza_pdf(documento, c.dpi);
        QProcess::execute(QStringLiteral("cancel"),
                          {coda + u'-' + QString::number(tenuti.front().id)});
        ASSERT_FALSE(pagina.isNull()) << documento.toStdString();
        const std::vector<int> w = elementi_prima_etichetta(pagina, c.dpi);
        // Code 39 with start and stop: 8 characters of 9 elements and 7 gaps between them.
        ASSERT_EQ(w.size(), std::size_t(8 * 9 + 7));
        EXPECT_EQ(std::set<int>(w.begin(), w.end()), (std::set<int>{c.punti, 3 * c.punti}));
        EXPECT_EQ(leggi(in_grigio(pagina), lettore::code39), codice.toStdString());
    }
}

namespace {

// The lengths of the dark runs along the rows and the columns of a region of a grey picture.
std::set<int> corse_scure(const QImage& figura, const QRect& zona) {
    std::set<int> corse;
    const QRect z = zona.intersected(figura.rect());
    const auto scuro = [&figura](int x, int y) { return qGray(figura.pixel(x, y)) < 128; };
    for (int y = z.top(); y <= z.bottom(); ++y) {
        int n = 0;
        for (int x = z.left(); x <= z.right() + 1; ++x) {
            if (x <= z.right() && scuro(x, y)) {
                ++n;
            } else if (n) {
                corse.insert(n);
                n = 0;
            }
        }
    }
    for (int x = z.left(); x <= z.right(); ++x) {
        int n = 0;
        for (int y = z.top(); y <= z.bottom() + 1; ++y) {
            if (y <= z.bottom() && scuro(x, y)) {
                ++n;
            } else if (n) {
                corse.insert(n);
                n = 0;
            }
        }
    }
    return corse;
}

// The dark pixels of two pictures that differ over the area they share.
int pixel_diversi(const QImage& a, const QImage& b) {
    int diversi = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            diversi += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
    return diversi;
}

} // namespace

// The held print job has a page of whole dots at the queue's resolution: poppler and
// Ghostscript (CUPS's renderer here) draw it alike, every QR module n x n dots, on A4 (not
// whole dots of its own) and Letter, at 203 and 300 dpi.
TEST(stampa_riga, lo_stesso_documento_sugli_stessi_punti_per_ogni_renderer) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString spool =
        QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/spool/");
    struct caso {
        const char* coda;
        int dpi;
        const char* pagina;
        int modulo; // dots: 0.25 mm on the queue's dots
    };
    const caso casi[] = {{"PUNTI_203", 203, "A4", 2},
                         {"PUNTI_203", 203, "Letter", 2},
                         {"PUNTI_300", 300, "A4", 3},
                         {"PUNTI_300", 300, "Letter", 3}};
    for (const caso& c : casi) {
        SCOPED_TRACE(std::string(c.coda) + " " + c.pagina);
        const QString coda = QString::fromUtf8(c.coda);
        const QString codice = QStringLiteral("Q%1%2").arg(c.dpi).arg(
            QCoreApplication::applicationPid() % 100000, 5, 10, QLatin1Char('0'));
        const risultato r = stampa_con(
            {QStringLiteral("--stampante"), coda, QStringLiteral("--pagina"),
             QString::fromUtf8(c.pagina), QStringLiteral("--tipo"), QStringLiteral("QR"),
             QStringLiteral("--codice"), codice, QStringLiteral("--modulo"), QStringLiteral("0.25"),
             QStringLiteral("--modulo-sui-punti"), QStringLiteral("--senza-codice-in-chiaro"),
             QStringLiteral("--senza-didascalia"), QStringLiteral("--senza-angoli"),
             QStringLiteral("--copie"), QStringLiteral("1")},
            ambiente_riga());
        ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
        const auto tenuti = lavori_con_titolo(coda, QStringLiteral("ktp0strv ") + codice, false);
        ASSERT_EQ(tenuti.size(), 1u);
        const QString documento =
            spool + QStringLiteral("d%1-001").arg(tenuti.front().id, 5, 10, QLatin1Char('0'));
        const QImage poppler = rasterizza_pdf(documento, c.dpi);
        const QImage gs = rasterizza_pdf_gs(documento, c.dpi);
        QProcess::execute(QStringLiteral("cancel"),
                          {coda + u'-' + QString::number(tenuti.front().id)});
        ASSERT_FALSE(poppler.isNull());
        ASSERT_FALSE(gs.isNull());
        EXPECT_EQ(pixel_diversi(poppler, gs), 0);
        // The first label, 1 mm from the paper's corner, 72 x 23 mm.
        const double punti_mm = c.dpi / 25.4;
        const int margine = int(punti_mm);
        const QRect etichetta{margine, margine, int(72 * punti_mm), int(23 * punti_mm)};
        for (const QImage* figura : {&poppler, &gs}) {
            const std::set<int> corse = corse_scure(*figura, etichetta);
            ASSERT_FALSE(corse.empty());
            for (const int n : corse)
                EXPECT_EQ(n % c.modulo, 0) << "a dark run of " << n << " dots";
        }
        EXPECT_EQ(leggi(in_grigio(gs), lettore::qr), codice.toStdString());
    }
}

// With --verifica the printer gets the document the preflight read, whole: the held job is
// the same document, byte for byte, as the one the job alone sends.
TEST(stampa_riga, la_stampante_riceve_il_documento_letto) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString spool =
        QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/spool/");
    const QString codice = QStringLiteral("V%1").arg(QCoreApplication::applicationPid() % 100000, 5,
                                                     10, QLatin1Char('0'));
    const QString coda = QStringLiteral("PUNTI_300");
    const auto tenuto = [&](const QStringList& altri) {
        const risultato r = stampa_con(
            QStringList{QStringLiteral("--stampante"), coda, QStringLiteral("--codice"), codice} +
                altri,
            ambiente_riga());
        EXPECT_EQ(r.uscita, 0) << r.errori.toStdString();
        const auto tenuti = lavori_con_titolo(coda, QStringLiteral("ktp0strv ") + codice, false);
        if (tenuti.size() != 1) return QByteArray();
        QFile f(spool + QStringLiteral("d%1-001").arg(tenuti.front().id, 5, 10, QLatin1Char('0')));
        const QByteArray dati = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        QProcess::execute(QStringLiteral("cancel"),
                          {coda + u'-' + QString::number(tenuti.front().id)});
        return dati;
    };
    const QByteArray letto = tenuto({QStringLiteral("--verifica")});
    const QByteArray solo = tenuto({});
    ASSERT_FALSE(letto.isEmpty());
    EXPECT_TRUE(letto.startsWith("%PDF-"));
    EXPECT_EQ(letto, solo);
}

// Without the module that holds libcups a print job is refused with the module named, and
// nothing reaches the queue.
TEST(stampa_riga, senza_il_modulo_di_cups_nulla_va_in_coda) {
    SALTA_SENZA_CUPS_PRIVATO();
    ASSERT_TRUE(coda_pronta(QStringLiteral("PDF")).isEmpty());
    cartella_temporanea c;
    const QString copia = copia_del_programma(
        c.cartella(), {QStringLiteral("ktp0strv-zint.so"), QStringLiteral("ktp0strv-lettura.so")});
    const QString codice =
        QStringLiteral("M") + QString::number(QCoreApplication::applicationPid());
    const esecuzione e = esegui_programma(
        copia,
        {QStringLiteral("--codice"), codice, QStringLiteral("--stampante"), QStringLiteral("PDF")},
        ambiente_riga());
    EXPECT_EQ(e.uscita, 1);
    EXPECT_TRUE(e.errori.startsWith(u"Stampante non disponibile\nPDF\n")) << e.errori.toStdString();
    EXPECT_TRUE(e.errori.contains(QStringLiteral("ktp0strv-cups.so"))) << e.errori.toStdString();
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("PDF"), QStringLiteral("ktp0strv ") + codice, true)
                    .empty());
}
