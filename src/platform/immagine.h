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

    // What has been drawn so far.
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
};
