// Every reader of the program's input files on about 1 MB of the worst input we know for it:
// time per read (and the process's peak memory, reset before each case), so that a reader
// that grows faster than its input shows. Each reads from memory or from a file written once.
#include "correzione/correzione.h"
#include "lavori/elenco.h"
#include "lavori/file_lavoro.h"
#include "memoria.h"
#include "modelli/catalogo_mo.h"
#include "modelli/modelli.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

constexpr int mega = 1 << 20;

// Runs leggi over and over, with the peak memory and the input's size.
template <class F> void misura(benchmark::State& stato, qint64 byte, F&& leggi) {
    // The reset comes after the caller has built its input, so the peak includes those bytes as
    // well as what the reader itself takes.
    azzera_picco();
    for (auto _ : stato)
        leggi();
    stato.counters["byte"] = double(byte);
    stato.counters["picco_MiB"] = double(picco_kib()) / 1024;
}

// Appends whole pieces until the size reaches byte, so the result can exceed it by up to one piece
// less a byte. A piece must not be empty, or the loop would not end.
QByteArray ripeti_fino_a(const QByteArray& inizio, const QByteArray& pezzo, int byte) {
    QByteArray d = inizio;
    while (d.size() < byte)
        d += pezzo;
    return d;
}

// --- Lists of codes ---
void elenco(benchmark::State& stato, const QByteArray& dati) {
    misura(stato, dati.size(), [&] {
        benchmark::DoNotOptimize(leggi_elenco(QStringLiteral("l.csv"), dati).righe.size());
    });
}
// One header line with over a million commas, then a single short row: the cost lies in the column
// names, not in the rows.
void elenco_intestazione_di_virgole(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice", ",", mega) + "\nA\n");
}
// Rows of 29 bytes, about 36,000 of them, all with the same code: the ordinary shape of a list, to
// compare the others with.
void elenco_righe(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice;descrizione\n", "ABC0000001;Articolo numero 1\n", mega));
}
// The header names two columns while the one row has more than half a million cells.
void elenco_una_riga_di_celle(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice,varie\nA", ",x", mega) + "\n");
}
// A single quoted cell filled with doubled quotes, each pair standing for one quote character. The
// closing quote comes only at the very end, so the cell is as long as the input.
void elenco_virgolette(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice\tvarie\nA\t\"", "\"\"", mega) + "\"\n");
}
// Valid UTF-8 up to the last line, where 0xff can never occur in UTF-8: a decoder learns that the
// text is not UTF-8 only after going through nearly all of it.
void elenco_utf8_errato_in_fondo(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice;descrizione\n", "ABC1;Caffè\n", mega) + "\xff\n");
}
// Here the first row already breaks UTF-8: 0xe8 is è in Windows-1252, but in UTF-8 it needs
// continuation bytes and a newline follows it.
void elenco_windows_1252(benchmark::State& s) {
    elenco(s, ripeti_fino_a("codice;descrizione\n", "ABC1;Caff\xe8\n", mega));
}

// --- Job files ---
void lavoro(benchmark::State& stato, const QByteArray& dati) {
    misura(stato, dati.size(), [&] {
        impostazioni_lavoro l;
        benchmark::DoNotOptimize(leggi_lavoro(QStringLiteral("l.ini"), dati, l).avvisi.size());
    });
}
// Every key is different, so any search through the keys or warnings gathered so far would show as
// time growing with the square of the input.
void lavoro_chiavi_sconosciute(benchmark::State& s) {
    QByteArray d = "[lavoro]\nversione = 1\n[x]\n";
    for (int i = 0; d.size() < mega; ++i)
        d += "chiave" + QByteArray::number(i) + " = 1\n";
    lavoro(s, d);
}
void lavoro_sezioni_e_commenti(benchmark::State& s) {
    lavoro(s, ripeti_fino_a("[lavoro]\nversione = 1\n", "; nota\n[foglio]\n\n", mega));
}

// --- Translation catalogues ---
QByteArray parole_le(std::initializer_list<std::uint32_t> p) {
    // Writes each word lowest byte first, whatever the machine's own order: 0x950412de becomes de
    // 12 04 95.
    QByteArray d;
    for (const std::uint32_t w : p)
        for (int i = 0; i < 4; ++i)
            d += char((w >> (8 * i)) & 0xff);
    return d;
}
// Every entry pointing at the whole file: the strings together far larger than it.
void catalogo_voci_sovrapposte(benchmark::State& stato) {
    // The header takes 28 bytes and each entry two 8-byte descriptors, so 65,534 entries fit. Each
    // descriptor gives length 1 MiB at offset 0, which adds up to about 128 GiB of text if every
    // string were copied.
    const std::uint32_t voci = (mega - 28) / 16;
    QByteArray d = parole_le({0x950412de, 0, voci, 28, 28 + 8 * voci, 0, 0});
    while (d.size() < mega)
        d += parole_le({std::uint32_t(mega), 0});
    misura(stato, d.size(), [&] { benchmark::DoNotOptimize(leggi_catalogo_mo(d).size()); });
}
// A well-formed catalogue of 1 MB: distinct entries, each read once.
void catalogo_un_mega_di_voci(benchmark::State& stato) {
    const std::uint32_t voci = mega / 62; // 16 bytes of tables and 46 of texts each
    QByteArray testi;
    std::vector<std::uint32_t> originali, traduzioni;
    // Offsets in the tables count from the start of the file, so the texts begin after the header
    // and both tables.
    const std::uint32_t inizio_testi = 28 + 16 * voci;
    for (std::uint32_t i = 0; i < voci; ++i) {
        for (const char* forma : {"Voce numero %08u", "Traduzione della voce %08u"}) {
            // Padding to eight digits keeps the originals in ascending byte order, as the MO
            // format requires: 00000009 sorts before 00000010.
            const QByteArray t =
                QByteArray(forma).replace("%08u", QByteArray::number(i).rightJustified(8, '0'));
            auto& tabella = *forma == 'V' ? originali : traduzioni;
            tabella.push_back(std::uint32_t(t.size()));
            // Taken before the text is appended, so it is where this text will start. The length
            // above leaves out the closing zero byte, which is still written.
            tabella.push_back(inizio_testi + std::uint32_t(testi.size()));
            testi += t + '\0';
        }
    }
    QByteArray d = parole_le({0x950412de, 0, voci, 28, 28 + 8 * voci, 0, 0});
    for (const std::uint32_t w : originali)
        d += parole_le({w});
    for (const std::uint32_t w : traduzioni)
        d += parole_le({w});
    d += testi;
    // Checked once outside the timing: a catalogue refused early would otherwise show up as a very
    // fast read.
    if (leggi_catalogo_mo(d).size() != qsizetype(voci)) {
        stato.SkipWithError("the catalogue was not read whole");
        return;
    }
    misura(stato, d.size(), [&] { benchmark::DoNotOptimize(leggi_catalogo_mo(d).size()); });
}
// The real Italian catalogue of glabels, when installed.
void catalogo_installato(benchmark::State& stato) {
    QFile f(cartelle_predefinite().traduzioni);
    if (!f.open(QIODevice::ReadOnly)) {
        stato.SkipWithError("catalogue not installed");
        return;
    }
    const QByteArray d = f.readAll();
    misura(stato, d.size(), [&] { benchmark::DoNotOptimize(leggi_catalogo_mo(d).size()); });
}

// --- Templates: one file of 1 MB of small templates, some repeated, some wrong ---
void modelli_un_file_grande(benchmark::State& stato) {
    QTemporaryDir cartella;
    const QString sistema = cartella.filePath(QStringLiteral("sistema"));
    QDir().mkpath(sistema);
    // The templates below give their size as A4, so the folder also gets a paper list defining
    // that name.
    QFile carte(QDir(sistema).filePath(QStringLiteral("paper-sizes.xml")));
    carte.open(QIODevice::WriteOnly);
    carte.write("<Glabels-paper-sizes><Paper-size id=\"A4\" name=\"A4\" width=\"210mm\" "
                "height=\"297mm\"/></Glabels-paper-sizes>\n");
    carte.close();
    QByteArray xml = "<Glabels-templates>\n";
    // At about 204 bytes each, a little over 5,000 templates fit. Part numbers restart at P0 after
    // P4999, so only the last ones are repeats.
    for (int i = 0; xml.size() < mega; ++i)
        xml += "<Template brand=\"B\" part=\"P" + QByteArray::number(i % 5000) +
               "\" size=\"A4\" description=\"d\"><Label-rectangle id=\"0\" width=\"72mm\" "
               "height=\"23mm\"><Layout nx=\"2\" ny=\"10\" x0=\"1mm\" y0=\"1mm\" dx=\"74.5mm\" "
               "dy=\"25mm\"/></Label-rectangle></Template>\n";
    xml += "</Glabels-templates>\n";
    QFile f(QDir(sistema).filePath(QStringLiteral("grande-templates.xml")));
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    f.close();
    // nessuno.mo is never created, so no translations add to the time. The template folder is read
    // from disk again in each iteration.
    const cartelle_modelli c{sistema, QString(), cartella.filePath(QStringLiteral("nessuno.mo"))};
    misura(stato, xml.size(),
           [&] { benchmark::DoNotOptimize(archivio_modelli::leggi(c).modelli().size()); });
}

// --- The correction file: 1 MB of printers ---
void correzioni_molte_stampanti(benchmark::State& stato) {
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("ktp0strv.conf"));
    QByteArray d = "[stampanti]\n";
    for (int i = 0; d.size() < mega; ++i)
        d += "Stampante" + QByteArray::number(i) + "\\spostamento_x=1.5\n";
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(d);
    f.close();
    // Built once, outside the timing: what is measured is looking up one printer, whose entry
    // stands near the start of the file.
    const archivio_correzioni a(file);
    misura(stato, d.size(),
           [&] { benchmark::DoNotOptimize(a.leggi(QStringLiteral("Stampante7")).spostamento_x); });
}

} // namespace

BENCHMARK(elenco_intestazione_di_virgole)->Unit(benchmark::kMillisecond);
BENCHMARK(elenco_righe)->Unit(benchmark::kMillisecond);
BENCHMARK(elenco_una_riga_di_celle)->Unit(benchmark::kMillisecond);
BENCHMARK(elenco_virgolette)->Unit(benchmark::kMillisecond);
BENCHMARK(elenco_utf8_errato_in_fondo)->Unit(benchmark::kMillisecond);
BENCHMARK(elenco_windows_1252)->Unit(benchmark::kMillisecond);
BENCHMARK(lavoro_chiavi_sconosciute)->Unit(benchmark::kMillisecond);
BENCHMARK(lavoro_sezioni_e_commenti)->Unit(benchmark::kMillisecond);
BENCHMARK(catalogo_voci_sovrapposte)->Unit(benchmark::kMillisecond);
BENCHMARK(catalogo_un_mega_di_voci)->Unit(benchmark::kMillisecond);
BENCHMARK(catalogo_installato)->Unit(benchmark::kMillisecond);
BENCHMARK(modelli_un_file_grande)->Unit(benchmark::kMillisecond);
BENCHMARK(correzioni_molte_stampanti)->Unit(benchmark::kMillisecond);
