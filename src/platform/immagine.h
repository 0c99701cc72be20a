#pragma once

#include "superficie_qpainter.h"

#include <QImage>

// A page of a few metres at screen resolution is the most a picture takes; beyond, the picture
// keeps that size rather than asking for gigabytes (whoever needs the whole page checks first).
inline constexpr int pixel_massimi_immagine = 20000;

// The preview picture: an image of the page at screen resolution that keeps what is drawn on it.
class immagine_qt : public superficie_qpainter {
  public:
    immagine_qt(double dpi_x, double dpi_y);
    ~immagine_qt() override;
    immagine_qt(const immagine_qt&) = delete;
    immagine_qt& operator=(const immagine_qt&) = delete;

    // The picture's size in twips; a new size starts a white picture.
    void Width(double twip) override;
    void Height(double twip) override;
    using superficie_qpainter::Height;
    using superficie_qpainter::Width;

    // The page lies turned a quarter anticlockwise on the picture, as a label fed short edge
    // first lies on a label printer's paper: the job draws on the page as ever, the picture
    // shows it as the printer prints it.
    void gira(bool girata);
    // The picture's size as shown, in twips: the page's, across when it lies turned.
    QSizeF twip_mostrati() const;

    // What has been drawn so far, as shown.
    const QImage& immagine();
    double dpi_x() const override { return risoluzione_x; }
    double dpi_y() const override { return risoluzione_y; }

  protected:
    QPainter* pittore() override;
    QSizeF pixel_superficie() const override { return QSizeF(figura.size()); }
    QPaintDevice* dispositivo() const override { return const_cast<QImage*>(&figura); }

  private:
    void ridimensiona(int larghezza, int altezza);

    double risoluzione_x;
    double risoluzione_y;
    QImage figura;
    QPainter pittore_qt;
    bool girata = false;
    QImage mostrata;        // figura turned, when the page lies turned
    bool da_girare = false; // figura drawn on since mostrata was made
};
