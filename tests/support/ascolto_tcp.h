#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A listener of the tests on 127.0.0.1, as the device of a network printer (socket://): it
// keeps what each connection sent, whole once the other side closed it. It answers nothing.
class ascolto_tcp {
  public:
    // porta 0: any free port.
    explicit ascolto_tcp(int porta = 0);
    ~ascolto_tcp();
    ascolto_tcp(const ascolto_tcp&) = delete;
    ascolto_tcp& operator=(const ascolto_tcp&) = delete;

    // Empty when listening; otherwise why not.
    const QString& errore() const { return motivo; }
    int porta() const { return numero; }

    // Waits (up to secondi) for a closed connection whose bytes contain contiene, and returns
    // its bytes; empty when none came.
    QByteArray attendi(const QByteArray& contiene, int secondi);

  private:
    void ascolta();

    int presa = -1;
    int numero = 0;
    QString motivo;
    std::atomic<bool> basta{false};
    std::mutex guardia;
    std::vector<QByteArray> chiuse;
    std::thread filo;
};
