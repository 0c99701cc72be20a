#include "pdf.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cmath>

immagine_grigia in_grigio(const QImage& immagine) {
    const QImage g = immagine.convertToFormat(QImage::Format_Grayscale8);
    immagine_grigia r;
    r.larghezza = g.width();
    r.altezza = g.height();
    r.punti.resize(std::size_t(r.larghezza) * std::size_t(r.altezza));
    // Copied row by row because QImage pads each scan line to a multiple of four bytes, while
    // punti has no gaps: a picture 5 dots wide has 8-byte lines, yet its row 2 starts at
    // punti[10].
    for (int y = 0; y < r.altezza; ++y)
        std::copy_n(g.constScanLine(y), r.larghezza,
                    r.punti.begin() + std::ptrdiff_t(y) * r.larghezza);
    return r;
}

QImage rasterizza_pdf(const QString& pdf, int dpi, int pagina) {
    QTemporaryDir cartella;
    const QString radice = cartella.filePath(QStringLiteral("pagina"));
    QProcess p;
    // With -singlefile the output name is the root plus ".pgm", with no page number to work out.
    // The picture is loaded before the return, when the temporary folder goes away.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-f"), QString::number(pagina),
             QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"), pdf,
             radice});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    // This setting is global to the process and stays off after the call.
    QImageReader::setAllocationLimit(0); // a whole page at printer resolution is large
    return QImage(radice + QStringLiteral(".pgm"));
}

QImage rasterizza_pdf_gs(const QString& pdf, int dpi, int pagina) {
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("pagina.pgm"));
    QProcess p;
    p.start(QStringLiteral("gs"),
            {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
             QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pgmraw"),
             QStringLiteral("-r") + QString::number(dpi),
             QStringLiteral("-dFirstPage=") + QString::number(pagina),
             QStringLiteral("-dLastPage=") + QString::number(pagina),
             QStringLiteral("-sOutputFile=") + file, pdf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    QImageReader::setAllocationLimit(0);
    return QImage(file);
}

int pagine_pdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pagina_pdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+) pts"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {
QByteArray gonfia(const QByteArray& compresso) {
    QByteArray uscita;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresso.data()));
    z.avail_in = uInt(compresso.size());
    char blocco[65536];
    int esito;
    // Empties the output block as often as needed, whatever the inflated size. The loop ends at
    // the end of the stream or at any error, and what was inflated until then is returned; data
    // that isn't zlib's gives an empty result.
    do {
        z.next_out = reinterpret_cast<Bytef*>(blocco);
        z.avail_out = sizeof blocco;
        esito = inflate(&z, Z_NO_FLUSH);
        uscita.append(blocco, qsizetype(sizeof blocco - z.avail_out));
    } while (esito == Z_OK);
    inflateEnd(&z);
    return uscita;
}
} // namespace

long operazioni_pdf(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray dati = f.readAll();
    long operazioni = 0;
    // The white space after an operator is only looked at, not consumed, so it can also introduce
    // the next one: in "re\nl\n" both are counted.
    static const QRegularExpression operatore(QStringLiteral("(?:^|\\s)(re|l)(?=\\s)"));
    qsizetype da = 0;
    for (;;) {
        // Streams are found by their keywords alone, without parsing the PDF's objects. The body
        // starts after the keyword's 6 letters and its line end.
        const qsizetype inizio = dati.indexOf("stream", da);
        if (inizio < 0) break;
        qsizetype corpo = inizio + 6;
        if (dati.mid(corpo, 2) == "\r\n")
            corpo += 2;
        else if (dati.mid(corpo, 1) == "\n")
            corpo += 1;
        const qsizetype fine = dati.indexOf("endstream", corpo);
        if (fine < 0) break;
        const QByteArray grezzo = dati.mid(corpo, fine - corpo);
        QByteArray testo = gonfia(grezzo);
        // A stream that doesn't inflate is searched as it stands, which covers uncompressed
        // content.
        if (testo.isEmpty()) testo = grezzo;
        auto it = operatore.globalMatch(QString::fromLatin1(testo));
        while (it.hasNext()) {
            it.next();
            ++operazioni;
        }
        // Steps over the whole "endstream", whose tail would otherwise match as the next "stream".
        da = fine + 9;
    }
    return operazioni;
}

cartella_temporanea::cartella_temporanea() {
    QTemporaryDir d(QDir::tempPath() + QStringLiteral("/ktp-XXXXXX"));
    // The folder must outlive this local object; the destructor removes it instead.
    d.setAutoRemove(false);
    percorso = d.path();
}

cartella_temporanea::~cartella_temporanea() {
    QDir(percorso).removeRecursively();
}

QByteArray contenuto_file(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illeggibile>");
}

void metti_file(const QString& file, const QByteArray& dati) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(dati);
}

QStringList voci_cartella(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
}

unsigned permessi_file(const QString& file) {
    struct stat st {};
    // Keeps the set-user, set-group and sticky bits with the nine access bits, and drops the file
    // type: 0100644 gives 0644.
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<int> elementi_prima_etichetta(const QImage& pagina, int dpi) {
    // Halfway down the label, 12.5 mm from the top of the page: row 147 at 300 dpi. The scan then
    // runs from dot 13 up to 860, two dots inside the label's edges.
    const int y = int((1 + 23 / 2.0) / 25.4 * dpi);
    const int da = int(1 / 25.4 * dpi) + 2, a = int(73 / 25.4 * dpi) - 2;
    std::vector<int> larghezze;
    bool nero = false;
    int inizio = -1;
    for (int x = da; x < a; ++x) {
        const bool n = qGray(pagina.pixel(x, y)) < 128;
        if (inizio < 0) {
            if (n) inizio = x, nero = true;
            continue;
        }
        // A width is stored only when the colour changes, so the white after the last bar is never
        // added.
        if (n != nero) {
            larghezze.push_back(x - inizio);
            inizio = x;
            nero = n;
        }
    }
    return larghezze;
}

QRect etichetta_predefinita(int k, int dpi) {
    const double px = dpi / 25.4;
    const int r = k / 2, c = k % 2;
    // The steps are label plus gap: 72 + 2.5 mm across and 23 + 2 mm down. Label 3 is row 1,
    // column 1, so it starts at 75.5 and 26 mm, which is (892, 307) at 300 dpi.
    return QRect(int(std::lround((1 + 74.5 * c) * px)), int(std::lround((1 + 25 * r) * px)),
                 int(std::lround(72 * px)), int(std::lround(23 * px)));
}

immagine_grigia simbolo_in_alto(const QImage& pagina, const QRect& etichetta) {
    // Clear of the corner marks (1 mm long) at the left and right edges, the whole height.
    const int bordo = etichetta.width() / 36 + 1;
    const QRect dentro = etichetta.adjusted(bordo, 0, -bordo, 0).intersected(pagina.rect());
    const auto nera = [&](int y, int& da, int& a) {
        da = -1;
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128) {
                if (da < 0) da = x;
                a = x;
            }
        return da >= 0;
    };
    // The extents start reversed, so the first row with ink sets both.
    int sinistra = dentro.right(), destra = dentro.left(), alto = -1, basso = -1;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
        int da = 0, a = 0;
        if (!nera(y, da, a)) {
            if (alto >= 0) break;
            continue;
        }
        if (alto < 0) alto = y;
        basso = y;
        sinistra = std::min(sinistra, da);
        destra = std::max(destra, a);
    }
    immagine_grigia g;
    if (alto < 0) return g;
    // White left on all four sides, as barcode readers need a quiet zone: ink of 200 x 100 dots
    // gives a picture of 280 x 180.
    const int margine = 40;
    g.larghezza = destra - sinistra + 1 + 2 * margine;
    g.altezza = basso - alto + 1 + 2 * margine;
    g.punti.assign(std::size_t(g.larghezza) * std::size_t(g.altezza), 255);
    for (int y = alto; y <= basso; ++y)
        for (int x = sinistra; x <= destra; ++x)
            g.punti[std::size_t(y - alto + margine) * std::size_t(g.larghezza) +
                    std::size_t(x - sinistra + margine)] = std::uint8_t(qGray(pagina.pixel(x, y)));
    return g;
}
