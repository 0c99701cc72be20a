#include "destinazioni.h"

#include "common/messaggi.h"

#include <QBuffer>

#include <cmath>

finestra_anteprima& destinazione_lavoro::carica_anteprima() {
    errore_fatale(5, QStringLiteral("anteprima chiesta a una destinazione su carta"));
}

QString testo_non_scrivibile(const QString& file, const QString& motivo) {
    return QStringLiteral("Impossibile scrivere il file ") + file + QStringLiteral(": ") + motivo;
}

correzione_stampante destinazione_stampante::correzione() {
    const correzione_stampante conservata =
        archivio_correzioni().leggi(stampa.printer.printerName());
    return correggi ? correggi(conservata) : conservata;
}

finestra_anteprima& destinazione_anteprima::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = crea();
    return *finestra;
}

pagina_vuota::pagina_vuota(const QPageSize& pagina, const carattere_font& font) {
    // The page's size only: nothing is written.
    scrittore = std::make_unique<QPdfWriter>(&nulla);
    prepara_pdf(*scrittore, pagina, 1200);
    bersaglio = std::make_unique<stampante_qt>(*scrittore);
    bersaglio->Font(font);
}

destinazione_figura::destinazione_figura(const QPageSize& p, const carattere_font& font, double d,
                                         correzione_stampante c)
    : dpi(d), pagina(p, font), correzione_figura(c) {}

finestra_anteprima& destinazione_figura::carica_anteprima() {
    finestra = std::make_unique<anteprima_senza_finestra>(dpi);
    return *finestra;
}

oggetto_grafico* destinazione_figura::finestra_figura() const {
    return finestra ? &finestra->figura : nullptr;
}

const QImage& destinazione_figura::figura() const {
    static const QImage nessuna;
    return finestra ? finestra->figura.immagine() : nessuna;
}

namespace {

// The largest resolution at which a page of that size in twips makes a whole picture.
int dpi_massimi(double larghezza_twip, double altezza_twip) {
    const double lato = std::max(larghezza_twip, altezza_twip);
    int d = int(pixel_massimi_immagine * twip_per_pollice / lato) + 1;
    while (d > 1 && std::round(lato / twip_per_pollice * d) > pixel_massimi_immagine)
        --d;
    return d;
}

} // namespace

destinazione_png::destinazione_png(const QString& f, const QPageSize& p, const carattere_font& font,
                                   double d, correzione_stampante c)
    : destinazione_figura(p, font, d, c), file(f) {
    larghezza = documento().Width();
    altezza = documento().Height();
}

QString destinazione_png::prepara() {
    // The picture has the page's size, all of it.
    if (std::round(std::max(larghezza, altezza) / twip_per_pollice * dpi) > pixel_massimi_immagine)
        return testo_non_scrivibile(
            file, QStringLiteral("a ") + QString::number(dpi) +
                      QStringLiteral(" dpi l'immagine supera ") +
                      QString::number(pixel_massimi_immagine) +
                      QStringLiteral(" punti per lato; questa pagina ammette al massimo ") +
                      QString::number(dpi_massimi(larghezza, altezza)) + QStringLiteral(" dpi"));
    uscita.emplace(file);
    if (!uscita->apri()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}

QString destinazione_png::conferma() {
    // A job of no labels leaves a blank picture: no page to write.
    if (figura().isNull() || !finestra_figura()->pagina_usata())
        return testo_non_scrivibile(file, QStringLiteral("nessuna pagina prodotta"));
    // Encoded in memory first: the encoder never meets the device's errors, the writer does.
    QByteArray png;
    QBuffer codifica(&png);
    codifica.open(QIODevice::WriteOnly);
    if (!figura().save(&codifica, "PNG"))
        return testo_non_scrivibile(file, QStringLiteral("immagine non codificata"));
    uscita->write(png);
    if (!uscita->conferma()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}

destinazione_pdf::destinazione_pdf(const QString& f, const QPageSize& pagina,
                                   const carattere_font& c, double d, double punti,
                                   correzione_stampante corr)
    : file(f), pagina_punti(pagina.size(QPageSize::Point)), font(c), dpi(d), dpi_punti(punti),
      correzione_pdf(corr) {}

QString destinazione_pdf::prepara() {
    uscita.emplace(file);
    if (!uscita->apri()) return testo_non_scrivibile(file, uscita->errore());
    pdf = std::make_unique<superficie_pdf>(*uscita, pagina_punti, dpi);
    pdf->Font(font);
    pdf->informazioni(titolo, QStringLiteral("ktp0strv"));
    return {};
}

QString destinazione_pdf::consegna() {
    // A fault of the file itself is the file's to report, in its own words, after the job.
    return uscita->fallito() ? QString() : pdf->errore();
}

QString destinazione_pdf::conferma() {
    if (!pdf->disegnato())
        return testo_non_scrivibile(file, QStringLiteral("nessuna pagina prodotta"));
    if (!uscita->fallito() && !(pdf->fine() && pdf->scrittore().chiuso()))
        return testo_non_scrivibile(
            file, pdf->errore().isEmpty() ? QStringLiteral("documento incompleto") : pdf->errore());
    if (!uscita->conferma()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}
