#pragma once

#include "barre.h"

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
};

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
};

extern const std::array<riga_tipo_codifica, 9> tipi_codifica;

const riga_tipo_codifica& riga_di(tipo_codifica tipo);
// The row of a type code ("39", "ean13"), without regard to case; nullptr when unknown.
const riga_tipo_codifica* riga_del_codice(QStringView codice);
