#include "stampante_programma.h"

#include <QPrinterInfo>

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
        // Qt falls back to PDF when the system has no printer: without a file there is nowhere
        // for the document to go.
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("nessuna stampante installata");
        return {};
    }
    if (printer.printerName().isEmpty()) return QStringLiteral("nessuna stampante installata");
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (info.isNull()) return printer.printerName();
    if (info.state() == QPrinter::Error) return printer.printerName();
    return {};
}
