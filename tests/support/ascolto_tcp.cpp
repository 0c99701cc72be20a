/*
 * Collects what clients send to a loopback TCP port, so that a test can wait for it. The
 * constructor opens the socket and starts a thread running ascolta, which gathers the bytes of
 * each open connection and moves them to chiuse once that connection ends. attendi polls chiuse
 * from the test's thread, and guardia protects that list on both sides. The destructor stops the
 * thread before it closes the socket.
 */
#include "ascolto_tcp.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ascolto_tcp::ascolto_tcp(int porta) {
    presa = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int si = 1;
    setsockopt(presa, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(quint16(porta));
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lunghezza = sizeof indirizzo;
    if (presa < 0 ||
        bind(presa, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0 ||
        listen(presa, 8) != 0 ||
        getsockname(presa, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) != 0) {
        // On failure the thread is never started and numero stays 0; the destructor copes with
        // both this state and a socket that was never opened.
        motivo = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                     .arg(porta)
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // With porta 0 the system picks the port, so the real number is read back from the bound
    // socket.
    numero = ntohs(indirizzo.sin_port);
    filo = std::thread([this] { ascolta(); });
}

ascolto_tcp::~ascolto_tcp() {
    basta = true;
    // The thread still polls presa until it ends, so the join must come before the close.
    if (filo.joinable()) filo.join();
    if (presa >= 0) close(presa);
}

void ascolto_tcp::ascolta() {
    std::map<int, QByteArray> aperte;
    while (!basta) {
        // The list is rebuilt each round with the listener at index 0; a connection accepted in
        // this round is first read in the next one.
        std::vector<pollfd> attese{{presa, POLLIN, 0}};
        for (const auto& [fd, dati] : aperte)
            attese.push_back({fd, POLLIN, 0});
        // The 100 ms limit lets the loop notice basta even when no traffic arrives.
        if (poll(attese.data(), attese.size(), 100) <= 0) continue;
        if (attese[0].revents & POLLIN) {
            const int nuova = accept4(presa, nullptr, nullptr, SOCK_CLOEXEC);
            if (nuova >= 0) aperte[nuova];
        }
        for (std::size_t i = 1; i < attese.size(); ++i) {
            if (!attese[i].revents) continue;
            char blocco[65536];
            const ssize_t letti = read(attese[i].fd, blocco, sizeof blocco);
            if (letti > 0) {
                aperte[attese[i].fd].append(blocco, letti);
                continue;
            }
            // End of stream and a read error both land here, so the bytes received before an error
            // are kept too. The lock covers chiuse only, as aperte belongs to this thread.
            const std::lock_guard<std::mutex> chiave(guardia);
            chiuse.push_back(aperte[attese[i].fd]);
            close(attese[i].fd);
            aperte.erase(attese[i].fd);
        }
    }
    for (const auto& [fd, dati] : aperte)
        close(fd);
}

QByteArray ascolto_tcp::attendi(const QByteArray& contiene, int secondi) {
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < secondi * 1000) {
        {
            const std::lock_guard<std::mutex> chiave(guardia);
            // A match stays in the list, so a later call with the same bytes returns the same
            // connection again.
            for (const QByteArray& dati : chiuse)
                if (dati.contains(contiene)) return dati;
        }
        QThread::msleep(100);
    }
    return {};
}
