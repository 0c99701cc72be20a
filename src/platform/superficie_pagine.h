#pragma once

#include "superficie_qpainter.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>

// A paged document as a drawing target: Qt's printer or a PDF writer. Its origin is the
// top-left corner of the paper, not of the printable area, so a label lands where the sheet's
// margins say whatever unprintable border the driver declares. Its device pixel is the
// document's dot; its standing scale is twips. The document begins with the first drawing and
// ends with EndDoc.
class superficie_pagine : public superficie_qpainter {
  public:
    // The device is not owned; it must outlive its use here.
    explicit superficie_pagine(QPagedPaintDevice& dispositivo);
    // With no device yet: usa_dispositivo gives it one before it is drawn on.
    superficie_pagine();
    ~superficie_pagine() override;
    superficie_pagine(const superficie_pagine&) = delete;
    superficie_pagine& operator=(const superficie_pagine&) = delete;

    // The device of the next document; an open document is ended first.
    void usa_dispositivo(QPagedPaintDevice* dispositivo);

    bool e_documento() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    // Whether a document is open, and why the device refused the last one (empty when it did
    // not). A refused document draws nothing more until EndDoc.
    bool documento_aperto() const { return pittore_qt.isActive(); }
    const QString& errore() const { return motivo_errore; }
    // Whether anything was drawn in the last document, and whether it ended whole.
    bool documento_iniziato() const { return iniziato; }
    bool documento_completo() const { return completo; }

    // Read from the device, except while a document is open: its resolution is fixed then,
    // and asking a printer for it at every line costs more than the line.
    double dpi_x() const override;
    double dpi_y() const override;

  protected:
    QPainter* pittore() override;
    QSizeF pixel_superficie() const override;
    QPaintDevice* dispositivo() const override { return pagine; }

  private:
    QPrinter* come_printer() const;

    QPagedPaintDevice* pagine = nullptr;
    QPainter pittore_qt;
    bool rifiutato = false;
    bool iniziato = false;
    bool completo = false;
    double dpi_documento_x = 0;
    double dpi_documento_y = 0;
    QString motivo_errore;
};

// A PDF at a resolution and page size of our choosing, the page all of it, written by a
// printer into a file (the print dialog's "print to file").
void prepara_pdf(QPrinter& printer, const QString& file, int dpi,
                 const QPageSize& pagina = QPageSize(QPageSize::A4));
