// The file writer: a job either completes, or it says why and changes nothing.
#include "platform/scrittura_file.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray contenuto(const QString& file) {
    return contenuto_file(file);
}
void metti(const QString& file, const QByteArray& dati) {
    metti_file(file, dati);
}
QStringList voci(const cartella_temporanea& c) {
    return voci_cartella(c.cartella());
}
unsigned permessi(const QString& file) {
    return permessi_file(file);
}

// Runs the whole sequence of open, write and confirm, stopping at the first step that fails. A
// short write counts as a failure, so conferma is not reached with part of the data.
bool scrivi_tutto(const QString& file, const QByteArray& dati, bool con_nome,
                  QString* errore = nullptr) {
    file_in_scrittura f(file, con_nome);
    bool ok = f.apri() && f.write(dati) == dati.size() && f.conferma();
    // Copied while the writer still exists, on success as well as on failure.
    if (errore) *errore = f.errore();
    return ok;
}

// The umask belongs to the whole process, so it is put back at the end of the scope, even when an
// ASSERT returns early. A copy would restore it a second time.
class con_umask {
  public:
    // umask() returns the old mask as it sets the new one, which is how the value to restore is
    // obtained.
    explicit con_umask(mode_t m) : prima(umask(m)) {}
    ~con_umask() { umask(prima); }
    con_umask(const con_umask&) = delete;
    con_umask& operator=(const con_umask&) = delete;

  private:
    mode_t prima;
};

// Tries a real mknod instead of checking for root, since a container can refuse it to root too. On
// Linux, character device 1,3 is the null device.
bool puo_creare_dispositivi() {
    cartella_temporanea c;
    const QByteArray prova = QFile::encodeName(c.file(QStringLiteral("n")));
    return mknod(prova.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

} // namespace

// Both ways of keeping the document until it is complete: an unnamed file, and a hidden name
// where the file system makes no unnamed files.
class scrittura : public ::testing::TestWithParam<bool> {};
// The parameter is passed on as con_nome and names the test: false is the unnamed file, true the
// hidden name.
INSTANTIATE_TEST_SUITE_P(modi, scrittura, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "con_nome" : "senza_nome"; });

TEST_P(scrittura, nuovo_file_e_sostituzione) {
    cartella_temporanea c;
    const QString file = c.file(QStringLiteral("a.pdf"));
    {
        const con_umask m(077);
        // 0666 without the bits of 077 gives 0600.
        ASSERT_TRUE(scrivi_tutto(file, "uno", GetParam()));
        EXPECT_EQ(permessi(file), 0600u); // a new file takes the umask
    }
    EXPECT_EQ(contenuto(file), "uno");
    {
        const con_umask m(022);
        // Under 022 a new file would get 0644, so finding 0600 shows that the mode was carried
        // over from the old file.
        ASSERT_TRUE(scrivi_tutto(file, "due", GetParam()));
        EXPECT_EQ(permessi(file), 0600u); // an existing file keeps its permissions
    }
    EXPECT_EQ(contenuto(file), "due");
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(scrivi_tutto(file, "tre", GetParam()));
    EXPECT_EQ(permessi(file), 0640u);
    // Three writes leave one entry: no provisional file stays behind.
    EXPECT_EQ(voci(c), QStringList{QStringLiteral("a.pdf")});
}

// Covers both ways of giving up, an explicit annulla and plain destruction, first over an existing
// file and then for a new name.
TEST_P(scrittura, annullato_o_distrutto_non_cambia_nulla) {
    cartella_temporanea c;
    const QString file = c.file(QStringLiteral("a.pdf"));
    metti(file, "vecchio");
    {
        file_in_scrittura f(file, GetParam());
        ASSERT_TRUE(f.apri());
        f.write("nuovo, a metà");
        f.annulla();
    }
    {
        file_in_scrittura f(file, GetParam());
        ASSERT_TRUE(f.apri());
        f.write("nuovo, a metà");
    } // never confirmed
    EXPECT_EQ(contenuto(file), "vecchio");
    EXPECT_EQ(voci(c), QStringList{QStringLiteral("a.pdf")});

    const QString nuovo = c.file(QStringLiteral("b.pdf"));
    {
        file_in_scrittura f(nuovo, GetParam());
        ASSERT_TRUE(f.apri());
        f.write("mai");
    }
    // Not even an empty file may appear under the final name before conferma.
    EXPECT_FALSE(QFile::exists(nuovo));
}

TEST_P(scrittura, collegamenti_seguiti) {
    cartella_temporanea c;
    const QString vero = c.file(QStringLiteral("vero.pdf"));
    const QString link = c.file(QStringLiteral("link.pdf"));
    metti(vero, "vecchio");
    // The target is relative, so it resolves from the link's own folder and not from the working
    // directory.
    ASSERT_EQ(symlink("vero.pdf", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(scrivi_tutto(link, "nuovo", GetParam()));
    EXPECT_TRUE(QFileInfo(link).isSymLink()); // the link stays a link
    EXPECT_EQ(contenuto(vero), "nuovo");

    // A link to a file that does not exist yet makes that file.
    const QString sospeso = c.file(QStringLiteral("sospeso.pdf"));
    ASSERT_EQ(symlink("nuovo.pdf", QFile::encodeName(sospeso).constData()), 0);
    ASSERT_TRUE(scrivi_tutto(sospeso, "creato", GetParam()));
    EXPECT_TRUE(QFileInfo(sospeso).isSymLink());
    EXPECT_EQ(contenuto(c.file(QStringLiteral("nuovo.pdf"))), "creato");
    // The two links, vero.pdf and nuovo.pdf; a provisional file left behind would make five.
    EXPECT_EQ(voci(c).size(), 4);
}

TEST_P(scrittura, fifo_scritta_attraverso) {
    cartella_temporanea c;
    const QString fifo = c.file(QStringLiteral("tubo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray letto;
    // Opening a FIFO normally waits for the other end, so the reader needs its own thread. readAll
    // ends when the writer closes its descriptor, and letto may be read after the join.
    std::thread lettore([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) letto = f.readAll();
    });
    // A Linux pipe holds 65536 bytes by default, so the writer has to wait while the reader drains
    // it.
    const QByteArray dati(100000, 'x'); // more than a pipe holds
    const bool ok = scrivi_tutto(fifo, dati, GetParam());
    lettore.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(letto, dati);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // written through, not renamed over
}

TEST_P(scrittura, dispositivi_scritti_attraverso) {
    if (!puo_creare_dispositivi()) GTEST_SKIP() << "mknod not permitted here (needs root)";
    cartella_temporanea c;
    const QString nullo = c.file(QStringLiteral("null"));
    const QString pieno = c.file(QStringLiteral("full"));
    ASSERT_EQ(mknod(QFile::encodeName(nullo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // Device 1,7 is Linux's full device, where writes fail for lack of space.
    ASSERT_EQ(mknod(QFile::encodeName(pieno).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    EXPECT_TRUE(scrivi_tutto(nullo, "dati", GetParam()));
    QString errore;
    EXPECT_FALSE(scrivi_tutto(pieno, "dati", GetParam(), &errore));
    EXPECT_EQ(errore, u"spazio esaurito sul dispositivo");
    for (const QString& d : {nullo, pieno}) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(d).constData(), &st), 0);
        // Renaming a finished document over the device would leave a regular file here.
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << d.toStdString();
    }
    EXPECT_EQ(voci(c).size(), 2);
}

// A folder as target, a missing parent folder, and a name of 256 characters, one over the usual
// Linux limit of 255. The reason is checked whichever step reports it.
TEST_P(scrittura, errori_con_il_motivo) {
    cartella_temporanea c;
    const struct {
        QString file;
        const char16_t* motivo;
    } casi[] = {
        {c.cartella(), u"è una cartella"},
        {c.file(QStringLiteral("manca/a.pdf")), u"file o cartella inesistente"},
        {c.file(QString(256, u'n')), u"nome del file troppo lungo"},
    };
    for (const auto& caso : casi) {
        QString errore;
        EXPECT_FALSE(scrivi_tutto(caso.file, "x", GetParam(), &errore)) << caso.file.toStdString();
        EXPECT_EQ(errore, QString::fromUtf16(caso.motivo)) << caso.file.toStdString();
    }
    EXPECT_TRUE(voci(c).isEmpty());
}

TEST_P(scrittura, il_nome_provvisorio_non_allunga_il_nome) {
    cartella_temporanea c;
    for (const int lunghezza : {248, 254, 255}) {
        // The length includes the four characters of ".pdf": 255 is 251 letters plus the
        // extension. A provisional name made by lengthening such a name would pass the limit.
        const QString file = c.file(QString(lunghezza - 4, u'n') + QStringLiteral(".pdf"));
        metti(file, "vecchio");
        QString errore;
        EXPECT_TRUE(scrivi_tutto(file, "nuovo", GetParam(), &errore))
            << lunghezza << ": " << errore.toStdString();
        EXPECT_EQ(contenuto(file), "nuovo");
    }
    EXPECT_EQ(voci(c).size(), 3);
}

// A failed write must be remembered: conferma has to refuse and keep the reason, even though the
// first write went well.
TEST(scrittura, una_scrittura_fallita_non_diventa_un_successo) {
    if (!puo_creare_dispositivi()) GTEST_SKIP() << "mknod not permitted here (needs root)";
    // A regular target whose document cannot be written: the old file stays.
    cartella_temporanea c;
    const QString file = c.file(QStringLiteral("a.pdf"));
    metti(file, "vecchio");
    file_in_scrittura f(file);
    ASSERT_TRUE(f.apri());
    f.write("inizio");
    // Make every further write fail as a full disk would, on the very descriptor.
    const int pieno = open("/dev/full", O_WRONLY);
    ASSERT_GE(pieno, 0);
    // The writer's descriptor is private, so it is found through /proc, where an open file with no
    // name is shown as "(deleted)". dup2 then puts the full device behind the same number,
    // unnoticed by the writer. Starting at 3 spares the standard streams.
    for (int fd = 3; fd < 1024; ++fd) {
        char dove[64];
        char dest[4096];
        std::snprintf(dove, sizeof dove, "/proc/self/fd/%d", fd);
        // readlink adds no terminator, so the length it returns bounds the text; a closed
        // descriptor gives -1 and is passed over.
        const ssize_t n = readlink(dove, dest, sizeof dest - 1);
        if (n > 0 && QByteArray(dest, int(n)).contains("(deleted)") && fd != pieno) dup2(pieno, fd);
    }
    // The duplicates stay open and keep leading to the full device.
    close(pieno);
    EXPECT_EQ(f.write("resto"), -1);
    EXPECT_FALSE(f.conferma());
    EXPECT_EQ(f.errore(), u"spazio esaurito sul dispositivo");
    EXPECT_EQ(contenuto(file), "vecchio");
    EXPECT_EQ(voci(c), QStringList{QStringLiteral("a.pdf")});
}

// Uses the hidden name, the mode that has a directory entry to clean up; an unnamed file
// disappears with its last descriptor.
TEST(scrittura, un_segnale_non_lascia_il_nome_provvisorio) {
    for (const int segnale : {SIGTERM, SIGINT, SIGHUP}) {
        cartella_temporanea c;
        const QString file = c.file(QStringLiteral("a.pdf"));
        metti(file, "vecchio");
        // The signal is meant to end a process, so a child takes it and the parent inspects the
        // folder afterwards. Neither way the child ends runs its C++ destructors, so its copy of
        // the folder object removes nothing.
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            file_in_scrittura f(file, true);
            if (f.apri()) f.write("a metà");
            raise(segnale);
            _exit(3); // not reached: the signal ends the process
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        // The child must die of the signal itself: cleaning up and then exiting normally would
        // hide the cause from whoever waits for it. Reaching _exit(3) fails here too.
        EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == segnale) << segnale;
        EXPECT_EQ(contenuto(file), "vecchio");
        EXPECT_EQ(voci(c), QStringList{QStringLiteral("a.pdf")}) << segnale;
    }
}
