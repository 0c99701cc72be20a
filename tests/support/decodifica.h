#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

// An independent reader for our bars: ZXing-C++ decodes a grey image.

enum class lettore { code39, code128, itf, ean8, ean13, upca, data_matrix, qr };

struct immagine_grigia {
    int larghezza = 0;
    int altezza = 0;
    std::vector<std::uint8_t> punti; // 0 black, 255 white, row after row
};

// A plain one-bit picture of a width pattern: punti_per_modulo pixels a module, ten modules of
// quiet zone on either side, bars altezza pixels high.
immagine_grigia disegna_pattern(QStringView pattern, int punti_per_modulo = 3, int altezza = 60);

// The text ZXing reads in the image for that symbology; empty when it reads nothing.
std::string leggi(const immagine_grigia& immagine, lettore tipo);
