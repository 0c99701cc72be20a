// The system printer through CUPS: a queue whose page declares unprintable margins still gets
// its marks where the sheet's millimetres say, measured from the paper's edges.
#include "platform/superficie_pagine.h"
#include "support/cups.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>

namespace {

// The first black pixel of a row or a column, scanning from the paper's edge.
int primo_nero_riga(const QImage& im, int y) {
    for (int x = 0; x < im.width(); ++x)
        if (qGray(im.pixel(x, y)) < 128) return x;
    return -1;
}
int primo_nero_colonna(const QImage& im, int x) {
    for (int y = 0; y < im.height(); ++y)
        if (qGray(im.pixel(x, y)) < 128) return y;
    return -1;
}

} // namespace

TEST(stampa_cups, segni_a_un_millimetro_dai_bordi_del_foglio) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString coda = QStringLiteral("PDF_margini");
    const QString problema = coda_pronta(coda);
    ASSERT_TRUE(problema.isEmpty()) << problema.toStdString();

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(coda);
    ASSERT_TRUE(printer.isValid());
    // The driver declares margins; the target must not shift the page by them.
    const QMarginsF margini = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_GT(margini.left(), 5);
    EXPECT_GT(margini.top(), 10);

    const QString titolo = titolo_unico(QStringLiteral("ktp-margini-"));
    printer.setDocName(titolo);
    {
        superficie_pagine o(printer);
        o.ScaleMode(unita_pixel);
        o.DrawWidth(1);
        const double x = o.ScaleX(1, unita_millimetri, unita_pixel);
        const double y = o.ScaleY(1, unita_millimetri, unita_pixel);
        const double d = o.ScaleX(1, unita_millimetri, unita_pixel);
        // The top-left corner mark of the first label of a sheet with 1 mm margins.
        o.Line(x, y, x, y + d, nero);
        o.Line(x, y, x + d, y, nero);
        o.EndDoc();
        EXPECT_TRUE(o.errore().isEmpty()) << o.errore().toStdString();
    }
    const QString pdf = attendi_pdf(coda, titolo);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived from the queue";
    const int dpi = 300;
    const QImage pagina = rasterizza_pdf(pdf, dpi);
    ASSERT_FALSE(pagina.isNull());
    const double un_mm = dpi / 25.4;
    const int centro = int(un_mm + un_mm / 2); // the middle of the arms
    EXPECT_NEAR(primo_nero_riga(pagina, centro - int(un_mm / 2) + 1), un_mm, 1.5);
    EXPECT_NEAR(primo_nero_colonna(pagina, centro), un_mm, 1.5);
    EXPECT_NEAR(primo_nero_riga(pagina, centro), un_mm, 1.5);
    QFile::remove(pdf);
}
