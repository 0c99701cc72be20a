#include "stampante.h"

#include <QPageLayout>

stampante_qt::stampante_qt(QPrinter& s) : stampante(s) {
    stampante.setFullPage(true);
}

stampante_qt::~stampante_qt() {
    if (pittore_qt.isActive()) pittore_qt.end();
}

QPainter* stampante_qt::pittore() {
    if (pittore_qt.isActive()) return &pittore_qt;
    if (rifiutato) return nullptr;
    motivo_errore.clear();
    stampante.setFullPage(true);
    dpi_documento_x = stampante.logicalDpiX();
    dpi_documento_y = stampante.logicalDpiY();
    if (!stampante.isValid() || !pittore_qt.begin(&stampante)) {
        rifiutato = true;
        if (stampante.outputFormat() == QPrinter::PdfFormat)
            motivo_errore = QStringLiteral("impossibile scrivere ") + stampante.outputFileName();
        else if (stampante.printerName().isEmpty())
            motivo_errore = QStringLiteral("nessuna stampante installata");
        else
            motivo_errore = stampante.printerName();
        return nullptr;
    }
    pittore_qt.setRenderHint(QPainter::Antialiasing, false);
    return &pittore_qt;
}

QSizeF stampante_qt::pixel_superficie() const {
    return stampante.paperRect(QPrinter::DevicePixel).size();
}

void stampante_qt::NewPage() {
    scarica();
    if (QPainter* p = pittore(); p && !stampante.newPage()) {
        rifiutato = true;
        motivo_errore = stampante.printerName();
        pittore_qt.end();
    }
}

void stampante_qt::EndDoc() {
    scarica();
    if (pittore_qt.isActive()) pittore_qt.end();
    // The next document starts afresh, whatever happened to this one.
    rifiutato = false;
}

void prepara_pdf(QPrinter& stampante, const QString& file, int dpi, QPageSize::PageSizeId pagina) {
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    stampante.setResolution(dpi);
    stampante.setPageSize(QPageSize(pagina));
    stampante.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    stampante.setFullPage(true);
}
