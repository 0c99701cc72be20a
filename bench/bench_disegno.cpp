// One Code 39 symbol of 20 characters with its text, at 1200 dpi, on Qt's PDF writer and on
// the picture.
#include "encoding/codifica.h"
#include "platform/immagine.h"
#include "platform/superficie_pagine.h"
#include "render/disegna_barre.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString codice = QStringLiteral("ABCDEFGHIJ0123456789");

// Positions are in millimetres but are stored as pixels, so the caller must have set
// ScaleMode(unita_pixel) first. The 12 mm height and the 0.39 mm passed to the drawing are
// converted the same way.
void un_simbolo(oggetto_grafico& o, double x_mm, double y_mm) {
    o.CurrentX(o.ScaleX(x_mm, unita_millimetri, unita_pixel));
    o.CurrentY(o.ScaleY(y_mm, unita_millimetri, unita_pixel));
    const riga_tipo_codifica& tipo = riga_di(tipo_codifica::codice_39);
    disegna_barre(o, codifica(tipo, codice), codice, &tipo,
                  o.ScaleY(12, unita_millimetri, unita_pixel),
                  o.ScaleX(0.39, unita_millimetri, unita_pixel), db_stampa_codice);
}

// Each iteration writes a whole PDF of simboli symbols, so the time includes writing the file.
void pdf(benchmark::State& stato) {
    constexpr int simboli = 40;
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("b.pdf"));
    qint64 byte = 0;
    for (auto _ : stato) {
        QPrinter printer(QPrinter::HighResolution);
        prepara_pdf(printer, file, 1200);
        superficie_pagine o(printer);
        o.ScaleMode(unita_pixel);
        for (int i = 0; i < simboli; ++i)
            un_simbolo(o, 10 + 100 * (i % 2), 5 + 14 * (i / 2));
        o.EndDoc();
        byte = QFileInfo(file).size();
    }
    stato.SetItemsProcessed(stato.iterations() * simboli);
    stato.counters["byte_per_simbolo"] = double(byte) / simboli;
}

void figura(benchmark::State& stato) {
    immagine_qt o(1200, 1200);
    // Millimetres become 1440ths of an inch, 150 mm giving about 8504. The size is set before the
    // switch to pixels, since these numbers are not pixel counts.
    o.Width(150 / 25.4 * 1440);
    o.Height(30 / 25.4 * 1440);
    o.ScaleMode(unita_pixel);
    for (auto _ : stato) {
        un_simbolo(o, 5, 5);
        benchmark::DoNotOptimize(o.immagine().constBits());
    }
    stato.SetItemsProcessed(stato.iterations());
}

} // namespace

BENCHMARK(pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(figura)->Unit(benchmark::kMicrosecond);
