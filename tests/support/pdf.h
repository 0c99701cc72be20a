#pragma once

#include "decodifica.h"

#include <QImage>
#include <QString>

// A grey copy of an image, for the reader.
immagine_grigia in_grigio(const QImage& immagine);

// Page pagina (from 1) of a PDF rasterised by pdftoppm at dpi; an empty image when that fails.
QImage rasterizza_pdf(const QString& pdf, int dpi, int pagina = 1);

// Pages of a PDF as pdfinfo counts them; -1 when pdfinfo fails.
int pagine_pdf(const QString& pdf);

// Drawing operations in a PDF's page content: paths drawn with "re" (rectangles) and "l" (line
// segments), counted in every content stream after inflating it.
long operazioni_pdf(const QString& pdf);

// A fresh temporary folder for a test's files, removed with the object.
class cartella_temporanea {
  public:
    cartella_temporanea();
    ~cartella_temporanea();
    cartella_temporanea(const cartella_temporanea&) = delete;
    cartella_temporanea& operator=(const cartella_temporanea&) = delete;
    QString file(const QString& nome) const { return percorso + u'/' + nome; }
    const QString& cartella() const { return percorso; }

  private:
    QString percorso;
};
