#include "stampante_programma.h"

#include "invio_cups.h"
#include "scrittura_file.h"

#include "common/messaggi.h"

#include <QPrinterInfo>

#include <cmath>
#include <utility>

namespace {

// The paper as CUPS takes it in "media".
QString media_di(const QPageSize& pagina) {
    if (pagina.id() != QPageSize::Custom) return pagina.key();
    const QSizeF mm = pagina.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height());
}

QString lati_di(QPrinter::DuplexMode modo) {
    switch (modo) {
    case QPrinter::DuplexNone:
        return QStringLiteral("one-sided");
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    default:
        return {};
    }
}

// A printer not found because the print system does not answer is said as that, first: the
// printer's name after it.
QString prima_il_sistema(const QString& motivo) {
    const QString sistema = sistema_di_stampa_irraggiungibile();
    if (sistema.isEmpty()) return motivo;
    return motivo == QStringLiteral("nessuna stampante installata") ? sistema
                                                                    : motivo + a_capo + sistema;
}

} // namespace

stampante_programma::stampante_programma() {
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("KTP0STRV"));
}

void stampante_programma::usa_stampante(const QString& nome) {
    richiesta = nome;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(nome);
}

QString stampante_programma::non_disponibile() const {
    if (!richiesta.isEmpty() &&
        (QPrinterInfo::printerInfo(richiesta).isNull() || printer.printerName() != richiesta))
        return prima_il_sistema(richiesta);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The print dialog's "print to file", or Qt's fall-back when the system has no
        // printer: without a file there is nowhere for the document to go.
        if (printer.outputFileName().isEmpty())
            return prima_il_sistema(QStringLiteral("nessuna stampante installata"));
        return {};
    }
    if (printer.printerName().isEmpty())
        return prima_il_sistema(QStringLiteral("nessuna stampante installata"));
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (info.isNull()) return printer.printerName();
    return {};
}

QString stampante_programma::nel_file() {
    const QString nome = printer.outputFileName();
    file_in_scrittura file(nome);
    const bool scritto = file.apri() && file.write(dati) == dati.size() && file.conferma();
    dati.clear();
    if (scritto) return {};
    return QStringLiteral("impossibile scrivere ") + nome + QStringLiteral(": ") + file.errore();
}

double stampante_programma::risoluzione() const {
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.resolution();
    const QString nome = printer.printerName();
    if (risoluzione_nota == 0 || nome != risoluzione_di) {
        const int della_coda = risoluzione_cups(nome);
        risoluzione_nota = della_coda > 0 ? della_coda : 300;
        risoluzione_di = nome;
    }
    return risoluzione_nota;
}

const descrizione_coda& stampante_programma::descrizione() const {
    if (!descritta || descritta->nome != printer.printerName())
        descritta = descrivi_coda_cups(printer.printerName());
    return *descritta;
}

void stampante_programma::usa_carta_etichette(std::optional<carta_etichette> c, bool g) {
    carta = std::move(c);
    carta_di = printer.printerName();
    girata = carta && g;
}

const carta_etichette* stampante_programma::carta_di_etichette() const {
    return carta && carta_di == printer.printerName() ? &*carta : nullptr;
}

QSizeF stampante_programma::pagina_punti() const {
    const carta_etichette* c = carta_di_etichette();
    if (!c) return printer.pageLayout().fullRect(QPageLayout::Point).size();
    const QSizeF punti = c->supporto.mm * 72 / 25.4;
    return etichetta_girata() ? punti.transposed() : punti;
}

QPointF stampante_programma::inizio_dei_punti_carta() const {
    const carta_etichette* c = carta_di_etichette();
    return c ? inizio_dei_punti(c->supporto, int(std::lround(risoluzione()))) : QPointF();
}

superficie_pdf& stampante_programma::nuovo_documento() {
    pdf.reset();
    dati.clear();
    pagine_prese = -1;
    nota.clear();
    ultimo = {};
    documento = std::make_unique<QBuffer>(&dati);
    documento->open(QIODevice::WriteOnly);
    // The whole paper, as the printer's settings have it, on the grid of its own dots.
    pdf = std::make_unique<superficie_pdf>(*documento, pagina_punti(), risoluzione());
    pdf->gira_pagine(etichetta_girata());
    const QPointF inizio = inizio_dei_punti_carta();
    pdf->scosta_griglia(inizio.x(), inizio.y());
    pdf->Font(bersaglio.Font());
    pdf->informazioni(printer.docName(), QStringLiteral("ktp0strv"));
    return *pdf;
}

void stampante_programma::prendi_documento(QByteArray documento_fatto, int pagine) {
    pdf.reset();
    documento.reset();
    dati = std::move(documento_fatto);
    pagine_prese = pagine;
}

QString stampante_programma::consegna() {
    nota.clear();
    ultimo = {};
    const QString nome = printer.printerName();
    if (pagine_prese >= 0) {
        const int pagine = std::exchange(pagine_prese, -1);
        return invia(nome, pagine);
    }
    if (!pdf || !pdf->disegnato()) return {}; // nothing was drawn: nothing to print
    if (!pdf->fine()) return nome + a_capo + pdf->errore();
    if (!pdf->scrittore().chiuso()) return nome + a_capo + QStringLiteral("documento incompleto");
    documento->close();
    return invia(nome, pdf->scrittore().conta().pagine);
}

QString stampante_programma::invia(const QString& nome, int pagine) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return nel_file();
    QBuffer lettura(&dati);
    lettura.open(QIODevice::ReadOnly);
    opzioni_cups opzioni;
    const carta_etichette* c = carta_di_etichette();
    opzioni.media = c ? c->media : media_di(printer.pageLayout().pageSize());
    opzioni.copie = std::max(1, printer.copyCount());
    opzioni.lati = lati_di(printer.duplex());
    opzioni.fascicola = printer.collateCopies();
    const esito_cups esito =
        invia_a_cups(nome, printer.docName(), lettura, QStringLiteral("application/pdf"), opzioni);
    dati.clear();
    if (esito.esito != esito_cups::stato::non_disponibile)
        ultimo = {esito.stampante, esito.lavoro, pagine};
    switch (esito.esito) {
    case esito_cups::stato::accettato:
        return {};
    case esito_cups::stato::accettato_coda_ferma:
        nota = esito.stampante;
        return {};
    default:
        return (esito.stampante.isEmpty() ? nome : esito.stampante) + a_capo + esito.messaggio;
    }
}
