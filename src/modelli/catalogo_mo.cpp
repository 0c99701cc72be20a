#include "catalogo_mo.h"

#include <QFile>

#include <cstdint>
#include <optional>

namespace {

constexpr std::uint32_t magico = 0x950412de;

// Reads the 32-bit words of the file in the byte order its magic number shows.
class parole {
  public:
    explicit parole(const QByteArray& d) : dati(d) {}

    bool riconosci() {
        const auto m = leggi(0);
        if (m == magico) return true;
        inverti = true;
        return leggi(0) == magico;
    }

    std::optional<std::uint32_t> parola(std::uint64_t posizione) const {
        if (posizione + 4 > std::uint64_t(dati.size())) return {};
        return leggi(qsizetype(posizione));
    }

    // The string of a table entry (length, offset), in place; nullopt when it leaves the file.
    std::optional<QByteArrayView> stringa(std::uint64_t voce) const {
        const auto lunghezza = parola(voce);
        const auto inizio = parola(voce + 4);
        if (!lunghezza || !inizio) return {};
        const auto dimensione = std::uint64_t(dati.size());
        if (std::uint64_t(*inizio) + *lunghezza > dimensione) return {};
        return QByteArrayView(dati).sliced(qsizetype(*inizio), qsizetype(*lunghezza));
    }

  private:
    std::uint32_t leggi(qsizetype p) const {
        const auto b = [&](qsizetype i) { return std::uint32_t(std::uint8_t(dati[p + i])); };
        if (dati.size() < p + 4) return 0;
        return inverti ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                       : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    }

    const QByteArray& dati;
    bool inverti = false;
};

QByteArrayView prima_forma(QByteArrayView s) {
    const auto fine = s.indexOf('\0');
    return fine < 0 ? s : s.first(fine);
}

} // namespace

QHash<QString, QString> leggi_catalogo_mo(const QByteArray& dati) {
    QHash<QString, QString> tabella;
    parole p(dati);
    if (!p.riconosci()) return tabella;
    const auto voci = p.parola(8);
    const auto originali = p.parola(12);
    const auto traduzioni = p.parola(16);
    if (!voci || !originali || !traduzioni) return tabella;
    // Each string has its own place in a catalogue, so together they are no longer than the
    // file: one whose entries point at the same bytes over and over would take time and
    // memory beyond its size, and is not a catalogue.
    std::uint64_t in_tutto = 0;
    for (std::uint32_t i = 0; i < *voci; ++i) {
        const auto originale = p.stringa(*originali + 8 * std::uint64_t(i));
        const auto tradotta = p.stringa(*traduzioni + 8 * std::uint64_t(i));
        if (!originale || !tradotta) return {};
        in_tutto += std::uint64_t(originale->size()) + std::uint64_t(tradotta->size());
        if (in_tutto > std::uint64_t(dati.size())) return {};
        const QByteArrayView id = prima_forma(*originale);
        const QByteArrayView testo = prima_forma(*tradotta);
        if (id.isEmpty() || testo.isEmpty() || id.contains('\x04')) continue;
        tabella.insert(QString::fromUtf8(id), QString::fromUtf8(testo));
    }
    return tabella;
}

QHash<QString, QString> leggi_catalogo_mo(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return leggi_catalogo_mo(f.readAll());
}
