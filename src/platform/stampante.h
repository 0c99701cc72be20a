#pragma once

#include "superficie_qpainter.h"

#include <QPrinter>

// The printer as a drawing target. Its origin is the top-left corner of the paper, not of the
// printable area, so a label lands where the sheet's margins say whatever unprintable border
// the driver declares. Its device pixel is the printer's dot; its standing scale is twips.
// The document begins with the first drawing and is sent by EndDoc.
class stampante_qt : public superficie_qpainter {
  public:
    // The printer is not owned; it must outlive this target.
    explicit stampante_qt(QPrinter& stampante);
    ~stampante_qt() override;
    stampante_qt(const stampante_qt&) = delete;
    stampante_qt& operator=(const stampante_qt&) = delete;

    bool e_stampante() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    // Whether a document is open, and why the printer refused the last one (empty when it did
    // not). A refused document draws nothing more until EndDoc.
    bool documento_aperto() const { return pittore_qt.isActive(); }
    const QString& errore() const { return motivo_errore; }

    QPrinter& printer() { return stampante; }
    // Read from the printer, except while a document is open: its resolution is fixed then,
    // and asking the printer for it at every line costs more than the line.
    double dpi_x() const override {
        return pittore_qt.isActive() ? dpi_documento_x : stampante.logicalDpiX();
    }
    double dpi_y() const override {
        return pittore_qt.isActive() ? dpi_documento_y : stampante.logicalDpiY();
    }

  protected:
    QPainter* pittore() override;
    QSizeF pixel_superficie() const override;
    QPaintDevice* dispositivo() const override { return &stampante; }

  private:
    QPrinter& stampante;
    QPainter pittore_qt;
    bool rifiutato = false;
    double dpi_documento_x = 0;
    double dpi_documento_y = 0;
    QString motivo_errore;
};

// A printer writing a PDF file, at a resolution and page size of our choosing: for tests and
// for export.
void prepara_pdf(QPrinter& stampante, const QString& file, int dpi,
                 QPageSize::PageSizeId pagina = QPageSize::A4);
