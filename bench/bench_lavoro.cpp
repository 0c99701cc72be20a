// A job of 999 labels on the default sheet (Code 39 "ABC1234567", every text filled) to a PDF
// at the printer's resolution and to the preview picture; beside it, the same sheet made with
// GNU barcode and ps2pdf, measured in the same run.
#include "common/messaggi.h"
#include "job/lavoro.h"
#include "platform/stampante_programma.h"
#include "sempre_si.h"
#include "ui/ambiente_qt.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

impostazioni_etichette lavoro_pieno() {
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = QStringLiteral("ABC1234567");
    imp.des = QStringLiteral("Descrizione dell'articolo");
    imp.varie = QStringLiteral("Varie in fondo");
    imp.cl1 = QStringLiteral("Libero 1");
    imp.cl2 = QStringLiteral("Libero 2");
    imp.cl3 = QStringLiteral("Libero 3");
    imp.copie = QStringLiteral("999");
    return imp;
}

void pdf_999(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("etichette.pdf"));
    qint64 byte = 0;
    int dpi = 0;
    for (auto _ : stato) {
        stampante_programma stampante;
        stampante.printer.setOutputFormat(QPrinter::PdfFormat);
        stampante.printer.setOutputFileName(file);
        dpi = stampante.printer.resolution();
        destinazione_stampante alla_stampante(stampante);
        ambiente_destinazione amb(alla_stampante);
        impostazioni_etichette imp = lavoro_pieno();
        if (ok_Click(imp, amb) != esito_lavoro::completato) stato.SkipWithError("job failed");
        byte = QFileInfo(file).size();
    }
    imposta_finestra_messaggi(nullptr);
    stato.counters["byte"] = double(byte);
    stato.counters["dpi"] = dpi;
}

void anteprima_999(benchmark::State& stato) {
    sempre_si si;
    imposta_finestra_messaggi(&si);
    KTF1STRV::modo_modale() = [](KTF1STRV&) {};
    stampante_programma stampante;
    for (auto _ : stato) {
        anteprima_qt video(stampante, nullptr);
        ambiente_destinazione amb(video);
        impostazioni_etichette imp = lavoro_pieno();
        ok_Click(imp, amb);
    }
    imposta_finestra_messaggi(nullptr);
}

void gnu_barcode_999(benchmark::State& stato) {
    QTemporaryDir cartella;
    const QString codici = cartella.filePath(QStringLiteral("codici.txt"));
    const QString ps = cartella.filePath(QStringLiteral("etichette.ps"));
    const QString pdf = cartella.filePath(QStringLiteral("etichette.pdf"));
    {
        // The inner block closes the file, and so flushes it, before barcode opens it by name. It
        // holds one code per line, 999 in all, to match the other two jobs.
        QFile f(codici);
        if (!f.open(QIODevice::WriteOnly)) return stato.SkipWithError("cannot write");
        for (int i = 0; i < 999; ++i)
            f.write("ABC1234567\n");
    }
    qint64 byte = 0;
    for (auto _ : stato) {
        QProcess barcode;
        // Code 39 without a check character, in millimetres, on A4. The table 2x10 puts 20 labels
        // on a page, so 999 labels take 50 pages. Starting both programs is part of the measured
        // time.
        barcode.start(QStringLiteral("barcode"),
                      {QStringLiteral("-e"), QStringLiteral("39"), QStringLiteral("-c"),
                       QStringLiteral("-u"), QStringLiteral("mm"), QStringLiteral("-t"),
                       QStringLiteral("2x10+1+1"), QStringLiteral("-p"), QStringLiteral("a4"),
                       QStringLiteral("-i"), codici, QStringLiteral("-o"), ps});
        // The -1 removes QProcess's default 30 second limit. A program that cannot be started also
        // ends here, since waitForFinished then returns false.
        if (!barcode.waitForFinished(-1) || barcode.exitCode() != 0)
            return stato.SkipWithError("GNU barcode failed");
        QProcess ps2pdf;
        ps2pdf.start(QStringLiteral("ps2pdf"), {ps, pdf});
        if (!ps2pdf.waitForFinished(-1) || ps2pdf.exitCode() != 0)
            return stato.SkipWithError("ps2pdf failed");
        byte = QFileInfo(pdf).size();
    }
    stato.counters["byte"] = double(byte);
}

} // namespace

BENCHMARK(pdf_999)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(anteprima_999)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(gnu_barcode_999)->Unit(benchmark::kMillisecond)->MinTime(2);
