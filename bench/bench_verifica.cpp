// The preflight of a 999-label sheet job: the whole PDF made as --pdf makes it, its labels read
// back at 300 dpi (each place of the sheet once).
#include "common/messaggi.h"
#include "job/impostazioni.h"
#include "platform/verifica.h"

#include <QPageSize>

#include <benchmark/benchmark.h>

namespace {

class sempre_si : public finestra_messaggi {
  public:
    int mostra(const QString&, int, const QString&) override { return risposta_si; }
};

void verifica_999(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC1234");
    imp.copie = QStringLiteral("999");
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
BENCHMARK(verifica_999)->Unit(benchmark::kMillisecond);

} // namespace
