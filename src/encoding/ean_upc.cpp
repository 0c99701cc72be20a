#include "ean_upc.h"

#include "barre.h"
#include "common/testo.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

// ISO/IEC 15420 number sets, seven modules a digit, "1" dark. Set C is set A with dark and light
// exchanged; set B is set C read backwards.
constexpr std::array<std::string_view, 10> insieme_a = {"0001101", "0011001", "0010011", "0111101",
                                                        "0100011", "0110001", "0101111", "0111011",
                                                        "0110111", "0001011"};
constexpr std::array<std::string_view, 10> insieme_b = {"0100111", "0110011", "0011011", "0100001",
                                                        "0011101", "0111001", "0000101", "0010001",
                                                        "0001001", "0010111"};
constexpr std::array<std::string_view, 10> insieme_c = {"1110010", "1100110", "1101100", "1000010",
                                                        "1011100", "1001110", "1010000", "1000100",
                                                        "1001000", "1110100"};

// EAN-13: the sets of digits 2 to 7, chosen by the first digit.
constexpr std::array<std::string_view, 10> parita_ean13 = {"AAAAAA", "AABABB", "AABBAB", "AABBBA",
                                                           "ABAABB", "ABBAAB", "ABBBAA", "ABABAB",
                                                           "ABABBA", "ABBABA"};

constexpr std::string_view guardia_laterale = "101";
constexpr std::string_view guardia_centrale = "01010";

int cifra(QChar c) {
    return c.unicode() - u'0';
}

void accoda(QString& moduli, std::string_view parte) {
    for (const char m : parte)
        moduli.append(QChar(char16_t(m)));
}

// Guards, left half by parity, centre guard, right half in set C, right guard; then every light
// module "0" written as a one-module space "A".
QString simbolo(QStringView sinistra, std::string_view parita, QStringView destra) {
    QString moduli;
    moduli.reserve(95);
    accoda(moduli, guardia_laterale);
    for (qsizetype i = 0; i < sinistra.size(); ++i) {
        const auto& insieme = parita[std::size_t(i)] == 'B' ? insieme_b : insieme_a;
        accoda(moduli, insieme[std::size_t(cifra(sinistra[i]))]);
    }
    accoda(moduli, guardia_centrale);
    for (const QChar c : destra)
        accoda(moduli, insieme_c[std::size_t(cifra(c))]);
    accoda(moduli, guardia_laterale);
    return sostituisci(moduli, u"0", u"A", so_tutte);
}

// The digits check, then the exact number of digits.
std::optional<risultato_codifica> controlla(QStringView codice, qsizetype cifre) {
    if (!solo_cifre(codice)) return errore_di(errore_codifica::non_numerico);
    if (codice.size() != cifre) return errore_di(errore_codifica::lunghezza);
    return std::nullopt;
}

} // namespace

int cifra_controllo_ean(QStringView cifre) {
    int somma = 0;
    int peso = 3;
    for (qsizetype i = cifre.size() - 1; i >= 0; --i) {
        somma += peso * cifra(cifre[i]);
        peso = 4 - peso;
    }
    return (10 - somma % 10) % 10;
}

risultato_codifica codifica_ean13(QStringView codice) {
    if (const auto errore = controlla(codice, 13)) return *errore;
    return {simbolo(codice.mid(1, 6), parita_ean13[std::size_t(cifra(codice[0]))], codice.mid(7))};
}

risultato_codifica codifica_ean8(QStringView codice) {
    if (const auto errore = controlla(codice, 8)) return *errore;
    return {simbolo(codice.left(4), "AAAA", codice.mid(4))};
}

risultato_codifica codifica_upca(QStringView codice) {
    if (const auto errore = controlla(codice, 11)) return *errore;
    // Weights 3 on the 1st, 3rd, ... 11th digit, 1 on the others: the EAN rule over 11 digits.
    const int controllo = cifra_controllo_ean(codice);
    const QString destra = codice.mid(6).toString() + QChar(u'0' + controllo);
    risultato_codifica r{simbolo(codice.left(6), "AAAAAA", destra)};
    r.cifra_controllo = controllo;
    return r;
}
