// A finished document handed to the private CUPS scheduler: what reaches the queue, and every
// way the scheduler can refuse or lose it.
#include "platform/invio_cups.h"
#include "platform/seguito_cups.h"
#include "support/cups.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <cups/cups.h>

namespace {

const QString pdf = QStringLiteral("application/pdf");

// A PDF of that many A4 pages; with rumore, each page carries an image that does not compress,
// so the document is far larger than a request's headers.
QByteArray documento_pdf(int pagine, bool rumore = false) {
    QByteArray dati;
    QBuffer uscita(&dati);
    uscita.open(QIODevice::WriteOnly);
    QPdfWriter scrittore(&uscita);
    scrittore.setPageSize(QPageSize(QPageSize::A4));
    scrittore.setResolution(300);
    QImage immagine(400, 400, QImage::Format_RGB32);
    if (rumore)
        for (int y = 0; y < immagine.height(); ++y)
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(immagine.scanLine(y)),
                                                  immagine.width());
    QPainter p(&scrittore);
    for (int i = 0; i < pagine; ++i) {
        if (i > 0) scrittore.newPage();
        p.drawText(300, 300, QStringLiteral("pagina %1").arg(i + 1));
        if (rumore) p.drawImage(300, 400, immagine);
    }
    p.end();
    return dati;
}

// Points this thread's libcups (and so invia_a_cups) at another server for the test's length.
class server_cups {
  public:
    explicit server_cups(const QString& presa) : nome(presa.toLocal8Bit()) {
        cupsSetServer(nome.constData());
    }
    ~server_cups() { cupsSetServer(nullptr); }
    server_cups(const server_cups&) = delete;
    server_cups& operator=(const server_cups&) = delete;

  private:
    QByteArray nome;
};

// A document whose reading fails after some bytes, as a file on a failing disk does.
class documento_interrotto : public QIODevice {
  public:
    documento_interrotto(QByteArray d, qint64 buoni) : dati(std::move(d)), leggibili(buoni) {
        open(QIODevice::ReadOnly);
    }

  protected:
    qint64 readData(char* destinazione, qint64 quanti) override {
        if (posizione >= leggibili) {
            setErrorString(QStringLiteral("errore di lettura simulato"));
            return -1;
        }
        const qint64 n = std::min(quanti, leggibili - posizione);
        std::memcpy(destinazione, dati.constData() + posizione, size_t(n));
        posizione += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

  private:
    QByteArray dati;
    qint64 leggibili;
    qint64 posizione = 0;
};

// The job's attributes as the scheduler keeps them, each written as ipptool shows it.
std::map<std::string, std::string> attributi_lavoro(int lavoro) {
    std::map<std::string, std::string> trovati;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    if (!http) return trovati;
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", lavoro);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ipp_t* risposta = cupsDoRequest(http, richiesta, "/");
    for (ipp_attribute_t* a = ippFirstAttribute(risposta); a; a = ippNextAttribute(risposta)) {
        if (!ippGetName(a)) continue;
        char valore[1024];
        ippAttributeString(a, valore, sizeof valore);
        trovati[ippGetName(a)] = valore;
    }
    ippDelete(risposta);
    httpClose(http);
    return trovati;
}

bool tutti_annullati(const std::vector<lavoro_cups>& lavori) {
    return std::all_of(lavori.begin(), lavori.end(),
                       [](const lavoro_cups& l) { return l.stato == IPP_JSTATE_CANCELED; });
}

} // namespace

TEST(invio_cups, il_documento_arriva_sulla_coda_e_il_lavoro_finisce) {
    SALTA_SENZA_CUPS_PRIVATO();
    // The named queue, and the default one (PDF on the private scheduler).
    for (const QString& chiesta : {QStringLiteral("PDF"), QString()}) {
        const QString titolo = titolo_unico(QStringLiteral("ktp-invio-"));
        QByteArray dati = documento_pdf(2);
        QBuffer documento(&dati);
        documento.open(QIODevice::ReadOnly);
        opzioni_cups opzioni;
        opzioni.media = QStringLiteral("A4");
        const esito_cups e = invia_a_cups(chiesta, titolo, documento, pdf, opzioni);
        ASSERT_EQ(e.esito, esito_cups::stato::accettato) << e.messaggio.toStdString();
        EXPECT_EQ(e.coda, QStringLiteral("PDF"));
        EXPECT_GT(e.lavoro, 0);
        const QString uscita = attendi_pdf(QStringLiteral("PDF"), titolo);
        ASSERT_FALSE(uscita.isEmpty()) << "no PDF arrived from the queue";
        EXPECT_EQ(pagine_pdf(uscita), 2);
        QFile::remove(uscita);
    }
}

TEST(invio_cups, coda_predefinita_e_risoluzione) {
    SALTA_SENZA_CUPS_PRIVATO();
    EXPECT_EQ(stampante_predefinita_cups(), QStringLiteral("PDF"));
    // The cups-pdf PPD's DefaultResolution.
    EXPECT_EQ(risoluzione_cups(QStringLiteral("PDF")), 300);
    EXPECT_EQ(risoluzione_cups(QString()), 300);
    EXPECT_EQ(risoluzione_cups(QStringLiteral("NESSUNA_CODA")), 0);
}

TEST(invio_cups, code_che_non_prendono_lavori) {
    SALTA_SENZA_CUPS_PRIVATO();
    struct caso {
        const char* coda;
        const char* nel_messaggio; // a word of the scheduler's own answer
    };
    for (const caso c : {caso{"RIFIUTA", "RIFIUTA"}, caso{"NESSUNA_CODA", ""}}) {
        const QString coda = QString::fromLatin1(c.coda);
        const QString titolo = titolo_unico(QStringLiteral("ktp-rifiuto-"));
        QByteArray dati = documento_pdf(1);
        QBuffer documento(&dati);
        documento.open(QIODevice::ReadOnly);
        const esito_cups e = invia_a_cups(coda, titolo, documento, pdf, {});
        EXPECT_EQ(e.esito, esito_cups::stato::non_disponibile) << c.coda;
        EXPECT_FALSE(e.messaggio.isEmpty()) << c.coda;
        EXPECT_TRUE(e.messaggio.contains(QString::fromLatin1(c.nel_messaggio)))
            << e.messaggio.toStdString();
        EXPECT_EQ(e.lavoro, 0);
        EXPECT_TRUE(lavori_con_titolo(coda, titolo, true).empty()) << c.coda;
    }
}

TEST(invio_cups, la_coda_ferma_tiene_il_lavoro) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("FERMA");
    const QString titolo = titolo_unico(QStringLiteral("ktp-ferma-"));
    QByteArray dati = documento_pdf(1);
    QBuffer documento(&dati);
    documento.open(QIODevice::ReadOnly);
    const esito_cups e = invia_a_cups(coda, titolo, documento, pdf, {});
    ASSERT_EQ(e.esito, esito_cups::stato::accettato_coda_ferma) << e.messaggio.toStdString();
    EXPECT_EQ(e.coda, coda);
    ASSERT_GT(e.lavoro, 0);
    const QString id = coda + QStringLiteral("-") + QString::number(e.lavoro);

    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), coda});
    ASSERT_TRUE(lpstat.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(lpstat.readAllStandardOutput()).contains(id + u' '));

    QProcess cancella;
    cancella.start(QStringLiteral("cancel"), {id});
    ASSERT_TRUE(cancella.waitForFinished(30000));
    EXPECT_EQ(cancella.exitCode(), 0) << cancella.readAllStandardError().toStdString();
    EXPECT_TRUE(lavori_con_titolo(coda, titolo, false).empty());
}

TEST(invio_cups, le_scelte_della_finestra_arrivano_al_lavoro) {
    SALTA_SENZA_CUPS_PRIVATO();
    // On the stopped queue the job waits, with its attributes, until it is cancelled.
    struct caso {
        opzioni_cups scelte;
        std::map<std::string, std::string> attesi; // absent: ""
    };
    const caso casi[] = {
        {{}, {{"print-scaling", "none"}, {"media", ""}, {"copies", ""}, {"sides", ""}}},
        {{QStringLiteral("Custom.100x50mm"), 3, QStringLiteral("two-sided-long-edge"), false},
         {{"print-scaling", "none"},
          {"media", "Custom.100x50mm"},
          {"copies", "3"},
          {"sides", "two-sided-long-edge"},
          {"collate", "false"}}},
        {{QStringLiteral("A4"), 2, QStringLiteral("one-sided"), true},
         {{"media", "A4"}, {"copies", "2"}, {"sides", "one-sided"}, {"collate", "true"}}},
    };
    for (const caso& c : casi) {
        QByteArray dati = documento_pdf(1);
        QBuffer documento(&dati);
        documento.open(QIODevice::ReadOnly);
        const esito_cups e =
            invia_a_cups(QStringLiteral("FERMA"), titolo_unico(QStringLiteral("ktp-scelte-")),
                         documento, pdf, c.scelte);
        ASSERT_EQ(e.esito, esito_cups::stato::accettato_coda_ferma) << e.messaggio.toStdString();
        const std::map<std::string, std::string> avuti = attributi_lavoro(e.lavoro);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, "FERMA", e.lavoro, 0);
        ASSERT_FALSE(avuti.empty());
        for (const auto& [nome, valore] : c.attesi) {
            const auto trovato = avuti.find(nome);
            EXPECT_EQ(trovato == avuti.end() ? std::string() : trovato->second, valore) << nome;
        }
    }
}

TEST(invio_cups, scheduler_perso_a_meta_lavoro) {
    SALTA_SENZA_CUPS_PRIVATO();
    const cartella_temporanea cartella;
    const QString presa = cartella.file(QStringLiteral("proxy.sock"));
    QProcess proxy;
    // Past the job's creation and the document's headers, well before the document's end.
    proxy.start(QStringLiteral(KTP_PROXY_TAGLIA),
                {presa, QString::fromLocal8Bit(qgetenv("CUPS_SERVER")), QStringLiteral("8192")});
    ASSERT_TRUE(proxy.waitForReadyRead(30000)) << proxy.readAllStandardError().toStdString();
    ASSERT_EQ(proxy.readAllStandardOutput(), "pronto\n");

    const QString titolo = titolo_unico(QStringLiteral("ktp-perso-"));
    QByteArray dati = documento_pdf(3, true);
    ASSERT_GT(dati.size(), 8192 * 10);
    QBuffer documento(&dati);
    documento.open(QIODevice::ReadOnly);
    esito_cups e;
    {
        const server_cups attraverso_il_proxy(presa);
        e = invia_a_cups(QStringLiteral("PDF"), titolo, documento, pdf, {});
    }
    proxy.kill();
    proxy.waitForFinished();
    EXPECT_EQ(e.esito, esito_cups::stato::non_disponibile);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(e.lavoro, 0);
    // The job was created, then cancelled: nothing waits in the queue.
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("PDF"), titolo, false).empty());
    const std::vector<lavoro_cups> tutti = lavori_con_titolo(QStringLiteral("PDF"), titolo, true);
    EXPECT_EQ(tutti.size(), 1u);
    EXPECT_TRUE(tutti_annullati(tutti));
}

TEST(invio_cups, scheduler_irraggiungibile) {
    SALTA_SENZA_CUPS_PRIVATO();
    const cartella_temporanea cartella;
    const QString morto = cartella.file(QStringLiteral("nessuno.sock"));
    const server_cups nessuno(morto);
    QByteArray dati = documento_pdf(1);
    QBuffer documento(&dati);
    documento.open(QIODevice::ReadOnly);
    for (const QString& coda : {QStringLiteral("PDF"), QString()}) {
        const esito_cups e =
            invia_a_cups(coda, QStringLiteral("ktp-irraggiungibile"), documento, pdf, {});
        EXPECT_EQ(e.esito, esito_cups::stato::non_disponibile);
        EXPECT_TRUE(e.messaggio.contains(morto)) << e.messaggio.toStdString();
    }
    EXPECT_TRUE(stampante_predefinita_cups().isEmpty());
    EXPECT_EQ(risoluzione_cups(QStringLiteral("PDF")), 0);
}

TEST(invio_cups, lettura_del_documento_fallita) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString titolo = titolo_unico(QStringLiteral("ktp-lettura-"));
    const QByteArray dati = documento_pdf(3, true);
    documento_interrotto documento(dati, dati.size() / 2);
    const esito_cups e = invia_a_cups(QStringLiteral("PDF"), titolo, documento, pdf, {});
    EXPECT_EQ(e.esito, esito_cups::stato::non_disponibile);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("errore di lettura simulato")))
        << e.messaggio.toStdString();
    EXPECT_EQ(e.lavoro, 0);
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("PDF"), titolo, false).empty());
    const std::vector<lavoro_cups> tutti = lavori_con_titolo(QStringLiteral("PDF"), titolo, true);
    EXPECT_EQ(tutti.size(), 1u);
    EXPECT_TRUE(tutti_annullati(tutti));
}

namespace {

// A one-page job on the queue; its number, 0 when CUPS did not take it.
int manda_lavoro(const QString& coda) {
    QByteArray dati = documento_pdf(1);
    QBuffer documento(&dati);
    documento.open(QIODevice::ReadOnly);
    const esito_cups e =
        invia_a_cups(coda, titolo_unico(QStringLiteral("ktp-seguito-")), documento, pdf, {});
    EXPECT_NE(e.esito, esito_cups::stato::non_disponibile) << e.messaggio.toStdString();
    return e.lavoro;
}

struct fine_seguita {
    situazione_lavoro fine;
    int attese = 0; // times the follower said the job waits on a stopped queue
};

// Follows the job in an event loop, as the window does, until the follower says it ended;
// mentre runs once the follower is started.
fine_seguita segui(const QString& coda, int lavoro, int durata_ms,
                   const std::function<void()>& mentre = {}) {
    fine_seguita f;
    seguito_lavoro seguito(coda, lavoro, 200, durata_ms);
    QEventLoop ciclo;
    seguito.quando_in_attesa = [&f](const situazione_lavoro&) { ++f.attese; };
    seguito.quando_finito = [&](const situazione_lavoro& s) {
        f.fine = s;
        ciclo.quit();
    };
    seguito.avvia();
    if (mentre) mentre();
    if (seguito.attivo()) ciclo.exec();
    return f;
}

} // namespace

// A job CUPS took, followed to its end: printed, cancelled while its queue is stopped, aborted
// by a filter that fails, or still waiting when the follower stops looking.
TEST(invio_cups, lavoro_seguito_fino_alla_fine) {
    SALTA_SENZA_CUPS_PRIVATO();
    using fase = situazione_lavoro::fase;

    const int stampato = manda_lavoro(QStringLiteral("PDF"));
    ASSERT_GT(stampato, 0);
    const fine_seguita su_pdf = segui(QStringLiteral("PDF"), stampato, 60000);
    EXPECT_EQ(su_pdf.fine.stato, fase::stampato) << su_pdf.fine.errore.toStdString();
    EXPECT_EQ(su_pdf.attese, 0);

    // The filter's own error is the printer's message; the job goes no further.
    const int guasto = manda_lavoro(QStringLiteral("GUASTA"));
    ASSERT_GT(guasto, 0);
    const fine_seguita su_guasta = segui(QStringLiteral("GUASTA"), guasto, 60000);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, "GUASTA", guasto, 0);
    EXPECT_EQ(su_guasta.fine.stato, fase::interrotto);
    EXPECT_TRUE(su_guasta.fine.motivi.contains(QStringLiteral("job-completed-with-errors")))
        << su_guasta.fine.motivi.join(u',').toStdString();
    // The job keeps the filter's words or CUPS's "Filter failed", as its messages arrived; the
    // queue has the filter's.
    EXPECT_TRUE(su_guasta.fine.messaggi.contains(
        QStringLiteral("ktp-guasto: impossibile scrivere il documento")))
        << su_guasta.fine.messaggi.join(u',').toStdString();

    // Waiting on the stopped queue is said once; the job cancelled meanwhile ends the wait.
    const int annullato = manda_lavoro(QStringLiteral("FERMA"));
    ASSERT_GT(annullato, 0);
    const fine_seguita su_ferma = segui(QStringLiteral("FERMA"), annullato, 60000, [annullato] {
        QTimer::singleShot(1000, [annullato] {
            QProcess::execute(QStringLiteral("cancel"),
                              {QStringLiteral("FERMA-") + QString::number(annullato)});
        });
    });
    EXPECT_EQ(su_ferma.fine.stato, fase::annullato);
    EXPECT_EQ(su_ferma.attese, 1);
    EXPECT_TRUE(su_ferma.fine.coda_ferma);

    // Not ended when the follower stops looking: still in the queue.
    const int in_coda = manda_lavoro(QStringLiteral("FERMA"));
    ASSERT_GT(in_coda, 0);
    const fine_seguita scaduto = segui(QStringLiteral("FERMA"), in_coda, 1000);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, "FERMA", in_coda, 0);
    EXPECT_EQ(scaduto.fine.stato, fase::in_coda);
    EXPECT_TRUE(scaduto.fine.coda_ferma);
    EXPECT_EQ(scaduto.attese, 1);

    // A job the scheduler does not know.
    EXPECT_EQ(chiedi_situazione(QStringLiteral("PDF"), 999999).stato, fase::sconosciuta);
}
