#pragma once

#include "render/oggetto_grafico.h"

#include <QString>

#include <vector>

// A drawing target that logs every drawing call. Its unit is the pixel throughout, 10 pixels a
// millimetre on both axes; a text is 7 pixels a character wide and 20 high at any size, so
// positions can be worked out by hand.
class oggetto_registrato : public oggetto_grafico {
  public:
    enum class tipo { linea, riquadro, testo, pagina, fine_documento };
    // Coordinates are logged as passed, with no conversion. A text has the pen's position in both
    // points, and page and document ends have zeros.
    struct chiamata {
        tipo cosa;
        double x1, y1, x2, y2;
        colore_rgb colore;
        QString testo;
        double dimensione; // font size of a text
    };

    int ScaleMode() const override { return scala; }
    void ScaleMode(int unita) override { scala = unita; }
    double ScaleX(double v, int da, int a) const override { return converti(v, da, a); }
    double ScaleY(double v, int da, int a) const override { return converti(v, da, a); }
    double CurrentX() const override { return cx; }
    void CurrentX(double x) override { cx = x; }
    double CurrentY() const override { return cy; }
    void CurrentY(double y) override { cy = y; }
    void Line(double x1, double y1, double x2, double y2, colore_rgb c) override {
        chiamate.push_back({tipo::linea, x1, y1, x2, y2, c, {}, 0});
        segna(x2, y2);
    }
    void LineBF(double x1, double y1, double x2, double y2, colore_rgb c) override {
        chiamate.push_back({tipo::riquadro, x1, y1, x2, y2, c, {}, 0});
        segna(x2, y2);
    }
    int DrawWidth() const override { return spessore; }
    void DrawWidth(int p) override { spessore = p; }
    double TextWidth(const QString& t) const override { return font.Size > 0 ? 7.0 * t.size() : 0; }
    double TextHeight(const QString&) const override { return font.Size > 0 ? 20 : 0; }
    void Print(const QString& t, forma_print forma = forma_print::nuova_riga) override {
        chiamate.push_back({tipo::testo, cx, cy, cx, cy, nero, t, font.Size});
        if (font.Size > 0 && !t.isEmpty()) pagina_usata(true);
        if (forma == forma_print::continua) {
            cx += TextWidth(t);
        } else {
            cx = 0;
            cy += TextHeight(t);
        }
    }
    carattere_font Font() const override { return font; }
    void Font(const carattere_font& f) override { font = f; }
    void ForeColor(colore_rgb) override {}
    void BackColor(colore_rgb) override {}
    void Cls() override { cx = cy = 0; }
    double Width() const override { return 21000 / 25.4 * 1440 / 100; }
    double Height() const override { return 29700 / 25.4 * 1440 / 100; }
    double ScaleWidth() const override { return converti(210, 6, scala); }
    double ScaleHeight() const override { return converti(297, 6, scala); }
    bool e_documento() const override { return di_carta; }
    void NewPage() override { chiamate.push_back({tipo::pagina, 0, 0, 0, 0, 0, {}, 0}); }
    void EndDoc() override { chiamate.push_back({tipo::fine_documento, 0, 0, 0, 0, 0, {}, 0}); }

    // Copies, in the order the calls were made.
    std::vector<chiamata> di_tipo(tipo t) const {
        std::vector<chiamata> scelte;
        for (const chiamata& c : chiamate)
            if (c.cosa == t) scelte.push_back(c);
        return scelte;
    }

    std::vector<chiamata> chiamate;
    bool di_carta = false; // a document of paper, not a picture
    carattere_font font{QStringLiteral("Prova"), 10};

  private:
    void segna(double x, double y) {
        cx = x;
        cy = y;
        pagina_usata(true);
    }
    // How many of each unit make an inch. Unit 3 has 254, which is 10 a millimetre; an unlisted
    // code counts as inches.
    static double per_pollice(int u) {
        switch (u) {
        case 1:
            return 1440;
        case 2:
            return 72;
        case 3:
            return 254;
        case 6:
            return 25.4;
        default:
            return 1;
        }
    }
    // Goes through inches: 25.4 in unit 6 is 1 inch, so 254 in unit 3.
    static double converti(double v, int da, int a) { return v / per_pollice(da) * per_pollice(a); }

    int scala = unita_pixel;
    double cx = 0, cy = 0;
    int spessore = 1;
};
