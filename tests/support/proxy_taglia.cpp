// A scheduler that goes away mid-job, on demand: listens on a Unix socket, forwards every
// connection to another socket (the scheduler's) and cuts it, both ways, once the client has
// sent the given number of bytes on it. Writes "pronto" on standard output when it listens;
// runs until it is killed.
//
//   proxy_taglia ASCOLTO DESTINAZIONE BYTE
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sole owner of a file descriptor, closed on destruction; -1 means none. It can be moved but not
// copied, so no descriptor is closed twice.
class descrittore {
  public:
    explicit descrittore(int f = -1) : fd(f) {}
    descrittore(descrittore&& d) noexcept : fd(d.fd) { d.fd = -1; }
    descrittore& operator=(descrittore&& d) noexcept {
        // The old descriptor passes to the moved-from object and closes with it. Removing pairs
        // from the vector relies on this: the cut pairs' sockets close when the tail is erased.
        std::swap(fd, d.fd);
        return *this;
    }
    descrittore(const descrittore&) = delete;
    descrittore& operator=(const descrittore&) = delete;
    ~descrittore() {
        if (fd >= 0) close(fd);
    }
    int get() const { return fd; }

  private:
    int fd;
};

bool indirizzo(const std::string& percorso, sockaddr_un& a) {
    a = {};
    a.sun_family = AF_UNIX;
    // The path needs room for its final zero byte, so one that exactly fills sun_path is refused.
    if (percorso.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, percorso.c_str(), percorso.size() + 1);
    return true;
}

descrittore connetti(const std::string& percorso) {
    sockaddr_un a;
    if (!indirizzo(percorso, a)) return descrittore();
    descrittore s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s.get() < 0 || connect(s.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return descrittore();
    return s;
}

bool scrivi_tutto(int fd, const char* dati, size_t quanti) {
    while (quanti > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would end
        // the process. A partial send goes round again with the rest.
        const ssize_t n = send(fd, dati, quanti, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dati += n;
        quanti -= size_t(n);
    }
    return true;
}

// One forwarded connection. Only the client's bytes count towards the limit, and destroying the
// pair closes both sockets.
struct coppia {
    descrittore cliente;
    descrittore server;
    long long dal_cliente = 0;
    bool chiusa = false;
};

// Moves what is ready from one side to the other; false when the pair is done.
bool inoltra(coppia& c, bool dal_cliente, long long limite) {
    char blocco[16384];
    size_t massimo = sizeof blocco;
    // Never reads past the limit, so exactly that many bytes get through: with 20000, a first read
    // of 16384 leaves at most 3616. The remainder is at least 1, because a pair that reaches the
    // limit is dropped.
    if (dal_cliente) massimo = size_t(std::min<long long>(massimo, limite - c.dal_cliente));
    const int da = dal_cliente ? c.cliente.get() : c.server.get();
    const int a = dal_cliente ? c.server.get() : c.cliente.get();
    const ssize_t n = recv(da, blocco, massimo, 0);
    // End of stream or an error ends the pair; an interrupted call leaves it open for the next
    // round.
    if (n <= 0) return n < 0 && errno == EINTR;
    if (!scrivi_tutto(a, blocco, size_t(n))) return false;
    if (dal_cliente) {
        c.dal_cliente += n;
        if (c.dal_cliente >= limite) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s ASCOLTO DESTINAZIONE BYTE\n", argv[0]);
        return 2;
    }
    const std::string ascolto = argv[1];
    const std::string destinazione = argv[2];
    const long long limite = std::atoll(argv[3]);
    // Text that is no number reads as 0 and is refused here as well.
    if (limite <= 0) {
        std::fprintf(stderr, "BYTE deve essere positivo\n");
        return 2;
    }
    sockaddr_un a;
    if (!indirizzo(ascolto, a)) return 1;
    // A socket file left at this path would make bind fail.
    unlink(ascolto.c_str());
    const descrittore ascoltatore(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (ascoltatore.get() < 0 ||
        bind(ascoltatore.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(ascoltatore.get(), 16) != 0) {
        std::perror("proxy_taglia");
        return 1;
    }
    std::printf("pronto\n");
    // Standard output to a pipe is buffered, so without the flush a waiting parent process would
    // not see the line.
    std::fflush(stdout);

    std::vector<coppia> coppie;
    for (;;) {
        // Entry 0 is the listener; pair i has its client at 1 + 2i and its server at 2 + 2i. The
        // pairs must therefore keep their places until all results are read.
        std::vector<pollfd> attesa{{ascoltatore.get(), POLLIN, 0}};
        for (const coppia& c : coppie) {
            attesa.push_back({c.cliente.get(), POLLIN, 0});
            attesa.push_back({c.server.get(), POLLIN, 0});
        }
        if (poll(attesa.data(), attesa.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("proxy_taglia");
            return 1;
        }
        for (size_t i = 0; i < coppie.size(); ++i) {
            // Any event counts, hang-ups and errors included: the recv that follows then reports
            // how the connection ended.
            const short dal_cliente = attesa[1 + 2 * i].revents;
            const short dal_server = attesa[2 + 2 * i].revents;
            if ((dal_cliente && !inoltra(coppie[i], true, limite)) ||
                (dal_server && !inoltra(coppie[i], false, limite)))
                coppie[i].chiusa = true;
        }
        coppie.erase(
            std::remove_if(coppie.begin(), coppie.end(), [](const coppia& c) { return c.chiusa; }),
            coppie.end());
        if (attesa[0].revents & POLLIN) {
            descrittore cliente(accept4(ascoltatore.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (cliente.get() < 0) continue;
            descrittore server = connetti(destinazione);
            // When the destination can't be reached, the client's socket closes as it goes out of
            // scope.
            if (server.get() < 0) continue;
            coppie.push_back({std::move(cliente), std::move(server)});
        }
    }
}
