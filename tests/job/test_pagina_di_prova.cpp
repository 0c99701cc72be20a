// The calibration page, drawn on the preview picture and on the recording target.
#include "correzione/correzione.h"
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
    EXPECT_TRUE(testi.contains(QStringLiteral("croci A e B distano %1 mm").arg(dx)))
        << testi.toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("croci A e C distano %1 mm").arg(dy)));
    // Scale and offset from the two 10 mm lines of each axis: 190 and 277 mm apart on A4.
    EXPECT_TRUE(testi.contains(QStringLiteral(
        "scala X (%) = 100 × 190 / (b − a); correzione X (mm) = 10 − a × scala X / 100.")));
    EXPECT_TRUE(testi.contains(QStringLiteral(
        "scala Y (%) = 100 × 277 / (b − a); correzione Y (mm) = 10 − a × scala Y / 100.")));
    // The rulers: a tick every millimetre along the top, labelled every centimetre.
    int tacche_in_alto = 0;
    for (const auto& c : o.di_tipo(oggetto_registrato::tipo::linea))
        if (c.x1 == c.x2 && c.y2 == 25 && c.y1 < 25) ++tacche_in_alto; // base line at 25 mm
    EXPECT_EQ(tacche_in_alto, 209);
    EXPECT_TRUE(testi.contains(QStringLiteral("\n100\n")));
}

TEST(pagina_di_prova, segni_su_carta_piccola) {
    // Both axes as far as the paper allows: on A6 the crosses start at 35 mm along x.
    const struct {
        double larghezza, altezza;
        double x_a, x_b, y_a, y_c;
    } casi[] = {
        {105, 148, 35, 65, 50, 90},
        {100, 148, 35, 65, 50, 90},
        {80, 60, 35, 45, 35, 35},
        {62, 100, 35, 35, 35, 65}, // no room for B: the lines give the scale
    };
    for (const auto& c : casi) {
        const segni_pagina_di_prova s = segni_per(c.larghezza, c.altezza);
        EXPECT_DOUBLE_EQ(s.x_a, c.x_a) << c.larghezza;
        EXPECT_DOUBLE_EQ(s.x_b, c.x_b) << c.larghezza;
        EXPECT_DOUBLE_EQ(s.y_a, c.y_a) << c.altezza;
        EXPECT_DOUBLE_EQ(s.y_c, c.y_c) << c.altezza;
    }
    // A4: whole centimetres between the crosses.
    const segni_pagina_di_prova a4 = segni_per(210, 297);
    EXPECT_DOUBLE_EQ(a4.x_b - a4.x_a, 110);
    EXPECT_DOUBLE_EQ(a4.y_c - a4.y_a, 190);
}

// A printer that shifts by o and stretches by k: the two measures of each axis that the page
// asks for, put into its formula, give the correction that puts both lines back at 10 mm.
TEST(pagina_di_prova, spostamento_e_scala_da_due_misure) {
    const struct {
        double lato, spostamento, stiramento;
    } casi[] = {{210, 0.8, 1.01}, {210, -1.2, 0.995}, {100, 0.5, 1.02}, {62, 2, 0.98}};
    for (const auto& c : casi) {
        const double l = segni_pagina_di_prova::linea;
        const auto stampata = [&](double x) { return c.spostamento + c.stiramento * x; };
        const double a = stampata(l), b = stampata(c.lato - l); // measured from the edge
        // The page's formula: scala = 100 x (lato - 20) / (b - a); correzione = 10 - a x scala /
        // 100.
        correzione_stampante k;
        k.scala_x = 100 * (c.lato - 2 * l) / (b - a);
        k.spostamento_x = l - a * k.scala_x / 100;
        for (const double x : {l, c.lato - l, c.lato / 2})
            EXPECT_NEAR(stampata(corretta_x(k, x)), x, 1e-9) << c.lato << " " << x;
    }
}

} // namespace
