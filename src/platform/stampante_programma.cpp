#include "stampante_programma.h"

#include "invio_cups.h"
#include "scrittura_file.h"

#include "common/messaggi.h"

#include <QPrinterInfo>

#include <cmath>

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
        return richiesta;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The print dialog's "print to file", or Qt's fall-back when the system has no
        // printer: without a file there is nowhere for the document to go.
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("nessuna stampante installata");
        return {};
    }
    if (printer.printerName().isEmpty()) return QStringLiteral("nessuna stampante installata");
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

stampante_qt& stampante_programma::nuovo_documento() {
    bersaglio.usa_dispositivo(nullptr);
    scrittore.reset();
    dati.clear();
    nota.clear();
    documento = std::make_unique<QBuffer>(&dati);
    documento->open(QIODevice::WriteOnly);
    scrittore = std::make_unique<QPdfWriter>(documento.get());
    // The whole paper, as the printer's settings have it, on the grid of its own dots.
    const QPageLayout impaginazione = printer.pageLayout();
    scrittore->setResolution(printer.resolution());
    scrittore->setPageLayout(
        QPageLayout(impaginazione.pageSize(), impaginazione.orientation(), QMarginsF(0, 0, 0, 0)));
    scrittore->setTitle(printer.docName());
    scrittore->setCreator(QStringLiteral("ktp0strv"));
    bersaglio.usa_dispositivo(scrittore.get());
    return bersaglio;
}

QString stampante_programma::consegna() {
    nota.clear();
    if (!bersaglio.errore().isEmpty()) return bersaglio.errore();
    if (!bersaglio.documento_iniziato()) return {}; // nothing was drawn: nothing to print
    const QString nome = printer.printerName();
    if (!bersaglio.documento_completo())
        return nome + a_capo + QStringLiteral("documento incompleto");
    documento->close();
    if (printer.outputFormat() == QPrinter::PdfFormat) return nel_file();
    QBuffer lettura(&dati);
    lettura.open(QIODevice::ReadOnly);
    opzioni_cups opzioni;
    opzioni.media = media_di(printer.pageLayout().pageSize());
    opzioni.copie = std::max(1, printer.copyCount());
    opzioni.lati = lati_di(printer.duplex());
    opzioni.fascicola = printer.collateCopies();
    const esito_cups esito =
        invia_a_cups(nome, printer.docName(), lettura, QStringLiteral("application/pdf"), opzioni);
    dati.clear();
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
