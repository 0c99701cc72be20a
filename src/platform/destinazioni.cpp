/*
 * Supplies the documents, pictures and deliveries of the destinations a label job can have. A file
 * destination is used in order: prepara opens the output, the job draws or a finished PDF is
 * taken, and conferma completes the file. The PDF's documento and both conferma methods use
 * uscita, which prepara alone fills. Failures come back as text, and an empty string means there
 * is nothing to report. The come_documento methods put the same settings in a plain structure,
 * from which the document can be made again.
 */
#include "destinazioni.h"

#include "common/messaggi.h"
#include "modelli/pagina_modello.h"

#include <QBuffer>

#include <cmath>

finestra_anteprima& destinazione_lavoro::carica_anteprima() {
    // The base class has no picture to give and no return follows, so the code relies on
    // errore_fatale not coming back.
    errore_fatale(5, QStringLiteral("anteprima chiesta a una destinazione su carta"));
}

QString testo_non_scrivibile(const QString& file, const QString& motivo) {
    return QStringLiteral("Impossibile scrivere il file ") + file + QStringLiteral(": ") + motivo;
}

correzione_stampante destinazione_stampante::correzione() {
    // Looked up by name at each call, so a change of printer brings its own correction.
    const correzione_stampante conservata =
        archivio_correzioni().leggi(stampa.printer.printerName());
    // correggi receives the stored values, so it can replace one of them and keep the others.
    return correggi ? correggi(conservata) : conservata;
}

double destinazione_anteprima::risoluzione() {
    return stampa.carta_di_etichette() ? stampa.risoluzione() : 0;
}

finestra_anteprima& destinazione_anteprima::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = crea(stampa.etichetta_girata());
    return *finestra;
}

namespace {

// A PDF of that paper as the program makes it, drawn on 1200 dots per inch.
documento_destinazione pdf_della_pagina(QSizeF pagina_punti, const carattere_font& font,
                                        double dpi_punti, correzione_stampante c) {
    documento_destinazione d;
    d.pagina_punti = pagina_punti;
    d.dpi_documento = 1200;
    d.dpi_punti = dpi_punti;
    d.correzione = c;
    d.font = font;
    return d;
}

// The printer's document: its paper, its grid, its correction, font and title.
documento_destinazione documento_della_stampante(stampante_programma& stampa,
                                                 correzione_stampante c) {
    documento_destinazione d;
    d.pagina_punti = stampa.pagina_punti();
    d.inizio_punti = stampa.inizio_dei_punti_carta();
    d.girata = stampa.etichetta_girata();
    // On a printer the drawing grid and the module's grid are the same dots; a PDF may have two
    // different ones.
    d.dpi_documento = d.dpi_punti = stampa.risoluzione();
    d.correzione = c;
    d.font = stampa.bersaglio.Font();
    d.titolo = stampa.printer.docName();
    return d;
}

} // namespace

documento_destinazione destinazione_stampante::come_documento() {
    // Goes through correzione(), so the values given for this job by correggi are in the
    // description too.
    return documento_della_stampante(stampa, correzione());
}

documento_destinazione destinazione_anteprima::come_documento() {
    // The preview keeps the base class's correzione(), which is a default one, so the stored
    // correction is read here directly: the description is of the printer's document, not of the
    // picture.
    return documento_della_stampante(stampa,
                                     archivio_correzioni().leggi(stampa.printer.printerName()));
}

// pagina is built from pagina_punti, so the class must keep declaring pagina_punti first: members
// are initialised in declaration order, whatever the order of this list.
destinazione_figura::destinazione_figura(const QPageSize& p, const carattere_font& f, double d,
                                         correzione_stampante c)
    : dpi(d), pagina_punti(punti_della_pagina(p)), pagina(pagina_punti, 1200), font(f),
      correzione_figura(c) {
    pagina.superficie().Font(f);
}

documento_destinazione destinazione_figura::come_documento() {
    // The picture's resolution goes in as the module's grid, while the drawing grid stays at 1200.
    return pdf_della_pagina(pagina_punti, font, dpi, correzione_figura);
}

finestra_anteprima& destinazione_figura::carica_anteprima() {
    finestra = std::make_unique<anteprima_senza_finestra>(dpi);
    return *finestra;
}

oggetto_grafico* destinazione_figura::finestra_figura() const {
    return finestra ? &finestra->figura : nullptr;
}

const QImage& destinazione_figura::figura() const {
    // A static empty image, so that a reference can be returned even before the first job has made
    // a picture.
    static const QImage nessuna;
    return finestra ? finestra->figura.immagine() : nessuna;
}

namespace {

// The largest resolution at which a page of that size in twips makes a whole picture.
int dpi_massimi(double larghezza_twip, double altezza_twip) {
    const double lato = std::max(larghezza_twip, altezza_twip);
    // Starts one above the truncated quotient, because rounding to whole pixels may still let that
    // value through. With a limit of 1000 pixels, say, and a side of 7 inches, 142.857 gives 143;
    // its 1001 pixels are too many, so the loop goes down to 142, which makes 994.
    int d = int(pixel_massimi_immagine * twip_per_pollice / lato) + 1;
    // The same rounding as in prepara, so a resolution above 1 named in its message is one it
    // accepts. The result does not go below 1.
    while (d > 1 && std::round(lato / twip_per_pollice * d) > pixel_massimi_immagine)
        --d;
    return d;
}

} // namespace

destinazione_png::destinazione_png(const QString& f, const QPageSize& p, const carattere_font& c,
                                   double d, correzione_stampante corr)
    : destinazione_figura(p, c, d, corr), file(f) {
    // The base class is already constructed, so its page has a size; prepara needs it before there
    // is any picture.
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
    // Reached only when the size fits, so a refused resolution does not open the file. emplace
    // also drops the writer of an earlier job.
    uscita.emplace(file);
    if (!uscita->apri()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}

// The order of the first test matters: before any job figura() is a null image and
// finestra_figura() a null pointer, which the || then leaves untouched.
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
    : file(f), pagina_punti(punti_della_pagina(pagina)), font(c), dpi(d), dpi_punti(punti),
      correzione_pdf(corr) {}

documento_destinazione destinazione_pdf::come_documento() {
    documento_destinazione d = pdf_della_pagina(pagina_punti, font, dpi_punti, correzione_pdf);
    // Replaces the 1200 set by pdf_della_pagina with the grid documento() really draws on.
    d.dpi_documento = dpi;
    d.titolo = titolo;
    return d;
}

QString destinazione_pdf::prepara() {
    // The surface was built on the old *uscita, so it is dropped before emplace destroys that
    // writer.
    pdf.reset();
    preso = false;
    uscita.emplace(file);
    if (!uscita->apri()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}

oggetto_grafico& destinazione_pdf::documento() {
    // One surface serves all calls until the next prepara. The title is read when it is made, so
    // titolo must be set before the job first asks for the document.
    if (!pdf) {
        pdf = std::make_unique<superficie_pdf>(*uscita, pagina_punti, dpi);
        pdf->Font(font);
        pdf->informazioni(titolo, QStringLiteral("ktp0strv"));
    }
    return *pdf;
}

bool destinazione_pdf::prendi_documento(const QByteArray& documento_fatto, int pagine) {
    (void)pagine;
    pdf.reset();
    uscita->write(documento_fatto);
    // From here consegna and conferma skip their checks on a drawn document, since there is no
    // surface to ask.
    preso = true;
    return true;
}

QString destinazione_pdf::consegna() {
    // A fault of the file itself is the file's to report, in its own words, after the job.
    if (preso || uscita->fallito()) return {};
    // No surface means the job drew nothing; that is not reported here but by conferma, as no page
    // produced.
    return pdf ? pdf->errore() : QString();
}

QString destinazione_pdf::conferma() {
    if (!preso) {
        if (!pdf || !pdf->disegnato())
            return testo_non_scrivibile(file, QStringLiteral("nessuna pagina prodotta"));
        // If the file has already failed, the document is not closed and the reason is left to
        // uscita->conferma() below. Otherwise fine() must succeed before the writer is asked
        // whether it is closed.
        if (!uscita->fallito() && !(pdf->fine() && pdf->scrittore().chiuso()))
            return testo_non_scrivibile(file, pdf->errore().isEmpty()
                                                  ? QStringLiteral("documento incompleto")
                                                  : pdf->errore());
    }
    if (!uscita->conferma()) return testo_non_scrivibile(file, uscita->errore());
    return {};
}
