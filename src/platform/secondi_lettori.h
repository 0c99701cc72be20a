#pragma once

#include "encoding/tipi_codifica.h"

#include <cstdint>
#include <string>
#include <vector>

// Readers independent of ZXing, asked only about a label ZXing could not read: zbar for the
// linear types and QR Code, libdmtx for Data Matrix. What one of them reads is a label that
// reads, but not everywhere.

// A grey picture, one byte a dot, rows one after another, dark below 128.
struct figura_grigia {
    int larghezza = 0, altezza = 0;
    std::vector<std::uint8_t> punti;
};

// The text the second reader of that type decodes in the picture, as ZXing would give it (GS1
// data with the group separator between elements, UPC-A in twelve digits); empty when it reads
// nothing, or when no second reader reads the type.
std::string leggi_con_secondo_lettore(const figura_grigia& figura, const riga_tipo_codifica& tipo);

// The second reader's name, as the messages give it ("zbar"); empty for a type none reads.
const char* nome_secondo_lettore(const riga_tipo_codifica& tipo);
