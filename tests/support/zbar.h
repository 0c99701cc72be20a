#pragma once

#include <QImage>
#include <QStringList>

// What zbar (a reader independent of ZXing) decodes in a picture, one text a symbol; UPC-A is
// given as its twelve digits.
QStringList leggi_con_zbar(const QImage& immagine);
