#include "codice_39.h"

#include "barre.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// ISO/IEC 16388: the 43 data characters and their nine elements, bar first, "1" for wide.
constexpr std::u16string_view alfabeto_39 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::array<std::string_view, 43> elementi_39 = {
    "000110100", "100100001", "001100001", "101100000", "000110001", // 0 1 2 3 4
    "100110000", "001110000", "000100101", "100100100", "001100100", // 5 6 7 8 9
    "100001001", "001001001", "101001000", "000011001", "100011000", // A B C D E
    "001011000", "000001101", "100001100", "001001100", "000011100", // F G H I J
    "100000011", "001000011", "101000010", "000010011", "100010010", // K L M N O
    "001010010", "000000111", "100000110", "001000110", "000010110", // P Q R S T
    "110000001", "011000001", "111000000", "010010001", "110010000", // U V W X Y
    "011010000", "010000101", "110000100", "011000100", "010101000", // Z - . space $
    "010100010", "010001010", "000101010",                           // / + %
};
// The start/stop character, written "*" in print; not a data character.
constexpr std::string_view inizio_fine_39 = "010010100";

// Code 32: the base-32 digits, the vowels left out.
constexpr std::u16string_view alfabeto_32 = u"0123456789BCDFGHJKLMNPQRSTUVWXYZ";

// A character's nine elements as strips, appended at once: a list encodes every code twice.
void accoda_carattere(QString& p, std::string_view elementi) {
    std::array<QChar, 9> strisce;
    const std::size_t n = std::min(elementi.size(), strisce.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool largo = elementi[i] == '1';
        if (i % 2 == 0)
            strisce[i] = largo ? u'3' : u'1';
        else
            strisce[i] = largo ? u'C' : u'A';
    }
    p.append(strisce.data(), qsizetype(n));
}

} // namespace

risultato_codifica codifica_39(QStringView codice) {
    QString p;
    p.reserve(20 + 10 * codice.size());
    accoda_carattere(p, inizio_fine_39);
    std::optional<char32_t> rifiutato;
    per_carattere(codice, [&](char32_t c) {
        const std::size_t indice =
            c > 0xFFFF ? std::u16string_view::npos : alfabeto_39.find(char16_t(c));
        if (indice == std::u16string_view::npos) {
            rifiutato = c;
            return false;
        }
        p.append(u'A'); // the narrow gap between characters
        accoda_carattere(p, elementi_39[indice]);
        return true;
    });
    if (rifiutato) return carattere_rifiutato(*rifiutato);
    p.append(u'A');
    accoda_carattere(p, inizio_fine_39);
    return {p};
}

QString codice_32_in_base_32(QStringView nove_cifre) {
    qlonglong v = nove_cifre.toString().toLongLong();
    QString base_32(6, u'0');
    for (qsizetype i = 5; i >= 0; --i) {
        const qlonglong q = v / 32;
        base_32[i] = QChar(alfabeto_32[std::size_t(v - 32 * q)]);
        v = q;
    }
    return base_32;
}

risultato_codifica codifica_32(QStringView codice) {
    if (!solo_cifre(codice)) return errore_di(errore_codifica::non_numerico);
    if (codice.size() != 9) return errore_di(errore_codifica::lunghezza);
    return codifica_39(codice_32_in_base_32(codice));
}

std::optional<QString> codice_32_da_base_32(QStringView sei) {
    if (sei.size() != 6) return std::nullopt;
    qlonglong v = 0;
    for (const QChar c : sei) {
        const std::size_t i = alfabeto_32.find(c.unicode());
        if (i == std::u16string_view::npos) return std::nullopt;
        v = v * 32 + qlonglong(i);
    }
    if (v > 999999999) return std::nullopt;
    return QString::number(v).rightJustified(9, u'0');
}
