#include "moduli_minimi.h"

namespace {

// The GS1 standard, section 5.12.3 (its tables of symbol sizes). EAN/UPC: table 1,
// trade items scanned at general retail point of sale, minimum X 0.264 mm (80 % magnification).
constexpr std::string_view gs1_ean_upc = "norme generali GS1 5.12.3, tabella 1 (punto "
                                         "vendita): X minimo 0,264 mm (ingrandimento 80 %)";
// GS1-128 is not scanned at the point of sale; in the general distribution of trade items (tables
// 2 and 3, not the logistic units of table 4) its minimum X is 0.495 mm.
constexpr std::string_view gs1_128 = "norme generali GS1 5.12.3, tabelle 2 e 3 "
                                     "(distribuzione generale): X minimo 0,495 mm";
// GS1 DataMatrix at the general retail point of sale (table 1): 1.5 times the linear minimum,
// 0.396 mm; the healthcare tables (7.x), a context of their own, allow less.
constexpr std::string_view gs1_dm = "norme generali GS1 5.12.3, tabella 1 (punto "
                                    "vendita): X minimo 0,396 mm";
// No standard of the application: a floor that common laser and imaging scanners read first time,
// and for matrix symbols the same floor again with the margin an imager needs for a square module.
constexpr std::string_view lineare = "soglia generale dei simboli lineari: 0,19 mm";
constexpr std::string_view matrice = "soglia generale di QR Code e Data Matrix: 0,25 mm";

} // namespace

// In the order of tipo_codifica.
const std::array<modulo_minimo, numero_tipi_codifica> moduli_minimi = {{
    {tipo_codifica::barre_2_5, 0.19, lineare},
    {tipo_codifica::industrial_2_5, 0.19, lineare},
    {tipo_codifica::interleaved_2_5, 0.19, lineare},
    {tipo_codifica::codice_39, 0.19, lineare},
    {tipo_codifica::codice_32, 0.19, lineare},
    {tipo_codifica::ean8, 0.264, gs1_ean_upc},
    {tipo_codifica::ean13, 0.264, gs1_ean_upc},
    {tipo_codifica::upca, 0.264, gs1_ean_upc},
    {tipo_codifica::codice_128b, 0.19, lineare},
    {tipo_codifica::data_matrix, 0.25, matrice},
    {tipo_codifica::gs1_data_matrix, 0.396, gs1_dm},
    {tipo_codifica::qr, 0.25, matrice},
    {tipo_codifica::gs1_128, 0.495, gs1_128},
}};

const modulo_minimo& modulo_minimo_di(tipo_codifica tipo) {
    return moduli_minimi[std::size_t(tipo)];
}
