#include "destinazioni.h"

#include "common/messaggi.h"
#include "job/impostazioni.h"
#include "modelli/pagina_modello.h"

#include <QBuffer>

#include <cmath>

finestra_anteprima& destinazione_lavoro::carica_anteprima() {
    // The base class has no picture to give and no return follows, so the code relies on
    // errore_fatale not coming back.
    errore_fatale(5, QStringLiteral("anteprima chiesta a una destinazione su carta"));
}

const carta_lavoro& destinazione_lavoro::carta() {
    if (!carta_decisa) {
        impostazioni_lavoro designato = lavoro_predefinito();
        usa_carta(decidi_carta(designato, richiesta_di_carta(), {}));
    }
    return carta_;
}

QString testo_non_scrivibile(const QString& file, const QString& motivo) {
    return QStringLiteral("Impossibile scrivere il file ") + file + QStringLiteral(": ") + motivo;
}

correzione_stampante destinazione_stampante::correzione() {
    const correzione_stampante conservata = archivio_correzioni().leggi(stampante_.coda());
    return correggi ? correggi(conservata) : conservata;
}

richiesta_carta destinazione_stampante::richiesta_di_carta() {
    richiesta_carta r = stampante_.richiesta_di_carta(pagina);
    r.supporto = supporto;
    return r;
}

double destinazione_anteprima::risoluzione() {
    return carta().etichette ? stampante_.risoluzione() : 0;
}

richiesta_carta destinazione_anteprima::richiesta_di_carta() {
    richiesta_carta r = stampante_.richiesta_di_carta();
    // A sheet printer's page is shown as it is; a label printer's stock as it prints.
    r.solo_pagina = true;
    return r;
}

finestra_anteprima& destinazione_anteprima::carica_anteprima() {
    // The window closed by the last preview is discarded with its picture.
    finestra = crea(carta().girata);
    return *finestra;
}

namespace {

// The document of a job's paper: its page, its grid, its dots, its correction, font and title.
documento_destinazione documento_della_carta(const carta_lavoro& carta, correzione_stampante c,
                                             const carattere_font& font, const QString& titolo) {
    documento_destinazione d;
    d.pagina_punti = carta.pagina_punti;
    d.inizio_punti = carta.inizio_punti;
    d.girata = carta.girata;
    d.dpi_documento = carta.dpi_documento;
    d.dpi_punti = carta.dpi_punti;
    d.correzione = c;
    d.font = font;
    d.titolo = titolo;
    return d;
}

} // namespace

documento_destinazione destinazione_stampante::come_documento() {
    return documento_della_carta(carta(), correzione(), stampante_.font.Font(),
                                 stampante_.printer.docName());
}

documento_destinazione destinazione_anteprima::come_documento() {
    return documento_della_carta(carta(), archivio_correzioni().leggi(stampante_.coda()),
                                 stampante_.font.Font(), stampante_.printer.docName());
}

destinazione_figura::destinazione_figura(const QPageSize& p, const carattere_font& f, double d,
                                         correzione_stampante c, bool dato)
    : dpi(d), pagina_chiesta(p), dpi_dato(dato), font(f), correzione_figura(c) {}

richiesta_carta destinazione_figura::richiesta_di_carta() {
    richiesta_carta r;
    r.pagina = pagina_chiesta;
    r.dpi = dpi_dato ? dpi : 0;
    if (dpi_dato) r.dpi_punti = dpi;
    return r;
}

oggetto_grafico& destinazione_figura::documento() {
    // The page measured anew when the job's paper changed.
    const QSizeF punti = carta().pagina_punti;
    if (!pagina || pagina_di != punti) {
        pagina = std::make_unique<pagina_misurata>(punti, dpi_griglia_pdf);
        pagina->superficie().Font(font);
        pagina_di = punti;
    }
    return pagina->superficie();
}

documento_destinazione destinazione_figura::come_documento() {
    documento_destinazione d = documento_della_carta(carta(), correzione_figura, font, {});
    // The picture's PDF is drawn on the grid of the program's PDFs.
    d.dpi_documento = dpi_griglia_pdf;
    d.dpi_punti = dpi;
    return d;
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
                                   double d, correzione_stampante corr, bool dato)
    : destinazione_figura(p, c, d, corr, dato), file(f) {}

QString destinazione_png::prepara() {
    const double larghezza = documento().Width(), altezza = documento().Height();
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

destinazione_pdf::destinazione_pdf(const QString& f, const QPageSize& p, const carattere_font& c,
                                   double d, correzione_stampante corr)
    : file(f), pagina(p), font(c), dpi(d), correzione_pdf(corr) {}

richiesta_carta destinazione_pdf::richiesta_di_carta() {
    richiesta_carta r;
    r.pagina = pagina;
    r.dpi = dpi;
    return r;
}

documento_destinazione destinazione_pdf::come_documento() {
    return documento_della_carta(carta(), correzione_pdf, font, titolo);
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
    if (!pdf) {
        const carta_lavoro& c = carta();
        pdf = std::make_unique<superficie_pdf>(*uscita, c.pagina_punti, c.dpi_documento);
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
