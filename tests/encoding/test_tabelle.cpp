// Table entries against the standards' own definitions, read back from encoded symbols.
#include "encoding/barre.h"
#include "encoding/codifica.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Modules of an EAN/UPC pattern ("1" dark, "A" light) as "1"/"0".
QString moduli(QString pattern) {
    return pattern.left(pattern.indexOf(u'/') < 0 ? pattern.size() : pattern.indexOf(u'/'))
        .replace(u'A', u'0');
}

// Element widths of a pattern, bars and spaces alike.
std::vector<int> larghezze(QStringView pattern) {
    std::vector<int> w;
    for (const QChar c : pattern) {
        const int m = moduli_striscia(c);
        if (m == 0) break;
        w.push_back(m);
    }
    return w;
}

// The 2 of 5 rule: five elements weighted 1, 2, 4, 7, 0, two of them wide; the digit is the sum
// of the wide ones' weights, 11 standing for 0. -1 when the five do not make a digit.
int cifra_2_5(const int* elementi, int passo) {
    constexpr int pesi[5] = {1, 2, 4, 7, 0};
    int larghi = 0;
    int somma = 0;
    for (int k = 0; k < 5; ++k) {
        const int w = elementi[k * passo];
        if (w == 3) {
            ++larghi;
            somma += pesi[k];
        } else if (w != 1) {
            return -1;
        }
    }
    if (larghi != 2) return -1;
    return somma == 11 ? 0 : (somma < 10 ? somma : -1);
}

// Reads a "2/5BARRE" or "2/5IND" pattern back to its digits by the start, stop and weight rules;
// "?" when anything is out of place.
QString leggi_2_5(QStringView pattern, const std::vector<int>& inizio,
                  const std::vector<int>& fine) {
    const std::vector<int> w = larghezze(pattern);
    const std::size_t corpo = w.size() - inizio.size() - fine.size() - 1;
    if (w.size() < inizio.size() + fine.size() + 1 || corpo % 10 != 0) return QStringLiteral("?");
    if (!std::equal(inizio.begin(), inizio.end(), w.begin())) return QStringLiteral("?");
    if (!std::equal(fine.begin(), fine.end(), w.end() - std::ptrdiff_t(fine.size())))
        return QStringLiteral("?");
    QString cifre;
    for (std::size_t i = inizio.size(); i + fine.size() + 1 < w.size(); i += 10) {
        std::vector<int> barre;
        for (int k = 0; k < 10; ++k) {
            const int e = w[i + std::size_t(k)];
            if (k % 2 == 0 && e != 1) return QStringLiteral("?"); // every space is narrow
            if (k % 2 == 1) barre.push_back(e);
        }
        const int d = cifra_2_5(barre.data(), 1);
        if (d < 0) return QStringLiteral("?");
        cifre.append(QChar(u'0' + d));
    }
    if (w[w.size() - fine.size() - 1] != 1) return QStringLiteral("?");
    return cifre;
}

QString cifre_a_caso(std::mt19937& g, int n) {
    std::uniform_int_distribution<int> d(0, 9);
    QString t;
    for (int i = 0; i < n; ++i)
        t.append(QChar(u'0' + d(g)));
    return t;
}

} // namespace

TEST(tabelle, insiemi_ean_cifra_per_cifra) {
    // ISO/IEC 15420, the number sets of the left (A odd, B even) and right (C) halves.
    struct riga {
        char insieme;
        std::array<const char16_t*, 10> moduli;
    };
    const riga righe[] = {
        {'A',
         {u"0001101", u"0011001", u"0010011", u"0111101", u"0100011", u"0110001", u"0101111",
          u"0111011", u"0110111", u"0001011"}},
        {'B',
         {u"0100111", u"0110011", u"0011011", u"0100001", u"0011101", u"0111001", u"0000101",
          u"0010001", u"0001001", u"0010111"}},
        {'C',
         {u"1110010", u"1100110", u"1101100", u"1000010", u"1011100", u"1001110", u"1010000",
          u"1000100", u"1001000", u"1110100"}},
    };
    for (const riga& r : righe) {
        for (int d = 0; d < 10; ++d) {
            const QChar c(u'0' + d);
            QString m;
            if (r.insieme == 'A') // UPC-A: every left digit in set A
                m = moduli(codifica_barre(u"UPC/A", QString(6, c) + QStringLiteral("00000")))
                        .mid(3, 7);
            else if (r.insieme == 'B') // EAN-13 led by 1: the third left digit is in set B
                m = moduli(codifica_barre(u"EAN13",
                                          QStringLiteral("100") + c + QStringLiteral("000000000")))
                        .mid(3 + 14, 7);
            else // EAN-8: the right half in set C
                m = moduli(codifica_barre(u"EAN8", QStringLiteral("0000") + QString(4, c)))
                        .mid(3 + 28 + 5, 7);
            EXPECT_EQ(m, QStringView(r.moduli[std::size_t(d)])) << r.insieme << d;
        }
    }
}

TEST(tabelle, due_di_cinque_barre_e_industrial_rilette) {
    struct variante {
        const char16_t* tipo;
        std::vector<int> inizio;
        std::vector<int> fine;
    };
    const variante varianti[] = {
        {u"2/5BARRE", {3, 1, 3, 1, 1}, {3, 1, 1, 1, 3}},
        {u"2/5IND", {1, 1, 1}, {3, 1, 1}},
    };
    std::mt19937 g(2003);
    for (const variante& v : varianti) {
        // Every digit once, then random codes of every allowed length.
        std::vector<QString> codici = {QStringLiteral("0123456789"), QString()};
        for (int n = 1; n <= 14; ++n)
            for (int volte = 0; volte < 20; ++volte)
                codici.push_back(cifre_a_caso(g, n));
        for (const QString& codice : codici)
            EXPECT_EQ(leggi_2_5(codifica_barre(v.tipo, codice), v.inizio, v.fine), codice)
                << QString::fromUtf16(v.tipo).toStdString() << " " << codice.toStdString();
    }
}

TEST(tabelle, interleaved_cifra_per_cifra_nelle_barre_e_negli_spazi) {
    // Each digit alone in the bars (paired with 0) and alone in the spaces: the weight rule reads
    // both back.
    for (int d = 0; d < 10; ++d) {
        const QChar c(u'0' + d);
        const std::vector<int> w = larghezze(codifica_barre(u"2/5INT", QString(c) + c));
        ASSERT_EQ(w.size(), 4u + 10u + 4u);
        EXPECT_EQ(cifra_2_5(&w[4], 2), d);
        EXPECT_EQ(cifra_2_5(&w[5], 2), d);
    }
}
