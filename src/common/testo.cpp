#include "testo.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Windows-1252 0x80 to 0x9F, in order. 0 marks the five bytes the code page leaves undefined,
// which Windows maps to the C1 control of the same value.
constexpr std::array<char16_t, 32> ansi_80_9f = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

double potenza_di_dieci(int e) {
    return std::pow(10.0, double(e));
}

} // namespace

// ASCII and 0xA0 to 0xFF are their own codes; the rest is looked up by position in the table.
// U+20AC sits at index 0 and gives 0x80, while U+0081 meets the 0 at index 1 and keeps its own
// value.
int codice_ansi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (std::size_t i = 0; i < ansi_80_9f.size(); ++i) {
        const char16_t u = ansi_80_9f[i];
        if (u != 0 && c == u) return int(0x80 + i);
        if (u == 0 && c == 0x80 + i) return int(c);
    }
    return 63;
}

qsizetype numero_caratteri(QStringView testo) {
    qsizetype n = testo.size();
    for (qsizetype i = 0; i + 1 < testo.size(); ++i)
        if (testo[i].isHighSurrogate() && testo[i + 1].isLowSurrogate()) --n, ++i;
    return n;
}

QString maiuscole(QStringView testo) {
    QString risultato;
    risultato.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar alta = testo[i];
        if (alta.unicode() < 0x80) { // the common case, plain ASCII
            const char16_t a = alta.unicode();
            risultato.append(QChar(a >= u'a' && a <= u'z' ? char16_t(a - 32) : a));
            continue;
        }
        const bool coppia =
            alta.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate();
        // A lone surrogate is kept as it is, so the text keeps its length and its positions.
        const char32_t c = coppia ? QChar::surrogateToUcs4(alta, testo[i + 1]) : alta.unicode();
        char32_t u = alta.isSurrogate() && !coppia ? c : QChar::toUpper(c);
        const bool nel_codice = codice_ansi(c) != 63 || c == U'?';
        // The original character stays if its capital leaves the code page or needs a different
        // number of UTF-16 units, which would shift later positions. "ÿ" does change, since its
        // capital U+0178 is in the table at 0x9F.
        if ((nel_codice && codice_ansi(u) == 63) || QChar::requiresSurrogates(u) != coppia) u = c;
        if (QChar::requiresSurrogates(u)) {
            risultato.append(QChar(QChar::highSurrogate(u)));
            risultato.append(QChar(QChar::lowSurrogate(u)));
        } else {
            risultato.append(QChar(char16_t(u)));
        }
        if (coppia) ++i;
    }
    return risultato;
}

double arrotonda(double v, int d, double passo) {
    // The sign is 0 for a zero, so nothing is added to it; otherwise half a unit is added away
    // from zero and the later truncation completes the rounding.
    const double s = (v > 0) - (v < 0);
    double r;
    if (d <= 0) {
        const double f = potenza_di_dieci(-d);
        const double x = v * f + s * 0.5;
        // One to four decimals: through a fixed-point value with four decimals, which absorbs
        // the binary error of x (1.005 at two decimals gives 1.01, not 1).
        constexpr double limite = 922337203685477.0;
        // The limit keeps x * 10000 inside 64 bits. For 1.005 at d = -2, x is just under 101,
        // llround gives 1010000, the integer division 101, and the result is 1.01.
        if (d > -5 && d < 0 && std::abs(x) < limite) {
            const auto fisso = static_cast<std::int64_t>(std::llround(x * 10000.0));
            r = double(fisso / 10000) / f;
        } else {
            r = std::trunc(x) / f;
        }
    } else {
        // For d = 2, 1250 becomes 12.5 + 0.5 = 13, then 1300.
        const double g = potenza_di_dieci(d);
        r = std::trunc(v / g + s * 0.5) * g;
    }
    // A step that rounds to 0 is ignored, which also keeps fmod from dividing by zero. With step
    // 5, 8 leaves 3, at least half the step, so 5 becomes 10; 7 leaves 2 and ends at 5. A negative
    // remainder moves down, so -8 gives -10.
    const double p = std::nearbyint(passo);
    if (passo != 0 && p != 0) {
        const double resto = std::fmod(std::nearbyint(r), p);
        r = std::trunc(r / passo) * passo;
        if (std::abs(resto) >= passo / 2) r = resto < 0 ? r - passo : r + passo;
    }
    return r;
}

double massimo(std::initializer_list<double> valori) {
    if (valori.size() == 0) return 0;
    double tenuto = *valori.begin();
    for (const double v : valori)
        if (v > tenuto) tenuto = v;
    return tenuto;
}

QString estrai_tra(QStringView inizio, QStringView testo, QStringView fine) {
    const qsizetype a = maiuscole(testo).indexOf(maiuscole(inizio));
    if (a < 0) return {};
    const qsizetype b = a + inizio.size();
    qsizetype e = testo.indexOf(fine, b);
    if (e < 0) e = testo.size();
    return testo.mid(b, e - b).toString();
}

QString pulisci_testo(QStringView testo, int opzioni) {
    QString t = testo.toString();
    // Tabs are turned into spaces before trimming, so those at the ends go too; when they are
    // kept, a tab at an end stops the trimming.
    if (!(opzioni & pt_tieni_tabulazioni)) t.replace(u'\t', u' ');
    qsizetype a = 0;
    qsizetype e = t.size();
    while (a < e && t[a] == u' ')
        ++a;
    while (e > a && t[e - 1] == u' ')
        --e;
    t = t.mid(a, e - a);
    // The cut comes after the trimming, so spaces just before the NUL remain.
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0) t.truncate(nul);
    return t;
}

QString sostituisci(QStringView testo, QStringView cerca, QStringView sostituto, int opzioni) {
    const bool esatto = opzioni & so_esatto;
    const QString chiave = esatto ? cerca.toString() : maiuscole(cerca);
    const QString nuovo = sostituto.toString();
    const QString nuovo_maiuscolo = esatto ? QString() : maiuscole(sostituto);
    QString t = testo.toString();
    // The upper-cased copy that the search runs on, kept in step with t.
    QString tm = esatto ? QString() : maiuscole(t);
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype trovato = (esatto ? t : tm).indexOf(chiave, inizio);
        if (trovato < 0) break;
        t.replace(trovato, cerca.size(), nuovo);
        if (!esatto) tm.replace(trovato, cerca.size(), nuovo_maiuscolo);
        // An empty key matches at every position, so it must stop after one replacement or the
        // loop would not end.
        if (!(opzioni & so_tutte) || cerca.isEmpty()) break;
        // Resuming after the inserted text keeps it from being searched: replacing every "a" in
        // "aXa" with "aa" gives "aaXaa" and stops.
        inizio = trovato + nuovo.size();
    }
    return t;
}
