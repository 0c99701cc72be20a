#pragma once

#include <QByteArray>
#include <QImage>

// What libdmtx (a Data Matrix reader independent of ZXing) decodes in a picture: the first
// symbol's data bytes as it gives them; empty when it finds none. It applies no ECI: an ECI's
// designator comes out as one byte, its number (26 for UTF-8), where it stands in the data.
QByteArray leggi_con_dmtx(const QImage& immagine);
