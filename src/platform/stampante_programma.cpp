#include "stampante_programma.h"

#include "invio_cups.h"
#include "scrittura_file.h"

#include "common/messaggi.h"

#include <QPrinterInfo>

#include <cmath>
#include <utility>

namespace {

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

void stampante_programma::scelta_dal_dialogo() {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        richiesta.clear();
        return;
    }
    // The dialog lists the system's queues: the one shown is the one chosen.
    if (!printer.printerName().isEmpty()) richiesta = printer.printerName();
}

QString stampante_programma::coda() const {
    if (su_file()) return {};
    if (!richiesta.isEmpty()) return richiesta;
    // Qt's printer falls back on the first queue when the system has no default: the
    // program never prints where nobody chose.
    if (!predefinita) predefinita = stampante_predefinita_cups();
    return *predefinita;
}

QString stampante_programma::non_disponibile() const {
    if (!richiesta.isEmpty() &&
        (QPrinterInfo::printerInfo(richiesta).isNull() || printer.printerName() != richiesta))
        return prima_il_sistema(richiesta);
    if (su_file()) {
        // The print dialog's "print to file", or Qt's fall-back when the system has no
        // printer: without a file there is nowhere for the document to go.
        if (printer.outputFileName().isEmpty())
            return prima_il_sistema(QStringLiteral("nessuna stampante installata"));
        return {};
    }
    const QString nome = coda();
    if (nome.isEmpty())
        return prima_il_sistema(code_cups().isEmpty()
                                    ? QStringLiteral("nessuna stampante installata")
                                    : QStringLiteral("nessuna stampante predefinita"));
    if (QPrinterInfo::printerInfo(nome).isNull()) return nome;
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
    // The print dialog's file keeps the resolution of Qt's printer (the grid of the program's
    // PDFs unless set otherwise).
    if (su_file()) return printer.resolution();
    const QString nome = coda();
    if (risoluzione_nota == 0 || nome != risoluzione_di) {
        const int della_coda = nome.isEmpty() ? 0 : risoluzione_cups(nome);
        risoluzione_nota = della_coda > 0 ? della_coda : 300;
        risoluzione_di = nome;
    }
    return risoluzione_nota;
}

const descrizione_coda& stampante_programma::descrizione() const {
    const QString nome = coda();
    if (!descritta || descritta->nome != nome || nome.isEmpty()) {
        if (nome.isEmpty()) {
            descritta = descrizione_coda{};
            descritta->errore = su_file() ? QStringLiteral("stampa su file")
                                          : QStringLiteral("nessuna stampante predefinita");
        } else {
            descritta = descrivi_coda_cups(nome);
            // A queue that is not there is described as itself, never as the default.
            descritta->nome = nome;
        }
    }
    return *descritta;
}

richiesta_carta stampante_programma::richiesta_di_carta(const std::optional<QPageSize>& p) const {
    richiesta_carta r;
    if (!su_file()) r.coda = &descrizione();
    r.pagina = p ? *p : printer.pageLayout().pageSize();
    r.dpi = risoluzione();
    return r;
}

superficie_pdf& stampante_programma::nuovo_documento(const carta_lavoro& carta) {
    pdf.reset();
    dati.clear();
    pagine_prese = -1;
    nota.clear();
    ultimo = {};
    documento = std::make_unique<QBuffer>(&dati);
    documento->open(QIODevice::WriteOnly);
    pdf = std::make_unique<superficie_pdf>(*documento, carta.pagina_punti, carta.dpi_documento);
    pdf->gira_pagine(carta.girata);
    pdf->scosta_griglia(carta.inizio_punti.x(), carta.inizio_punti.y());
    pdf->Font(font.Font());
    pdf->informazioni(printer.docName(), QStringLiteral("ktp0strv"));
    return *pdf;
}

void stampante_programma::prendi_documento(QByteArray documento_fatto, int pagine) {
    pdf.reset();
    documento.reset();
    dati = std::move(documento_fatto);
    pagine_prese = pagine;
}

QString stampante_programma::consegna(const carta_lavoro& carta) {
    nota.clear();
    ultimo = {};
    const QString nome = coda();
    if (pagine_prese >= 0) {
        const int pagine = std::exchange(pagine_prese, -1);
        return invia(nome, pagine, carta.media);
    }
    if (!pdf || !pdf->disegnato()) return {}; // nothing was drawn: nothing to print
    if (!pdf->fine()) return nome + a_capo + pdf->errore();
    if (!pdf->scrittore().chiuso()) return nome + a_capo + QStringLiteral("documento incompleto");
    documento->close();
    return invia(nome, pdf->scrittore().conta().pagine, carta.media);
}

QString stampante_programma::invia(const QString& nome, int pagine, const QString& media) {
    if (su_file()) return nel_file();
    QBuffer lettura(&dati);
    lettura.open(QIODevice::ReadOnly);
    opzioni_cups opzioni;
    opzioni.media = media;
    opzioni.copie = std::max(1, printer.copyCount());
    opzioni.lati = lati_di(printer.duplex());
    opzioni.fascicola = printer.collateCopies();
    const esito_cups esito =
        invia_a_cups(nome, printer.docName(), lettura, QStringLiteral("application/pdf"), opzioni);
    dati.clear();
    if (esito.esito != esito_cups::stato::non_disponibile)
        ultimo = {esito.coda, esito.lavoro, pagine};
    switch (esito.esito) {
    case esito_cups::stato::accettato:
        return {};
    case esito_cups::stato::accettato_coda_ferma:
        nota = esito.coda;
        return {};
    default:
        return (esito.coda.isEmpty() ? nome : esito.coda) + a_capo + esito.messaggio;
    }
}
