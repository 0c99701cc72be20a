// What a label printer was sent, as pictures: each label of a ZPL or DYMO capture is written
// as PREFISSO-N.png, and a line tells its size in dots, what ZXing reads in it (turned a
// quarter when the bars run down the label) and the widths in dots of its bars and spaces.
// Exits 1 when a label reads nothing.
//
//   etichette_in_figura zpl|dymo CATTURA PREFISSO

#include "decodifica.h"
#include "etichette_stampate.h"
#include "pdf.h"

#include <QFile>
#include <QImage>
#include <QTransform>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The distinct widths of the bars (even places) or of the spaces (odd places).
std::string larghezze(const std::vector<int>& elementi, std::size_t primo) {
    std::set<int> distinte;
    for (std::size_t i = primo; i < elementi.size(); i += 2)
        distinte.insert(elementi[i]);
    std::string r;
    for (const int d : distinte)
        r += (r.empty() ? "" : ", ") + std::to_string(d);
    return "{" + r + "}";
}

std::string letto_in(const QImage& figura) {
    std::string letto;
    for (const lettore l : {lettore::code128, lettore::code39, lettore::ean13})
        if (letto.empty()) letto = leggi(in_grigio(figura), l);
    return letto;
}

// Whether the label reads.
bool descrivi(const QImage& etichetta, const QString& file) {
    // Bars along the long side of a label fed short edge first run down the picture.
    QImage diritta = etichetta;
    std::string letto = letto_in(diritta);
    if (letto.empty()) {
        const QImage girata = etichetta.transformed(QTransform().rotate(90));
        letto = letto_in(girata);
        if (!letto.empty()) diritta = girata;
    }
    const int riga = riga_delle_barre(diritta);
    const std::vector<int> elementi =
        riga < 0 ? std::vector<int>() : elementi_della_riga(diritta, riga);
    std::printf("%s: %d x %d punti%s, letto \"%s\", barre %s punti, spazi %s\n", qPrintable(file),
                etichetta.width(), etichetta.height(),
                diritta.size() == etichetta.size() ? "" : " (girata)", letto.c_str(),
                larghezze(elementi, 0).c_str(), larghezze(elementi, 1).c_str());
    std::fflush(stdout);
    return !letto.empty();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "zpl" && std::string(argv[1]) != "dymo")) {
        std::fprintf(stderr, "uso: etichette_in_figura zpl|dymo CATTURA PREFISSO\n");
        return 2;
    }
    QFile cattura(QString::fromLocal8Bit(argv[2]));
    if (!cattura.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(cattura.errorString()));
        return 1;
    }
    const QByteArray dati = cattura.readAll();
    const etichette_lette lette =
        std::string(argv[1]) == "zpl" ? etichette_zpl(dati) : etichette_dymo(dati);
    if (!lette.errore.isEmpty() || lette.etichette.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[2],
                     lette.errore.isEmpty() ? "nessuna etichetta" : qPrintable(lette.errore));
        return 1;
    }
    bool letta_ogni = true;
    for (std::size_t i = 0; i < lette.etichette.size(); ++i) {
        const QString file = QString::fromLocal8Bit(argv[3]) + u'-' + QString::number(i + 1) +
                             QStringLiteral(".png");
        if (!lette.etichette[i].save(file)) {
            std::fprintf(stderr, "%s: non scrivibile\n", qPrintable(file));
            return 1;
        }
        if (!descrivi(lette.etichette[i], file)) letta_ogni = false;
    }
    return letta_ogni ? 0 : 1;
}
