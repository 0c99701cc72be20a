#pragma once

#include "decodifica.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// A grey copy of an image, for the reader.
immagine_grigia in_grigio(const QImage& immagine);

// Page pagina (from 1) of a PDF rasterised by pdftoppm at dpi; an empty image when that fails.
QImage rasterizza_pdf(const QString& pdf, int dpi, int pagina = 1);
// The same page drawn by Ghostscript (the renderer CUPS's gstoraster uses), grey, no
// anti-aliasing.
QImage rasterizza_pdf_gs(const QString& pdf, int dpi, int pagina = 1);

// Pages of a PDF as pdfinfo counts them; -1 when pdfinfo fails.
int pagine_pdf(const QString& pdf);
// The first page's size as pdfinfo gives it, "595.276 x 841.89" (points); empty when it fails.
QString pagina_pdf(const QString& pdf);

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

// Small file helpers for the tests of what is written: a file's bytes ("<illeggibile>" when it
// cannot be read), a file made with these bytes, and everything a folder holds (hidden names,
// devices and pipes too), and a file's permission bits (0 when it is not there).
QByteArray contenuto_file(const QString& file);
void metti_file(const QString& file, const QByteArray& dati);
QStringList voci_cartella(const QString& cartella);
unsigned permessi_file(const QString& file);

// The widths of the bars and spaces along a row through the first label's bars of the default
// sheet (1 mm from the page's top and left edges, 72 x 23 mm) in a raster of dpi with no
// anti-aliasing, from the first bar to the last (the white after it is the label's margin).
std::vector<int> elementi_prima_etichetta(const QImage& pagina, int dpi = 300);

// The rectangle of a label of the default sheet (10 rows of 2, 72 x 23 mm, 1 mm from the top and
// left edges, 2 mm and 2.5 mm apart) in a raster at dpi; k counts from 0 along the rows.
QRect etichetta_predefinita(int k, int dpi);

// The ink of the symbol at the top of a label (the first block of rows with ink clear of the
// corner marks, up to the first white row), cut out on white as a scanner aimed at it sees it.
immagine_grigia simbolo_in_alto(const QImage& pagina, const QRect& etichetta);
