#pragma once

#include "tipi_codifica.h"

#include <string_view>

// The narrowest module a type's scanners are made for, in millimetres, with where the figure
// comes from. It judges the module width only (not the bar height, not the quiet zone).
struct modulo_minimo {
    tipo_codifica tipo;
    double mm;
    std::string_view fonte;
};

extern const std::array<modulo_minimo, numero_tipi_codifica> moduli_minimi;

// The row of a type (every type has one).
const modulo_minimo& modulo_minimo_di(tipo_codifica tipo);
