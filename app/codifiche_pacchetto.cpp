// The coding types as the package's texts name them (the Debian description, the AppStream
// metadata): one line a row of the program's own table, in the list's order, its type code, its
// list entry without the code and its English name, separated by tabs. The build writes the
// texts from these lines, so they name every type the program makes.
#include "encoding/tipi_codifica.h"

#include <array>
#include <cstdio>

namespace {

// English names, in the table's order: a row added to the table without its name here does
// not compile.
constexpr std::array<const char*, numero_tipi_codifica> nomi_inglesi = {
    "2 of 5 Matrix",
    "2 of 5 Industrial",
    "Interleaved 2 of 5",
    "Code 39",
    "Code 32 (Italian Pharmacode)",
    "EAN-8",
    "EAN-13",
    "UPC-A",
    "Code 128 (set B)",
    "Data Matrix",
    "GS1 DataMatrix",
    "QR Code",
    "GS1-128",
};
static_assert(nomi_inglesi.back() != nullptr);

} // namespace

int main() {
    for (const riga_tipo_codifica& r : tipi_codifica) {
        const QString voce = QString::fromUtf16(r.voce.data(), qsizetype(r.voce.size()));
        const QString codice = QString::fromUtf16(r.codice.data(), qsizetype(r.codice.size()));
        const QString nome = voce.endsWith(QStringLiteral(" [") + codice + u']')
                                 ? voce.chopped(codice.size() + 3)
                                 : voce;
        std::printf("%s\t%s\t%s\n", codice.toUtf8().constData(), nome.toUtf8().constData(),
                    nomi_inglesi[std::size_t(r.tipo)]);
    }
    return 0;
}
