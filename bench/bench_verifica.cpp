// The preflight of a 999-label sheet job: the whole PDF made as --pdf makes it, its labels read
// back at 300 dpi (each place of the sheet once).
#include "common/messaggi.h"
#include "job/impostazioni.h"
#include "platform/verifica.h"
#include "sempre_si.h"

#include <QPageSize>

#include <benchmark/benchmark.h>

namespace {

// The job's labels, 999 of them: the default one, one with a description (its ink looked at
// against the bars), and narrow spaces of one dot that ZXing does not read (the second reader
// and the measured cause).
impostazioni_etichette lavoro(int quale) {
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC1234");
    imp.copie = QStringLiteral("999");
    if (quale == 1) imp.des = QStringLiteral("Articolo numero 1");
    if (quale == 2) {
        imp.cbo_tipo = QStringLiteral("Codice 128 (Codifica B) [128B]");
        imp.regole = ricava_tipo_codifica(imp.cbo_tipo);
        imp.codice = QStringLiteral("ABC123");
        imp.larghezza_barre = QStringLiteral("0.17");
        imp.d_sinistra = QStringLiteral("1.04");
    }
    return imp;
}

void verifica_999(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    const impostazioni_etichette imp = lavoro(int(stato.range(0)));
    documento_destinazione d;
    d.pagina_punti = QPageSize(QPageSize::A4).size(QPageSize::Point);
    bool leggibili = false;
    for (auto _ : stato) {
        const esito_verifica e = verifica_foglio(imp, d, 300);
        leggibili = e.leggibili;
        benchmark::DoNotOptimize(e);
    }
    imposta_finestra_messaggi(nullptr);
    if (!leggibili) stato.SkipWithError("the labels did not read");
}
BENCHMARK(verifica_999)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
