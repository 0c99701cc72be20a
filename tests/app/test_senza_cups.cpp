// A PDF or a PNG is written without a word to the print system: with CUPS_SERVER naming a
// socket that only listens, the program finishes and nobody connects to it; printing does.
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A Unix socket that listens and never answers.
class presa_muta {
  public:
    explicit presa_muta(const QString& percorso) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const QByteArray p = percorso.toLocal8Bit();
        std::strncpy(indirizzo.sun_path, p.constData(), sizeof indirizzo.sun_path - 1);
        pronta = fd >= 0 &&
                 bind(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0 &&
                 listen(fd, 16) == 0;
    }
    ~presa_muta() {
        if (fd >= 0) close(fd);
    }
    presa_muta(const presa_muta&) = delete;
    presa_muta& operator=(const presa_muta&) = delete;

    // Whether a client has connected, waiting at most ms milliseconds.
    bool chiamata(int ms) const {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }

    bool pronta = false;

  private:
    int fd = -1;
};

} // namespace

TEST(senza_cups, pdf_e_png_non_chiedono_nulla_al_sistema_di_stampa) {
    cartella_temporanea c;
    const presa_muta presa(c.file(QStringLiteral("cups.sock")));
    ASSERT_TRUE(presa.pronta);
    QProcessEnvironment a = ambiente_di_esecuzione();
    a.insert(QStringLiteral("CUPS_SERVER"), c.file(QStringLiteral("cups.sock")));

    const QString pdf = c.file(QStringLiteral("etichette.pdf"));
    const QString png = c.file(QStringLiteral("foglio.png"));
    const esecuzione e =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--copie"),
                QStringLiteral("45"), QStringLiteral("--pdf"), pdf},
               a);
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 3);
    const esecuzione f = esegui(
        {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--png"), png}, a);
    EXPECT_EQ(f.uscita, 0) << f.errori.toStdString();
    EXPECT_GT(QFileInfo(png).size(), 0);
    EXPECT_FALSE(presa.chiamata(0));

    // The same socket does hear a print job: the check above can fail.
    QProcess stampa;
    stampa.setProcessEnvironment(a);
    stampa.start(
        QStringLiteral(KTP_ESEGUIBILE),
        {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--stampa")});
    EXPECT_TRUE(presa.chiamata(60000));
    stampa.kill();
    stampa.waitForFinished();
}
