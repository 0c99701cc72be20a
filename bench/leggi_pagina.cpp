// Reads the Code 39 symbols of a page picture (a PGM or PNG from pdftoppm): the whole page,
// then each cell of the default 2 x 10 sheet with its surroundings up to half the gap between
// cells, set on white, for a symbol wider than its cell. Prints what it read and how many
// cells read; exit status 0 when something was read, 1 otherwise.
//
//   leggi_pagina IMMAGINE DPI
#include "support/decodifica.h"
#include "support/pdf.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string leggi_su_bianco(const QImage& pagina, const QRect& parte) {
    const QRect dentro = parte & pagina.rect();
    const int bordo = dentro.width() / 4;
    QImage su_bianco(dentro.width() + 2 * bordo, dentro.height() + 2 * bordo,
                     QImage::Format_Grayscale8);
    su_bianco.fill(Qt::white);
    QPainter p(&su_bianco);
    p.drawImage(bordo, bordo, pagina.copy(dentro));
    p.end();
    return leggi(in_grigio(su_bianco), lettore::code39);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: leggi_pagina IMMAGINE DPI\n");
        return 2;
    }
    const QImage pagina =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Grayscale8);
    const double dpi = std::atof(argv[2]);
    if (pagina.isNull() || !(dpi > 0)) return 2;
    const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    std::string letto = leggi(in_grigio(pagina), lettore::code39);
    int celle = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 2; ++c) {
            const QRect cella(px(1 + 74.5 * c - 1.25), px(1 + 25.0 * r), px(72 + 2.5), px(23));
            const std::string t = leggi_su_bianco(pagina, cella);
            if (t.empty()) continue;
            ++celle;
            if (letto.empty()) letto = t;
        }
    std::printf("%s %d\n", letto.empty() ? "-" : letto.c_str(), celle);
    return letto.empty() ? 1 : 0;
}
