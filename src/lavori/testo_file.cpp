#include "testo_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace {

// A pipe or a device has no size to ask: it is read a piece at a time, up to one byte past the
// limit, so that memory follows what comes, not the limit.
constexpr qint64 pezzo = 65536;

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when none starts there: no
// overlong forms, no surrogates, nothing past U+10FFFF.
int sequenza_utf8(const unsigned char* p, const unsigned char* fine) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n = 0;
    unsigned char min = 0x80, max = 0xbf; // the second byte's range
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) min = 0xa0;
        if (c == 0xed) max = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) min = 0x90;
        if (c == 0xf4) max = 0x8f;
    } else {
        return 0;
    }
    if (fine - p < n || p[1] < min || p[1] > max) return 0;
    for (int i = 2; i < n; ++i)
        if ((p[i] & 0xc0) != 0x80) return 0;
    return n;
}

} // namespace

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
    const QString troppo_grande = inizio + QStringLiteral("supera ") +
                                  QString::number(massimo_byte / 1048576) + QStringLiteral(" MB");
    if (!f.isSequential() && f.size() > massimo_byte) return {{}, troppo_grande};
    QByteArray dati;
    if (!f.isSequential()) dati.reserve(qsizetype(f.size()));
    while (dati.size() <= massimo_byte) {
        const qint64 prima = dati.size();
        const qint64 quanti = std::min(pezzo, massimo_byte + 1 - prima);
        dati.resize(qsizetype(prima + quanti));
        const qint64 letti = f.read(dati.data() + prima, quanti);
        if (letti < 0) return {{}, inizio + f.errorString()};
        dati.resize(qsizetype(prima + letti));
        if (letti == 0) break;
    }
    if (dati.size() > massimo_byte) return {{}, troppo_grande};
    dati.squeeze();
    return {std::move(dati), {}};
}

testo_decodificato da_utf8(const QByteArray& dati) {
    testo_decodificato t;
    const auto* p = reinterpret_cast<const unsigned char*>(dati.constData());
    const auto* const fine = p + dati.size();
    int riga = 1, colonna = 1;
    for (; p < fine; ++colonna) {
        const int n = *p == 0 ? 0 : sequenza_utf8(p, fine);
        if (n == 0) {
            if (*p == 0 && t.riga_nul == 0) t.riga_nul = riga;
            if (t.riga_errata == 0) {
                t.riga_errata = riga;
                t.colonna_errata = colonna;
                t.nul = *p == 0;
            }
            ++p;
            continue;
        }
        if (n > 1) t.multibyte = true;
        if (*p == '\n') {
            ++riga;
            colonna = 0;
        }
        p += n;
        // Once a fault and a multi-byte sequence are known, nothing further changes the
        // answer: the text is refused at its first fault.
        if (t.riga_errata != 0 && t.multibyte) break;
    }
    if (t.riga_errata != 0) return t;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    t.testo = utf8(dati); // the BOM left out
    return t;
}

QString da_windows_1252(const QByteArray& dati) {
    QStringDecoder d("windows-1252");
    return d(dati);
}

QString avvisi_di_un_tipo::resto(const QString& prefisso) const {
    if (quanti <= 1) return {};
    if (quanti == 2) return prefisso + QStringLiteral("e ") + una_;
    // Thousands with a point, as the program's other counts are written.
    return prefisso + QStringLiteral("e altre ") + QLocale(QLocale::Italian).toString(quanti - 1) +
           u' ' + altre_;
}
