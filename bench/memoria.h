#pragma once

// The process's peak resident memory since the last reset, in KiB (-1 when it cannot be read);
// and the reset itself.
#include <QByteArray>
#include <QFile>

inline long picco_kib() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:")) return riga.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

inline void azzera_picco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
