#include "superficie_pagine.h"

#include <QPageLayout>
#include <QPrinter>

superficie_pagine::superficie_pagine(QPagedPaintDevice& d) : pagine(&d) {
    if (QPrinter* p = come_printer()) p->setFullPage(true);
}

superficie_pagine::superficie_pagine() = default;

superficie_pagine::~superficie_pagine() {
    if (pittore_qt.isActive()) pittore_qt.end();
}

QPrinter* superficie_pagine::come_printer() const {
    return dynamic_cast<QPrinter*>(pagine);
}

void superficie_pagine::usa_dispositivo(QPagedPaintDevice* d) {
    if (pittore_qt.isActive()) EndDoc();
    pagine = d;
    dispositivo_cambiato();
    iniziato = completo = rifiutato = false;
    motivo_errore.clear();
    if (QPrinter* p = come_printer()) p->setFullPage(true);
}

double superficie_pagine::dpi_x() const {
    if (pittore_qt.isActive()) return dpi_documento_x;
    return pagine ? pagine->logicalDpiX() : 72;
}
double superficie_pagine::dpi_y() const {
    if (pittore_qt.isActive()) return dpi_documento_y;
    return pagine ? pagine->logicalDpiY() : 72;
}

QPainter* superficie_pagine::pittore() {
    if (pittore_qt.isActive()) return &pittore_qt;
    if (rifiutato || !pagine) return nullptr;
    motivo_errore.clear();
    completo = false;
    QPrinter* printer = come_printer();
    if (printer) printer->setFullPage(true);
    dpi_documento_x = pagine->logicalDpiX();
    dpi_documento_y = pagine->logicalDpiY();
    if ((printer && !printer->isValid()) || !pittore_qt.begin(pagine)) {
        rifiutato = true;
        if (!printer)
            motivo_errore = QStringLiteral("impossibile iniziare il documento");
        else if (printer->outputFormat() == QPrinter::PdfFormat)
            motivo_errore = QStringLiteral("impossibile scrivere ") + printer->outputFileName();
        else if (printer->printerName().isEmpty())
            motivo_errore = QStringLiteral("nessuna stampante installata");
        else
            motivo_errore = printer->printerName();
        return nullptr;
    }
    iniziato = true;
    pittore_qt.setRenderHint(QPainter::Antialiasing, false);
    return &pittore_qt;
}

QSizeF superficie_pagine::pixel_superficie() const {
    if (QPrinter* p = come_printer()) return p->paperRect(QPrinter::DevicePixel).size();
    if (!pagine) return {};
    return pagine->pageLayout().fullRectPixels(int(pagine->logicalDpiX())).size();
}

void superficie_pagine::NewPage() {
    if (QPainter* p = pittore(); p && !pagine->newPage()) {
        rifiutato = true;
        QPrinter* printer = come_printer();
        motivo_errore = printer ? printer->printerName() : QStringLiteral("nuova pagina rifiutata");
        pittore_qt.end();
    }
}

void superficie_pagine::EndDoc() {
    if (pittore_qt.isActive()) completo = pittore_qt.end() && !rifiutato;
    // The next document starts afresh, whatever happened to this one.
    rifiutato = false;
}

namespace {
void pagina_intera(QPagedPaintDevice& d, const QPageSize& pagina) {
    d.setPageSize(pagina);
    d.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

void prepara_pdf(QPrinter& printer, const QString& file, int dpi, const QPageSize& pagina) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(dpi);
    pagina_intera(printer, pagina);
    printer.setFullPage(true);
}
