#include "raster_pdftoppm.h"

#include <QList>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The document into the child's input; a child that stops reading (it ended) is no signal to
// this process.
void scrivi_tutto(int fd, const QByteArray& dati) {
    sigset_t tubo_rotto;
    sigemptyset(&tubo_rotto);
    sigaddset(&tubo_rotto, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &tubo_rotto, nullptr);
    const char* p = dati.constData();
    std::size_t resto = std::size_t(dati.size());
    bool rotto = false;
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            rotto = errno == EPIPE;
            break;
        }
        p += n;
        resto -= std::size_t(n);
    }
    ::close(fd);
    if (rotto) {
        const timespec subito{};
        sigtimedwait(&tubo_rotto, nullptr, &subito);
    }
}

// The child's arguments: fixed, but for the resolution and the pages. Grey, no anti-aliasing of
// text or drawings.
QList<QByteArray> argomenti(double dpi, int prima, int ultima) {
    return {"pdftoppm",
            "-q",
            "-gray",
            "-aa",
            "no",
            "-aaVector",
            "no",
            "-r",
            QByteArray::number(dpi, 'g', 10),
            "-f",
            QByteArray::number(prima + 1),
            "-l",
            QByteArray::number(ultima + 1),
            "-"};
}

} // namespace

raster_pdftoppm::raster_pdftoppm(const QByteArray& documento, double punti_per_pollice,
                                 std::vector<int> da_disegnare)
    : pdf(documento), dpi(punti_per_pollice), pagine(std::move(da_disegnare)) {}

raster_pdftoppm::~raster_pdftoppm() {
    fine_figlio();
}

bool raster_pdftoppm::avvia(int prima, int ultima) {
    int ingresso[2], uscite[2];
    if (pipe2(ingresso, O_CLOEXEC) != 0) return false;
    if (pipe2(uscite, O_CLOEXEC) != 0) {
        ::close(ingresso[0]);
        ::close(ingresso[1]);
        return false;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, ingresso[0], 0);
    posix_spawn_file_actions_adddup2(&azioni, uscite[1], 1);
    posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
    const QList<QByteArray> a = argomenti(dpi, prima, ultima);
    std::vector<char*> argv;
    for (const QByteArray& x : a)
        argv.push_back(const_cast<char*>(x.constData()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int errore = posix_spawnp(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(ingresso[0]);
    ::close(uscite[1]);
    if (errore != 0) {
        ::close(ingresso[1]);
        ::close(uscite[0]);
        mancante = true;
        return false;
    }
    figlio = pid;
    uscita = uscite[0];
    inizio = fine = 0;
    ultima_del_figlio = ultima;
    scrittore = std::thread(scrivi_tutto, ingresso[1], pdf);
    return true;
}

// The running child's end: its output closed (pages left unread make its next write fail, and
// it ends), its status taken. False when it did not end well.
bool raster_pdftoppm::fine_figlio() {
    if (figlio <= 0) return true;
    ::close(uscita);
    uscita = -1;
    int stato = 0;
    while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
    }
    figlio = -1;
    if (scrittore.joinable()) scrittore.join();
    // An exit status is pdftoppm's answer (a page range past the document's end, a file it
    // cannot open: no pages); a signal is a drawing that broke off.
    interrotto = interrotto || WIFSIGNALED(stato);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

bool raster_pdftoppm::interrotta() {
    fine_figlio();
    return interrotto;
}

int raster_pdftoppm::leggi_byte() {
    if (inizio == fine) {
        ssize_t n;
        do
            n = ::read(uscita, memoria.data(), memoria.size());
        while (n < 0 && errno == EINTR);
        if (n <= 0) return -1;
        inizio = 0;
        fine = std::size_t(n);
    }
    return uchar(memoria[inizio++]);
}

bool raster_pdftoppm::leggi(uchar* dove, std::size_t quanti) {
    const std::size_t gia = std::min(quanti, fine - inizio);
    std::memcpy(dove, memoria.data() + inizio, gia);
    inizio += gia;
    dove += gia;
    quanti -= gia;
    while (quanti > 0) {
        const ssize_t n = ::read(uscita, dove, quanti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dove += n;
        quanti -= std::size_t(n);
    }
    return true;
}

// A number of the page's header (PGM: "P5", width, height, largest value; comments from # to
// the line's end), and the one blank after it.
bool raster_pdftoppm::numero_intestazione(int& n) {
    int c = leggi_byte();
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#') {
        if (c == '#')
            while (c != '\n' && c >= 0)
                c = leggi_byte();
        c = leggi_byte();
    }
    if (c < '0' || c > '9') return false;
    n = 0;
    for (; c >= '0' && c <= '9'; c = leggi_byte()) {
        if (n > 1000000) return false;
        n = n * 10 + (c - '0');
    }
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QImage raster_pdftoppm::prossima() {
    if (prossima_pagina == pagine.size() || mancante) return {};
    const int pagina = pagine[prossima_pagina];
    if (figlio <= 0 || pagina > ultima_del_figlio) {
        // The next run of consecutive pages.
        if (!fine_figlio()) return {};
        std::size_t fino = prossima_pagina;
        while (fino + 1 < pagine.size() && pagine[fino + 1] == pagine[fino] + 1)
            ++fino;
        if (!avvia(pagina, pagine[fino])) return {};
    }
    int larghezza = 0, altezza = 0, massimo = 0;
    if (leggi_byte() != 'P' || leggi_byte() != '5' || !numero_intestazione(larghezza) ||
        !numero_intestazione(altezza) || !numero_intestazione(massimo) || massimo != 255 ||
        larghezza == 0 || altezza == 0)
        return {};
    QImage disegno(larghezza, altezza, QImage::Format_Grayscale8);
    if (disegno.isNull()) return {};
    for (int y = 0; y < altezza; ++y)
        if (!leggi(disegno.scanLine(y), std::size_t(larghezza))) return {};
    ++prossima_pagina;
    return disegno;
}
