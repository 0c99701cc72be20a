#pragma once

#include "superficie_pdf.h"

#include <QBuffer>
#include <QSizeF>

// A page of the program's PDF writer whose bytes go nowhere: the sheet's size, font and
// measures for a job drawn into a picture (a PNG, the preflight's raster), with the same page
// as the PDF of that sheet.
class pagina_misurata {
  public:
    pagina_misurata(QSizeF pagina_punti, double dpi) : pagina(memoria, pagina_punti, dpi) {}
    superficie_pdf& superficie() { return pagina; }

  private:
    // Nothing is ever ended, so the writer keeps no more than the page's start.
    QBuffer memoria;
    superficie_pdf pagina;
};
