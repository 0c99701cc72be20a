#include "due_di_cinque.h"

#include "barre.h"

#include <array>
#include <string_view>

namespace {

// The standard 2 of 5 digit table: five elements weighted 1, 2, 4, 7, 0; the two wide ones
// ("W") add up to the digit, 0 being 4 + 7.
constexpr std::array<std::string_view, 10> cifre_2_5 = {
    "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

constexpr int stretto = 1;
constexpr int largo = 3;

int moduli(char elemento) {
    return elemento == 'W' ? largo : stretto;
}
QChar barra(int w) {
    return QChar(u'0' + w);
}
QChar spazio(int w) {
    return QChar(u'A' + w - 1);
}

struct inizio_fine {
    std::string_view inizio; // bars and spaces alternate, starting with a bar
    std::string_view fine;
};
// Start and stop as element widths; the five-bar variants leave a narrow space before the stop.
constexpr inizio_fine bordi_barre = {"WNWNN", "WNNNW"};
constexpr inizio_fine bordi_industrial = {"NNN", "WNN"};
constexpr inizio_fine bordi_interleaved = {"NNNN", "WNNN"};

void accoda_alternati(QString& p, std::string_view elementi) {
    for (std::size_t i = 0; i < elementi.size(); ++i)
        p.append(i % 2 == 0 ? barra(moduli(elementi[i])) : spazio(moduli(elementi[i])));
}

} // namespace

risultato_codifica codifica_2_5(QStringView codice, variante_2_5 variante) {
    if (!solo_cifre(codice)) return errore_di(errore_codifica::non_numerico);
    const inizio_fine& bordi = variante == variante_2_5::barre ? bordi_barre : bordi_industrial;
    QString p;
    p.reserve(10 + 10 * codice.size());
    accoda_alternati(p, bordi.inizio);
    for (const QChar c : codice) {
        // A narrow space, then five bars with a narrow space between each two.
        for (const char elemento : cifre_2_5[c.unicode() - u'0']) {
            p.append(spazio(stretto));
            p.append(barra(moduli(elemento)));
        }
    }
    p.append(spazio(stretto));
    accoda_alternati(p, bordi.fine);
    return {p};
}

risultato_codifica codifica_2_5_interleaved(QStringView codice) {
    if (!solo_cifre(codice)) return errore_di(errore_codifica::non_numerico);
    if (codice.size() % 2 != 0) return errore_di(errore_codifica::dispari);
    QString p;
    p.reserve(8 + 5 * codice.size());
    accoda_alternati(p, bordi_interleaved.inizio);
    for (qsizetype i = 0; i < codice.size(); i += 2) {
        // Bars from the first digit of the pair, spaces from the second.
        const std::string_view nelle_barre = cifre_2_5[codice[i].unicode() - u'0'];
        const std::string_view negli_spazi = cifre_2_5[codice[i + 1].unicode() - u'0'];
        for (std::size_t k = 0; k < 5; ++k) {
            p.append(barra(moduli(nelle_barre[k])));
            p.append(spazio(moduli(negli_spazi[k])));
        }
    }
    accoda_alternati(p, bordi_interleaved.fine);
    return {p};
}
