// The PDF writer: 999 labels of Code 39 on 50 pages of the default sheet, drawn as groups (one
// form per distinct label) and as plain drawing; the label job itself through the PDF target;
// and 50,000 pages, for the memory the document keeps.
#include "../tests/pdf/foglio_prova.h"

#include "common/messaggi.h"
#include "job/lavoro.h"
#include "pdf/superficie_pdf.h"

#include "platform/verifica.h"
#include "sempre_si.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

namespace {

QSizeF a4() {
    return {595.2756, 841.8898};
}

// Takes every byte and keeps none: what is measured is the writer's own memory.
class scarico : public QIODevice {
  public:
    scarico() { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override { return n; }
};

// The peak resident memory since the last reset, in kB (Linux).
long picco_kb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:")) return riga.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}
void azzera_picco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void etichette_999(benchmark::State& stato) {
    const bool gruppi = stato.range(0) != 0;
    qint64 byte = 0;
    scrittore_pdf::conteggio c;
    for (auto _ : stato) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        superficie_pdf o(b, a4(), 1200);
        disegna_foglio_etichette(o, 999, gruppi);
        if (!o.fine()) stato.SkipWithError("PDF non scritto");
        byte = b.size();
        c = o.scrittore().conta();
    }
    stato.counters["byte"] = double(byte);
    stato.counters["pagine"] = c.pagine;
    stato.counters["moduli"] = c.moduli;
    stato.counters["contenuti"] = c.contenuti;
}

void pagine_molte(benchmark::State& stato) {
    const int pagine = int(stato.range(0));
    qint64 byte = 0;
    long picco = 0;
    for (auto _ : stato) {
        azzera_picco();
        scarico s;
        superficie_pdf o(s, a4(), 1200);
        disegna_foglio_etichette(o, pagine * 20, true);
        if (!o.fine()) stato.SkipWithError("PDF non scritto");
        byte = o.scrittore().byte_scritti();
        picco = picco_kb();
    }
    stato.counters["byte"] = double(byte);
    stato.counters["picco_kB"] = double(picco);
}

void lavoro_999(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    qint64 byte = 0;
    for (auto _ : stato) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        superficie_pdf o(b, a4(), 1200);
        destinazione_documento documento(o, [&] { return o.errore(); });
        ambiente_destinazione amb(documento);
        impostazioni_etichette imp = impostazioni_predefinite();
        imp.codice = QStringLiteral("ABC1234567");
        imp.des = QStringLiteral("Descrizione dell'articolo");
        imp.varie = QStringLiteral("Varie in fondo");
        imp.copie = QStringLiteral("999");
        imp.opt_stampa = true;
        imp.opt_video = false;
        if (ok_Click(imp, amb) != esito_lavoro::completato || !o.fine())
            stato.SkipWithError("job failed");
        byte = b.size();
    }
    imposta_finestra_messaggi(nullptr);
    stato.counters["byte"] = double(byte);
}

} // namespace

BENCHMARK(etichette_999)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(lavoro_999)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(pagine_molte)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
