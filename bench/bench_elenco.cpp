// A list of different codes against one code many times, to a PDF through Qt's PDF writer onto
// the checked file writer; and the list through the program's own PDF writer onto a file, as
// the command line's --pdf makes it. Time per label, and the peak memory of each job (the
// process's peak is reset before each, /proc/self/clear_refs).
#include "common/messaggi.h"
#include "job/lavoro.h"
#include "lavori/elenco.h"
#include "memoria.h"
#include "platform/schermo.h"
#include "platform/scrittura_file.h"
#include "platform/superficie_pagine.h"

#include "pdf/superficie_pdf.h"
#include "platform/verifica.h"
#include "sempre_si.h"
#include "support/scrittore_qt.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

impostazioni_etichette lavoro_pieno() {
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC1234567");
    imp.des = QStringLiteral("Descrizione dell'articolo");
    imp.varie = QStringLiteral("Varie in fondo");
    imp.opt_stampa = true;
    imp.opt_video = false;
    return imp;
}

// One job to a PDF: the labels drawn, the file put in place.
bool al_pdf(const QString& file, impostazioni_etichette& imp,
            const std::vector<voce_elenco>* elenco) {
    file_in_scrittura uscita(file);
    if (!uscita.apri()) return false;
    QPdfWriter scrittore(&uscita);
    prepara_pdf(scrittore, QPageSize::A4, 1200);
    superficie_pagine bersaglio(scrittore);
    bersaglio.Font(font_predefinito());
    destinazione_documento documento(bersaglio, [&] { return bersaglio.errore(); });
    ambiente_destinazione amb(documento);
    return ok_Click(imp, amb, elenco) == esito_lavoro::completato && uscita.conferma();
}

void misura(benchmark::State& stato, qint64 etichette, long picco) {
    stato.counters["etichette"] = double(etichette);
    stato.counters["s_per_etichetta"] =
        benchmark::Counter(double(etichette), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    stato.counters["picco_MiB"] = double(picco) / 1024;
}

// One job to a PDF file through the program's own writer.
bool al_pdf_proprio(const QString& file, impostazioni_etichette& imp,
                    const std::vector<voce_elenco>* elenco) {
    file_in_scrittura uscita(file);
    if (!uscita.apri()) return false;
    superficie_pdf o(uscita, QSizeF(595.2756, 841.8898), 1200);
    o.Font(font_predefinito());
    destinazione_documento documento(o, [&] { return o.errore(); });
    ambiente_destinazione amb(documento);
    return ok_Click(imp, amb, elenco) == esito_lavoro::completato && o.fine() && uscita.conferma();
}

// n rows, each its own code and description.
QByteArray csv_di(int n) {
    QByteArray csv = "codice;descrizione\n";
    for (int i = 1; i <= n; ++i)
        csv += QStringLiteral("ABC%1;Articolo numero %1\n").arg(i, 7, 10, QChar(u'0')).toLatin1();
    return csv;
}

// A list of n rows, one label each; reading and checking the list is part of the job.
template <bool proprio> void elenco(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    const int n = int(stato.range(0));
    const QByteArray csv = csv_di(n);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("elenco.pdf"));
    long picco = 0;
    for (auto _ : stato) {
        azzera_picco();
        impostazioni_etichette imp = lavoro_pieno();
        const esame_elenco esame =
            esamina_elenco(leggi_elenco(QStringLiteral("elenco.csv"), csv), imp.regole);
        const bool fatto =
            proprio ? al_pdf_proprio(file, imp, &esame.voci) : al_pdf(file, imp, &esame.voci);
        if (!esame.primo_rifiuto.isEmpty() || !fatto) stato.SkipWithError("job failed");
        picco = std::max(picco, picco_kib());
    }
    imposta_finestra_messaggi(nullptr);
    misura(stato, n, picco);
}

void singolo_999_pdf(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("singolo.pdf"));
    long picco = 0;
    for (auto _ : stato) {
        azzera_picco();
        impostazioni_etichette imp = lavoro_pieno();
        imp.copie = QStringLiteral("999");
        if (!al_pdf(file, imp, nullptr)) stato.SkipWithError("job failed");
        picco = std::max(picco, picco_kib());
    }
    imposta_finestra_messaggi(nullptr);
    misura(stato, 999, picco);
}

} // namespace

BENCHMARK(singolo_999_pdf)->Unit(benchmark::kMillisecond)->UseRealTime();
void elenco_pdf(benchmark::State& stato) {
    elenco<false>(stato);
}
void elenco_pdf_proprio(benchmark::State& stato) {
    elenco<true>(stato);
}

BENCHMARK(elenco_pdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(elenco_pdf_proprio)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
