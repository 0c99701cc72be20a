#include "testo_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

byte_letti leggi_byte(const QString& file, qint64 massimo_byte) {
    const QString inizio =
        QStringLiteral("Impossibile leggere il file ") + file + QStringLiteral(": ");
    const QFileInfo info(file);
    if (!info.exists()) return {{}, inizio + QStringLiteral("il file non esiste")};
    if (info.isDir()) return {{}, inizio + QStringLiteral("è una cartella")};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {{},
                inizio + (info.isReadable() ? f.errorString() : QStringLiteral("permesso negato"))};
    // A device or a pipe has no size to ask: it is read up to one byte past the limit.
    QByteArray dati = f.read(massimo_byte + 1);
    if (f.error() != QFileDevice::NoError) return {{}, inizio + f.errorString()};
    if (dati.size() > massimo_byte)
        return {{},
                inizio + QStringLiteral("supera ") + QString::number(massimo_byte / 1048576) +
                    QStringLiteral(" MB")};
    return {std::move(dati), {}};
}

testo_decodificato da_utf8(const QByteArray& dati) {
    testo_decodificato t;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // A line break after the last byte: a sequence cut short at the end is an error too.
    t.testo = utf8(dati + '\n');
    t.testo.chop(1);
    if (!utf8.hasError() && !dati.contains('\0')) return t;
    // The line of the first fault, for the message.
    int riga = 1;
    qsizetype inizio = 0;
    while (inizio <= dati.size()) {
        qsizetype fine = dati.indexOf('\n', inizio);
        if (fine < 0) fine = dati.size();
        const QByteArray linea = dati.mid(inizio, fine - inizio) + '\n';
        QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decodificata = d(linea); // decoded only when taken as a text
        if (d.hasError() || linea.contains('\0')) break;
        ++riga;
        inizio = fine + 1;
    }
    t.riga_errata = riga;
    return t;
}

QString da_windows_1252(const QByteArray& dati) {
    QStringDecoder d("windows-1252");
    return d(dati);
}
