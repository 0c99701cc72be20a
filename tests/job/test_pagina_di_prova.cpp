// The calibration page, drawn on the preview picture and on the recording target.
#include "job/pagina_di_prova.h"
#include "platform/immagine.h"
#include "support/registrato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The dark pixels' indices along a row (or a column) of the picture, between two indices.
std::vector<int> scuri(const QImage& img, bool lungo_x, int fisso, int da, int a) {
    std::vector<int> trovati;
    for (int i = da; i < a; ++i) {
        const QRgb p = lungo_x ? img.pixel(i, fisso) : img.pixel(fisso, i);
        if (qGray(p) < 128) trovati.push_back(i);
    }
    return trovati;
}

struct carta {
    const char* nome;
    double larghezza, altezza; // mm
};

TEST(pagina_di_prova, linee_a_10_mm_dai_bordi) {
    const double dpi = 200;
    const double px = dpi / 25.4; // pixels a millimetre
    for (const carta& c : {carta{"A4", 210, 297}, carta{"Letter", 215.9, 279.4}}) {
        SCOPED_TRACE(c.nome);
        immagine_qt o(dpi, dpi);
        o.Width(c.larghezza / 25.4 * 1440);
        o.Height(c.altezza / 25.4 * 1440);
        o.ScaleMode(unita_pixel);
        disegna_pagina_di_prova(o);
        EXPECT_EQ(o.ScaleMode(), unita_pixel); // the target's unit is left as it was
        const QImage& img = o.immagine();
        const int w = img.width(), h = img.height();
        // The lines' rows and columns where nothing else is drawn: short of the rulers (which
        // start 21 mm from the top and left edges) and off the captions and crosses.
        const int riga = int(std::lround(120 * px));
        const int colonna = int(std::lround(150 * px));
        const int margine = int(std::lround(15 * px));
        const struct {
            const char* linea;
            std::vector<int> trovati;
            double atteso; // pixel index of the line's centre
        } linee[] = {
            {"sinistra", scuri(img, true, riga, 0, margine), 10 * px},
            {"destra", scuri(img, true, riga, w - margine, w), w - 10 * px},
            {"alto", scuri(img, false, colonna, 0, margine), 10 * px},
            {"basso", scuri(img, false, colonna, h - margine, h), h - 10 * px},
        };
        for (const auto& l : linee) {
            SCOPED_TRACE(l.linea);
            ASSERT_FALSE(l.trovati.empty());
            // One line, a pen of 0.2 mm: two pixels at most, next to each other.
            EXPECT_LE(l.trovati.size(), 2u);
            EXPECT_EQ(l.trovati.back() - l.trovati.front() + 1, int(l.trovati.size()));
            // Pixel indices are the target's coordinates: a position rounds to its pixel.
            const double centro = (l.trovati.front() + l.trovati.back()) / 2.0;
            EXPECT_NEAR(centro, l.atteso, 1.0);
        }
    }
}

TEST(pagina_di_prova, le_croci_distano_quanto_dicono_le_istruzioni) {
    oggetto_registrato o; // A4, 10 pixels a millimetre
    disegna_pagina_di_prova(o);
    const segni_pagina_di_prova s = segni_per(210, 297);
    ASSERT_TRUE(s.con_b());
    ASSERT_TRUE(s.con_c());
    // The crosses are drawn where segni_per puts them: a 10 mm horizontal arm on each centre.
    const auto braccio = [&](double x, double y) {
        for (const auto& c : o.di_tipo(oggetto_registrato::tipo::linea))
            if (c.y1 == y && c.y2 == y && c.x1 == x - 5 && c.x2 == x + 5) return true;
        return false;
    };
    EXPECT_TRUE(braccio(s.x_a, s.y_a));
    EXPECT_TRUE(braccio(s.x_b, s.y_a));
    EXPECT_TRUE(braccio(s.x_a, s.y_c));
    // The instructions name those distances.
    QString testi;
    for (const auto& c : o.di_tipo(oggetto_registrato::tipo::testo))
        testi += c.testo + u'\n';
    const QString dx = QString::number(s.x_b - s.x_a);
    const QString dy = QString::number(s.y_c - s.y_a);
    EXPECT_TRUE(testi.contains(QStringLiteral("croci A e B, che devono distare %1 mm").arg(dx)))
        << testi.toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("croci A e C, che devono distare %1 mm").arg(dy)));
    EXPECT_TRUE(testi.contains(QStringLiteral("scala X (%) = 100 × %1 / misura").arg(dx)));
    EXPECT_TRUE(testi.contains(QStringLiteral("correzione X (mm) = 10 − misura")));
    // The rulers: a tick every millimetre along the top, labelled every centimetre.
    int tacche_in_alto = 0;
    for (const auto& c : o.di_tipo(oggetto_registrato::tipo::linea))
        if (c.x1 == c.x2 && c.y2 == 25 && c.y1 < 25) ++tacche_in_alto; // base line at 25 mm
    EXPECT_EQ(tacche_in_alto, 209);
    EXPECT_TRUE(testi.contains(QStringLiteral("\n100\n")));
}

TEST(pagina_di_prova, segni_su_carta_piccola) {
    // On an A6 sheet there is no room between the crosses along x: B is left out.
    const segni_pagina_di_prova s = segni_per(105, 148);
    EXPECT_FALSE(s.con_b());
    EXPECT_DOUBLE_EQ(s.y_c - s.y_a, 40);
    // A4: whole centimetres between the crosses.
    const segni_pagina_di_prova a4 = segni_per(210, 297);
    EXPECT_DOUBLE_EQ(a4.x_b - a4.x_a, 110);
    EXPECT_DOUBLE_EQ(a4.y_c - a4.y_a, 190);
}

} // namespace
