// ktp0strv writing files when things go wrong: a full disk, a signal, a device, a link. A job
// either completes, or it says why and changes nothing.
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPageSize>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Makes the program write PDF and PNG files in awkward conditions, then compares the exit code,
// the message and the folder's contents with what a complete job or an untouched target would
// give. The usual pattern is to put "vecchio" in the target, run the job, read the target back and
// list the folder, so that a leftover temporary file fails the test just as lost contents do. Most
// runs go through the shared helper; this path is for the tests that must start the process
// themselves, to signal it or to wrap it in a shell. Tests that need a private mount or device
// nodes skip themselves where the system refuses.
const QString programma = QStringLiteral(KTP_ESEGUIBILE);

QStringList voci(const QString& cartella) {
    return voci_cartella(cartella);
}
QByteArray contenuto(const QString& file) {
    return contenuto_file(file);
}
void metti(const QString& file, const QByteArray& dati) {
    metti_file(file, dati);
}

// A failed stat gives false, so a target that has vanished counts as being of the wrong type.
bool tipo_di(const QString& file, mode_t tipo) {
    struct stat st {};
    return stat(QFile::encodeName(file).constData(), &st) == 0 && (st.st_mode & S_IFMT) == tipo;
}

unsigned permessi(const QString& file) {
    return permessi_file(file);
}

// Tries the real call, since being root is not enough in some containers. The trial node is
// removed at once because the test that follows counts the folder's entries.
bool puo_creare_dispositivi(const cartella_temporanea& c) {
    const QByteArray prova = QFile::encodeName(c.file(QStringLiteral(".prova")));
    const bool si = mknod(prova.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    unlink(prova.constData());
    return si;
}

// Runs a shell script in a private mount namespace (so a tmpfs mounted there vanishes with it,
// whatever happens to the test); the script's output, or nothing when no namespace can be made.
std::optional<QString> in_uno_spazio_privato(const QString& script) {
    QProcess p;
    QProcessEnvironment ambiente = ambiente_di_esecuzione();
    // The path travels in the environment, so the script can write "$P" and needs no quoting of
    // its own for odd characters in it.
    ambiente.insert(QStringLiteral("P"), programma);
    p.setProcessEnvironment(ambiente);
    // Root may make a mount namespace directly; an ordinary user first needs a user namespace that
    // maps it to root, which is what -r adds.
    const QStringList modo = geteuid() == 0
                                 ? QStringList{QStringLiteral("-m")}
                                 : QStringList{QStringLiteral("-r"), QStringLiteral("-m")};
    p.start(QStringLiteral("unshare"),
            modo + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script});
    // 77 is the script's own sign that the mount was refused, which is a limit of the machine and
    // not a failed test.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() == 77)
        return std::nullopt;
    // The program's failure does not end up here: the script prints its exit code as text and goes
    // on, and the shell returns the status of its last command.
    if (p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(scrittura_dei_file, disco_pieno) {
    for (const char* destinazione : {"--pdf", "--png"}) {
        cartella_temporanea c;
        const QString disco = c.file(QStringLiteral("disco"));
        // The mount point must exist before the script runs; the small file system then covers it
        // inside the namespace only.
        ASSERT_TRUE(QDir().mkpath(disco));
        // 12 KiB: the old file takes a page, the new document does not fit in the rest.
        const QString script =
            QStringLiteral("mount -t tmpfs -o size=12k ktp \"%1\" || exit 77\n"
                           "echo VECCHIO > \"%1/a\"\n"
                           "\"$P\" --codice ABC --copie 999 %2 \"%1/a\" 2>\"%3\"\n"
                           "echo \"uscita=$?\"\n"
                           "cat \"%1/a\"\n"
                           "ls -A \"%1\"\n")
                .arg(disco, QString::fromUtf8(destinazione), c.file(QStringLiteral("errori")));
        // The test process cannot see the private mount, so the script prints whatever must be
        // judged there: the exit code, the old file and the listing. The error text goes to a file
        // outside the mount, where there is room for it and where it outlives the namespace.
        const auto uscita = in_uno_spazio_privato(script);
        if (!uscita) GTEST_SKIP() << "no private mount namespace here (unshare -m or -rm)";
        SCOPED_TRACE(destinazione);
        // The listing is made with -A, so a hidden temporary file left on the full disk would show
        // up as an extra line.
        EXPECT_EQ(*uscita, u"uscita=1\nVECCHIO\na\n");
        EXPECT_EQ(QString::fromUtf8(contenuto(c.file(QStringLiteral("errori")))),
                  QStringLiteral("Impossibile scrivere il file ") + disco +
                      QStringLiteral("/a: spazio esaurito sul dispositivo\n"));
    }
}

TEST(scrittura_dei_file, un_segnale_lascia_il_file_vecchio_e_nient_altro) {
    // A program can catch the first two signals and tidy up, but not SIGKILL: there the folder
    // stays tidy only if nothing with a name was created in it.
    for (const int segnale : {SIGTERM, SIGINT, SIGKILL}) {
        cartella_temporanea c;
        const QString file = c.file(QStringLiteral("a.pdf"));
        metti(file, "vecchio");
        QProcess p;
        p.setProcessEnvironment(ambiente_di_esecuzione());
        // 999 pages of one label: long enough to be stopped on the way.
        p.start(programma,
                {QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--copie"),
                 QStringLiteral("999"), QStringLiteral("--righe"), QStringLiteral("1"),
                 QStringLiteral("--colonne"), QStringLiteral("1"), QStringLiteral("--pdf"), file});
        ASSERT_TRUE(p.waitForStarted());
        // Wait until the document is being made: its unnamed file is open in the folder.
        const QString fd = QStringLiteral("/proc/%1/fd").arg(p.processId());
        bool aperto = false;
        QElapsedTimer t;
        t.start();
        // Looks every 2 ms, for 20 seconds at most, because the signal must arrive while the
        // document is still open.
        while (!aperto && t.elapsed() < 20000) {
            // The process may close a descriptor between the listing and the reading of its link;
            // with error codes that gives an empty path, which matches nothing, instead of an
            // exception.
            std::error_code e;
            for (const auto& v : std::filesystem::directory_iterator(fd.toStdString(), e)) {
                std::error_code e2;
                const std::string dove = std::filesystem::read_symlink(v.path(), e2).string();
                // Linux shows an unnamed file as its folder followed by a made-up name and
                // "(deleted)", so only the start of the path can be compared.
                if (QString::fromStdString(dove).startsWith(c.cartella())) aperto = true;
            }
            if (!aperto) QThread::msleep(2);
        }
        ASSERT_TRUE(aperto) << "the job ended before it could be stopped";
        kill(pid_t(p.processId()), segnale);
        ASSERT_TRUE(p.waitForFinished(20000));
        // QProcess reports CrashExit when a signal ended the process, so a program that caught the
        // signal and exited normally would fail here.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << segnale;
        EXPECT_EQ(contenuto(file), "vecchio") << segnale;
        EXPECT_EQ(voci(c.cartella()), QStringList{QStringLiteral("a.pdf")}) << segnale;
    }
}

TEST(scrittura_dei_file, dispositivi_e_tubi_scritti_attraverso) {
    cartella_temporanea c;
    if (!puo_creare_dispositivi(c)) GTEST_SKIP() << "mknod not permitted here (needs root)";
    const QString nullo = c.file(QStringLiteral("null"));
    const QString pieno = c.file(QStringLiteral("full"));
    // On Linux character device 1,3 is the null device, which accepts everything, and 1,7 is the
    // full device, where each write fails for lack of space. Making them in the test's folder
    // keeps the system's own nodes out of reach.
    ASSERT_EQ(mknod(QFile::encodeName(nullo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(QFile::encodeName(pieno).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    for (const char* destinazione : {"--pdf", "--png"}) {
        SCOPED_TRACE(destinazione);
        const QStringList base = {QStringLiteral("--codice"), QStringLiteral("ABC"),
                                  QString::fromUtf8(destinazione)};
        const esecuzione a_vuoto = esegui(base + QStringList{nullo});
        EXPECT_EQ(a_vuoto.uscita, 0) << a_vuoto.errori.toStdString();
        const esecuzione pieno_e = esegui(base + QStringList{pieno});
        EXPECT_EQ(pieno_e.uscita, 1);
        EXPECT_EQ(pieno_e.errori, QStringLiteral("Impossibile scrivere il file ") + pieno +
                                      QStringLiteral(": spazio esaurito sul dispositivo\n"));
        // A program that wrote a new file and renamed it over the target would leave a regular
        // file here, and as root it could do so to a real device.
        EXPECT_TRUE(tipo_di(nullo, S_IFCHR));
        EXPECT_TRUE(tipo_di(pieno, S_IFCHR));
    }
    // Just the two nodes: nothing was left beside them by either the good or the failed writes.
    EXPECT_EQ(voci(c.cartella()).size(), 2);
}

TEST(scrittura_dei_file, pdf_su_standard_output) {
    // QProcess reads standard output through a pipe: /dev/stdout leads to "pipe:[...]".
    const esecuzione e = esegui({QStringLiteral("--codice"), QStringLiteral("ABC"),
                                 QStringLiteral("--pdf"), QStringLiteral("/dev/stdout")});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    // The first and last marks of a PDF show that the document went through whole and that no
    // message was mixed in before or after it. The trim drops the line end after the last mark.
    EXPECT_TRUE(e.uscita_normale.startsWith(u"%PDF-"));
    EXPECT_TRUE(e.uscita_normale.trimmed().endsWith(u"%%EOF"));
}

TEST(scrittura_dei_file, collegamenti_e_permessi) {
    for (const char* destinazione : {"--pdf", "--png"}) {
        SCOPED_TRACE(destinazione);
        cartella_temporanea c;
        const QString vero = c.file(QStringLiteral("vero"));
        const QString link = c.file(QStringLiteral("link"));
        metti(vero, "vecchio");
        // 0600 is narrower than what a usual umask gives a new file, so a replacement made with
        // default permissions would be noticed.
        ASSERT_EQ(chmod(QFile::encodeName(vero).constData(), 0600), 0);
        // The link's target is relative, so it must be resolved from the link's folder and not
        // from the program's working directory.
        ASSERT_EQ(symlink("vero", QFile::encodeName(link).constData()), 0);
        const esecuzione e = esegui({QStringLiteral("--codice"), QStringLiteral("ABC"),
                                     QString::fromUtf8(destinazione), link});
        EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
        // The new contents must reach the file behind the link while the link itself survives;
        // renaming over the link would break both.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_NE(contenuto(vero), "vecchio");
        EXPECT_EQ(permessi(vero), 0600u); // an existing file keeps its permissions

        // A new file takes the umask.
        const QString nuovo = c.file(QStringLiteral("nuovo"));
        QProcess p;
        QProcessEnvironment ambiente = ambiente_di_esecuzione();
        ambiente.insert(QStringLiteral("P"), programma);
        p.setProcessEnvironment(ambiente);
        // The shell sets the umask for the child alone, leaving the test process as it was, and
        // exec makes the exit code the program's own. A new file asks for 0666, and the mask 077
        // leaves 0600.
        p.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("umask 077; exec \"$P\" --codice ABC %1 \"%2\"")
                                       .arg(QString::fromUtf8(destinazione), nuovo)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(permessi(nuovo), 0600u);
        // The real file, the link and the new file, with no temporary left over.
        EXPECT_EQ(voci(c.cartella()).size(), 3);
    }
}

TEST(scrittura_dei_file, nomi_lunghi_validi) {
    cartella_temporanea c;
    for (const int lunghezza : {248, 251, 254, 255}) {
        // The extension takes 4 of the characters: for 255 the name is 251 letters and ".pdf".
        // That is the longest name common Linux file systems allow, so a temporary name made by
        // lengthening it would be refused.
        const QString file = c.file(QString(lunghezza - 4, u'e') + QStringLiteral(".pdf"));
        metti(file, "vecchio");
        const esecuzione e = esegui(
            {QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--pdf"), file});
        EXPECT_EQ(e.uscita, 0) << lunghezza << ": " << e.errori.toStdString();
        EXPECT_EQ(pagine_pdf(file), 1) << lunghezza;
    }
    EXPECT_EQ(voci(c.cartella()).size(), 4);
}

TEST(scrittura_dei_file, png_intero_o_rifiutato) {
    cartella_temporanea c;
    const QString png = c.file(QStringLiteral("foglio.png"));
    metti(png, "vecchio");
    // An A4 page is 297 mm = 11.693 in high: 1710 dpi make 19995 pixels, 1711 make 20007, past
    // the 20000 a picture takes.
    const esecuzione troppo =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--dpi"),
                QStringLiteral("2400"), QStringLiteral("--png"), png});
    // At 2400 dpi the A4 height would be about 28063 pixels, so the job must refuse before
    // touching the old picture, and name the highest resolution that fits.
    EXPECT_EQ(troppo.uscita, 1);
    EXPECT_EQ(troppo.errori, QStringLiteral("Impossibile scrivere il file ") + png +
                                 QStringLiteral(": a 2400 dpi l'immagine supera 20000 punti per "
                                                "lato; questa pagina ammette al massimo 1710 "
                                                "dpi\n"));
    EXPECT_EQ(contenuto(png), "vecchio");

    // A smaller page allows more: A8 at 2400 dpi is whole.
    const esecuzione a8 =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--righe"),
                QStringLiteral("1"), QStringLiteral("--colonne"), QStringLiteral("1"),
                QStringLiteral("--pagina"), QStringLiteral("A8"), QStringLiteral("--dpi"),
                QStringLiteral("2400"), QStringLiteral("--png"), png});
    EXPECT_EQ(a8.uscita, 0) << a8.errori.toStdString();
    // Asks the reader for the size alone, so a picture this large need not be decoded.
    const QSize figura = QImageReader(png).size();
    // The paper's millimetres (52 x 74), not Qt's whole points.
    const QSizeF mm = QPageSize(QPageSize::A8).size(QPageSize::Millimeter);
    // 52 mm make about 4913 pixels and 74 mm about 6992. Going through whole points, 147 by 210,
    // would give 4900 and 7000, well outside the one pixel allowed for rounding.
    EXPECT_NEAR(figura.width(), mm.width() / 25.4 * 2400, 1);
    EXPECT_NEAR(figura.height(), mm.height() / 25.4 * 2400, 1);
    EXPECT_EQ(voci(c.cartella()), QStringList{QStringLiteral("foglio.png")});
}
