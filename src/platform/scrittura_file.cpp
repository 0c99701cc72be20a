#include "scrittura_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden name of a document being made, for the signal handler to remove; used only where
// the file system makes no unnamed files. A signal handler can only reach a fixed buffer.
char nome_da_togliere[PATH_MAX + 1];

extern "C" void togli_e_termina(int segnale) {
    if (nome_da_togliere[0] != 0) unlink(nome_da_togliere);
    std::signal(segnale, SIG_DFL);
    std::raise(segnale);
}

constexpr int segnali_di_fine[] = {SIGINT, SIGTERM, SIGHUP};

void proteggi_nome(const QByteArray& nome) {
    static const bool installati = [] {
        for (const int s : segnali_di_fine) {
            struct sigaction attuale {};
            if (sigaction(s, nullptr, &attuale) == 0 && attuale.sa_handler == SIG_DFL)
                std::signal(s, togli_e_termina);
        }
        return true;
    }();
    (void)installati;
    const std::size_t n = std::min<std::size_t>(std::size_t(nome.size()), PATH_MAX);
    std::memcpy(nome_da_togliere, nome.constData(), n);
    nome_da_togliere[n] = 0;
}

void lascia_nome() {
    nome_da_togliere[0] = 0;
}

// The signals that end the program are held while the finished document is put in place, so
// that it is either not there yet or all there.
class segnali_trattenuti {
  public:
    segnali_trattenuti() {
        sigset_t tenuti;
        sigemptyset(&tenuti);
        for (const int s : segnali_di_fine)
            sigaddset(&tenuti, s);
        sigaddset(&tenuti, SIGQUIT);
        sigprocmask(SIG_BLOCK, &tenuti, &prima);
    }
    ~segnali_trattenuti() { sigprocmask(SIG_SETMASK, &prima, nullptr); }
    segnali_trattenuti(const segnali_trattenuti&) = delete;
    segnali_trattenuti& operator=(const segnali_trattenuti&) = delete;

  private:
    sigset_t prima;
};

QByteArray cartella_di(const QByteArray& percorso) {
    const int barra = percorso.lastIndexOf('/');
    if (barra < 0) return QByteArrayLiteral(".");
    if (barra == 0) return QByteArrayLiteral("/");
    return percorso.left(barra);
}

// Where a dangling symbolic link leads, followed link after link; the name itself when it is
// not a link.
QByteArray fine_dei_collegamenti(QByteArray percorso) {
    for (int passi = 0; passi < 40; ++passi) {
        struct stat st {};
        if (lstat(percorso.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return percorso;
        char destinazione[PATH_MAX + 1];
        const ssize_t n = readlink(percorso.constData(), destinazione, PATH_MAX);
        if (n <= 0) return percorso;
        const QByteArray verso(destinazione, int(n));
        percorso = verso.startsWith('/') ? verso : cartella_di(percorso) + '/' + verso;
    }
    return percorso;
}

unsigned maschera_utente() {
    const mode_t m = umask(0);
    umask(m);
    return m;
}

QByteArray nome_nascosto(const QByteArray& cartella) {
    static constexpr char lettere[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray nome = cartella + "/.ktp";
    for (int i = 0; i < 6; ++i)
        nome += lettere[QRandomGenerator::global()->bounded(int(sizeof lettere - 1))];
    return nome;
}

// Gives the unnamed file a name in its folder.
int collega(int fd, const QByteArray& nome) {
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    if (linkat(AT_FDCWD, proc.constData(), AT_FDCWD, nome.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT) return errno;
    // Without /proc: the same through the descriptor, where the system allows it.
    if (linkat(fd, "", AT_FDCWD, nome.constData(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

} // namespace

QString motivo_di_sistema(int e) {
    switch (e) {
    case ENOSPC:
        return QStringLiteral("spazio esaurito sul dispositivo");
    case EDQUOT:
        return QStringLiteral("quota del disco superata");
    case EACCES:
        return QStringLiteral("permesso negato");
    case EPERM:
        return QStringLiteral("operazione non permessa");
    case EROFS:
        return QStringLiteral("file system in sola lettura");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    case ENOTDIR:
        return QStringLiteral("un elemento del percorso non è una cartella");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("nome del file troppo lungo");
    case EIO:
        return QStringLiteral("errore di ingresso/uscita");
    case EFBIG:
        return QStringLiteral("file troppo grande");
    case ELOOP:
        return QStringLiteral("troppi collegamenti simbolici");
    case EPIPE:
        return QStringLiteral("chi leggeva ha chiuso la comunicazione");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("dispositivo inesistente");
    case EBUSY:
        return QStringLiteral("dispositivo o risorsa occupata");
    case ETXTBSY:
        return QStringLiteral("file in uso");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOMEM:
        return QStringLiteral("memoria esaurita");
    default: {
        const char* sistema = std::strerror(e);
        return QStringLiteral("errore di sistema ") + QString::number(e) +
               (sistema && *sistema ? QStringLiteral(" (") + QString::fromLocal8Bit(sistema) + u')'
                                    : QString());
    }
    }
}

file_in_scrittura::file_in_scrittura(const QString& d, bool con_nome)
    : destinazione(d), sempre_con_nome(con_nome) {}

file_in_scrittura::~file_in_scrittura() {
    annulla();
}

void file_in_scrittura::fallisci(int e) {
    fallisci(motivo_di_sistema(e));
}

void file_in_scrittura::fallisci(const QString& perche) {
    if (motivo.isEmpty()) motivo = perche.isEmpty() ? QStringLiteral("errore sconosciuto") : perche;
}

void file_in_scrittura::chiudi_descrittore() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool file_in_scrittura::apri() {
    const QByteArray nome = QFile::encodeName(destinazione);
    if (nome.isEmpty()) {
        fallisci(ENOENT);
        return false;
    }
    struct stat st {};
    if (stat(nome.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            fallisci(EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            // A device, a FIFO, a pipe: written through, as any program writing to it would.
            attraverso = true;
            fd = ::open(nome.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) {
                fallisci(errno);
                return false;
            }
            return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        char reale[PATH_MAX + 1];
        if (!realpath(nome.constData(), reale)) {
            fallisci(errno);
            return false;
        }
        finale = reale;
        esistente = true;
        modo = st.st_mode & 07777;
        proprietario = st.st_uid;
        gruppo = st.st_gid;
    } else if (errno == ENOENT) {
        finale = fine_dei_collegamenti(nome);
    } else {
        fallisci(errno);
        return false;
    }
    cartella = cartella_di(finale);

    fd = sempre_con_nome ? -1
                         : ::open(cartella.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                  esistente ? 0600 : 0666);
    if (fd < 0 && (sempre_con_nome || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files here: a short hidden name, removed if the program is stopped.
        QByteArray modello = cartella + "/.ktpXXXXXX";
        fd = mkostemp(modello.data(), O_CLOEXEC);
        if (fd >= 0) {
            nome_provvisorio = modello;
            proteggi_nome(nome_provvisorio);
        }
    }
    if (fd < 0) {
        fallisci(errno);
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 file_in_scrittura::writeData(const char* dati, qint64 quanti) {
    if (fd < 0 || fallito()) return -1;
    qint64 fatti = 0;
    while (fatti < quanti) {
        const ssize_t n = ::write(fd, dati + fatti, std::size_t(quanti - fatti));
        if (n < 0) {
            if (errno == EINTR) continue;
            fallisci(errno);
            return -1;
        }
        fatti += n;
    }
    totale += fatti;
    return fatti;
}

bool file_in_scrittura::conferma() {
    if (fd < 0) {
        fallisci(QStringLiteral("il file non è stato aperto"));
        return false;
    }
    QIODevice::close();
    if (fallito()) {
        annulla();
        return false;
    }
    if (attraverso) {
        const int esito = ::close(fd);
        fd = -1;
        if (esito != 0 && errno != EINTR) {
            fallisci(errno);
            return false;
        }
        return true;
    }
    // On disk before it takes the old file's place: a crash then leaves the old or the new.
    if (fdatasync(fd) != 0 && errno != EINVAL) {
        fallisci(errno);
        annulla();
        return false;
    }
    const unsigned permessi = esistente ? modo : (0666 & ~maschera_utente());
    if (esistente || !nome_provvisorio.isEmpty()) fchmod(fd, permessi);
    if (esistente && geteuid() == 0) {
        // Only root can give a file away; for anyone else the new file is their own.
        if (fchown(fd, proprietario, gruppo) != 0) fchmod(fd, permessi);
    }

    const segnali_trattenuti trattenuti;
    int e = 0;
    if (!nome_provvisorio.isEmpty()) {
        if (::rename(nome_provvisorio.constData(), finale.constData()) != 0) e = errno;
    } else if (!esistente && (e = collega(fd, finale)) == 0) {
        // A new file: it appears under its name in one step.
    } else if (esistente || e == EEXIST) {
        // The old file is replaced in one step by a rename of a hidden name.
        QByteArray provvisorio;
        for (int tentativo = 0; tentativo < 20; ++tentativo) {
            provvisorio = nome_nascosto(cartella);
            e = collega(fd, provvisorio);
            if (e != EEXIST) break;
        }
        if (e == 0 && ::rename(provvisorio.constData(), finale.constData()) != 0) {
            e = errno;
            unlink(provvisorio.constData());
        }
    }
    if (e != 0) {
        fallisci(e);
        annulla();
        return false;
    }
    nome_provvisorio.clear();
    lascia_nome();
    chiudi_descrittore();
    return true;
}

void file_in_scrittura::annulla() {
    if (isOpen()) QIODevice::close();
    chiudi_descrittore();
    if (!nome_provvisorio.isEmpty()) {
        unlink(nome_provvisorio.constData());
        nome_provvisorio.clear();
        lascia_nome();
    }
}
