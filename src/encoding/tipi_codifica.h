#pragma once

#include "barre.h"
#include "simboli_zint.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>
#include <vector>

// Everything that differs between the coding types, one row a type: adding a type is one
// family file and one row here.

enum class tipo_codifica {
    barre_2_5,
    industrial_2_5,
    interleaved_2_5,
    codice_39,
    codice_32,
    ean8,
    ean13,
    upca,
    codice_128b,
    data_matrix,
    gs1_data_matrix,
    qr,
    gs1_128,
};
inline constexpr std::size_t numero_tipi_codifica = 13;

// A linear symbol is strips of bars and spaces; a two-dimensional one a matrix of square modules.
enum class forma_simbolo { strisce, matrice };

// Where a type prints its human-readable code, in modules from the symbol's left edge.
struct fascia_bianca {
    double da, a; // a white band behind the text
};
struct gruppo_testo {
    qsizetype primo;    // first character, from 0
    qsizetype quanti;   // characters in the group; -1 = to the end of the code
    double prima_cella; // where the group's first cell starts
};
struct disposizione_testo {
    std::vector<gruppo_testo> gruppi;
    double passo; // cell width
    std::vector<fascia_bianca> fasce;
    bool prima_cifra_fuori = false;        // digit 1 left of the bars (EAN-13, UPC-A)
    bool posizioni_fisse = false;          // a missing character prints an empty text (EAN, UPC)
    bool cifra_calcolata_a_destra = false; // the computed check digit right of the bars (UPC-A)
    bool a_tre_mm_dal_fondo = false;       // text top 3 mm above the bars' bottom (2/5 Industrial)
    bool centrato = false; // one text centred under the symbol, the lines as fit its label
};

struct riga_tipo_codifica {
    tipo_codifica tipo;
    std::u16string_view codice; // the type code: in the list entry's brackets, on the command line
    std::u16string_view voce;   // the list entry
    // The code field's rules.
    bool solo_numeri;
    qint16 lunghezza_fissa; // 0: any length
    bool lunghezza_pari;
    bool maiuscolo; // typed letters upper-cased, and the encoder reads the code upper-cased
    // The symbol: the code as the encoder takes it (upper-cased where maiuscolo says so).
    risultato_codifica (*codifica)(QStringView codice);
    // The check digit a code typed with its own should end with, or -1 (no typed check digit,
    // or a code the rule cannot apply to).
    int (*cifra_attesa)(QStringView codice);
    // The human-readable text for a code of that many characters.
    disposizione_testo (*disposizione)(qsizetype caratteri);
    // The quiet zone the type's standard asks on the left and on the right, in modules.
    int zona_sinistra, zona_destra;
    // The name a barcode reader gives the type (ZXing's), and whether a reader can check it.
    std::string_view nome_lettore;
    bool verificabile;
    // The types the encoder library makes: its shape, whether the code is a GS1 element string,
    // whether any text passes (the code field refuses only control characters), and the
    // encoder with the user's choices (codifica then uses the encoder's own).
    forma_simbolo forma = forma_simbolo::strisce;
    bool gs1 = false;
    bool testo_libero = false;
    risultato_codifica (*codifica_con)(QStringView codice,
                                       const opzioni_simbolo& opzioni) = nullptr;
};

extern const std::array<riga_tipo_codifica, numero_tipi_codifica> tipi_codifica;

const riga_tipo_codifica& riga_di(tipo_codifica tipo);
// The right check digit when the code's own is wrong (its last digit; for a GS1 element string,
// that of its first identification key), or -1.
int cifra_da_correggere(const riga_tipo_codifica& tipo, QStringView codice);
// The same as the question says it: "la cifra corretta è 7"; for a GS1 element string with
// several wrong digits, each with its AI. Empty when every digit is right.
QString testo_cifra_da_correggere(const riga_tipo_codifica& tipo, QStringView codice);
// The row of a type code ("39", "ean13"), without regard to case; nullptr when unknown.
const riga_tipo_codifica* riga_del_codice(QStringView codice);
