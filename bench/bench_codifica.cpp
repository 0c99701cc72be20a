/*
 * Times the bar encoder alone, with no drawing: one benchmark body takes the symbology and text
 * from each registration.
 */
#include "encoding/codifica.h"

#include <benchmark/benchmark.h>

namespace {

void codifica(benchmark::State& stato, const char16_t* tipo, QString codice) {
    for (auto _ : stato)
        benchmark::DoNotOptimize(codifica_barre(tipo, codice));
    stato.SetItemsProcessed(stato.iterations());
}

// Repeats the alphabet: 99 from 12 characters is eight rounds plus the first three.
QString lungo(QStringView alfabeto, int n) {
    QString t;
    for (int i = 0; i < n; ++i)
        t.append(alfabeto[i % alfabeto.size()]);
    return t;
}

} // namespace

BENCHMARK_CAPTURE(codifica, codice_128_di_99, u"128B", lungo(u"Abc-123 xyz~", 99));
BENCHMARK_CAPTURE(codifica, codice_39_di_99, u"39", lungo(u"ABC-123 XYZ$", 99));
BENCHMARK_CAPTURE(codifica, ean13, u"EAN13", QStringLiteral("4006381333931"));

BENCHMARK_MAIN();
