#include "codice_128.h"

#include "barre.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

// ISO/IEC 15417: the symbol of every value 0 to 106, six element widths, bar first.
constexpr std::array<std::string_view, 107> simboli_128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr int avvio_b = 104;
constexpr std::string_view arresto = "2331112";

// Widths to strips: bars keep their digit, spaces become "A" to "D".
void accoda(QString& p, std::string_view larghezze) {
    for (std::size_t i = 0; i < larghezze.size(); ++i) {
        const char16_t w = char16_t(larghezze[i] - '0');
        p.append(QChar(i % 2 == 0 ? char16_t(u'0' + w) : char16_t(u'A' + w - 1)));
    }
}

} // namespace

risultato_codifica codifica_128b(QStringView codice) {
    QString p;
    p.reserve(20 + 6 * codice.size());
    accoda(p, simboli_128[avvio_b]);
    // The weighted sum is kept modulo 103 as it grows: the same check value, and no overflow
    // however long the code.
    long long somma = avvio_b;
    long long posizione = 0;
    std::optional<char32_t> rifiutato;
    per_carattere(codice, [&](char32_t c) {
        if (c < 32 || c > 127) {
            rifiutato = c;
            return false;
        }
        ++posizione;
        const long long valore = c - 32;
        accoda(p, simboli_128[std::size_t(valore)]);
        somma = (somma + valore * (posizione % 103)) % 103;
        return true;
    });
    if (rifiutato) return carattere_rifiutato(*rifiutato);
    accoda(p, simboli_128[std::size_t(somma % 103)]);
    accoda(p, arresto);
    return {p};
}
