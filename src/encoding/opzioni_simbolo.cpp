#include "simboli_zint.h"

#include <array>
#include <string_view>
#include <utility>

// What a user may choose of a symbol, read without libzint: every job reads its options, only
// a two-dimensional or GS1 symbol needs the library.

namespace {

// Data Matrix ECC 200 sizes in the library's numbering (option_2 from 1): the 24 squares, then
// the 6 rectangles.
constexpr std::array<std::pair<int, int>, 30> dimensioni_dm = {{
    {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},
    {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},
    {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36},   {16, 48},
}};

} // namespace

int numero_dimensione_dm(int righe, int colonne) {
    for (std::size_t i = 0; i < dimensioni_dm.size(); ++i)
        if (dimensioni_dm[i] == std::pair{righe, colonne}) return int(i) + 1;
    return 0;
}

int livello_qr_da_testo(QStringView testo) {
    static constexpr std::u16string_view livelli = u"LMQH";
    if (testo.size() != 1) return 0;
    const std::size_t i = livelli.find(testo[0].toUpper().unicode());
    return i == std::u16string_view::npos ? 0 : int(i) + 1;
}

bool dimensione_dm_da_testo(QStringView testo, int& righe, int& colonne) {
    const qsizetype x = testo.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (x <= 0) return false;
    bool ok1 = false, ok2 = false;
    const int r = testo.left(x).toInt(&ok1);
    const int c = testo.mid(x + 1).toInt(&ok2);
    if (!ok1 || !ok2 || numero_dimensione_dm(r, c) == 0) return false;
    righe = r;
    colonne = c;
    return true;
}
