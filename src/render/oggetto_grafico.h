#pragma once

#include <QString>

#include <cstdint>

// The drawing operations a label job uses, the same on the printer and on the preview picture.
// Positions and lengths are in the target's current unit (ScaleMode), from the top-left corner of
// the page, x to the right and y downwards.

// Twips: 1/1440 inch, the unit of window layouts and the printer's standing scale.
inline constexpr double twip_per_pollice = 1440;

// Unit codes of ScaleMode, ScaleX and ScaleY.
inline constexpr int unita_twip = 1;
inline constexpr int unita_punti = 2;
inline constexpr int unita_pixel = 3;
inline constexpr int unita_pollici = 5;
inline constexpr int unita_millimetri = 6;
inline constexpr int unita_centimetri = 7;

// How many of a unit make an inch; 0 for a code that is not a length unit. Pixels depend on
// the device, so they are given by its resolution.
double unita_per_pollice(int unita, double punti_per_pollice);

using colore_rgb = std::uint32_t; // 0xRRGGBB
inline constexpr colore_rgb nero = 0x000000;
inline constexpr colore_rgb bianco = 0xFFFFFF;

struct carattere_font {
    QString Name;
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};

inline bool stesso_font(const carattere_font& a, const carattere_font& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
           a.Underline == b.Underline && a.Strikethrough == b.Strikethrough;
}

// The font every target starts from, and the family of the program's own texts: one that
// every system with the program has (fonts-liberation), metric-compatible with Arial.
inline const QString famiglia_predefinita = QStringLiteral("Liberation Sans");
inline carattere_font font_predefinito() {
    carattere_font f;
    f.Name = famiglia_predefinita;
    f.Size = 10;
    return f;
}

// The two forms of Print: the line-ending one puts CurrentX back to 0 and moves CurrentY down one
// line; the continuing one moves CurrentX on by the text's width.
enum class forma_print { nuova_riga, continua };

class oggetto_grafico {
  public:
    virtual ~oggetto_grafico() = default;

    virtual int ScaleMode() const = 0;
    virtual void ScaleMode(int unita) = 0;
    // v converted from unit da to unit a along x or y, at the device's own resolution.
    virtual double ScaleX(double v, int da, int a) const = 0;
    virtual double ScaleY(double v, int da, int a) const = 0;

    virtual double CurrentX() const = 0;
    virtual void CurrentX(double x) = 0;
    virtual double CurrentY() const = 0;
    virtual void CurrentY(double y) = 0;

    // A line DrawWidth wide from the first point to the second; the current position is left at
    // the second point.
    virtual void Line(double x1, double y1, double x2, double y2, colore_rgb colore) = 0;
    // The filled box with these two opposite corners; the current position is left at the
    // second.
    virtual void LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) = 0;
    virtual int DrawWidth() const = 0;
    virtual void DrawWidth(int pixel) = 0;

    virtual double TextWidth(const QString& testo) const = 0;
    virtual double TextHeight(const QString& testo) const = 0;
    // Draws testo with its top-left corner at (CurrentX, CurrentY) in ForeColor, leaving the
    // background between the glyphs as it was.
    virtual void Print(const QString& testo, forma_print forma = forma_print::nuova_riga) = 0;

    virtual carattere_font Font() const = 0;
    virtual void Font(const carattere_font& font) = 0;
    virtual void ForeColor(colore_rgb colore) = 0;
    virtual void BackColor(colore_rgb colore) = 0;
    // The whole surface painted in BackColor; CurrentX and CurrentY back to 0.
    virtual void Cls() = 0;

    // The size of the surface in twips (Width, Height) and in the current unit (ScaleWidth,
    // ScaleHeight).
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // The picture box takes a new size, in twips, and starts blank; the printer's page size is
    // its own, so it ignores them.
    virtual void Width(double) {}
    virtual void Height(double) {}
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // The printer's page and document; on the picture they do nothing.
    virtual bool e_documento() const { return false; }
    virtual void NewPage() {}
    virtual void EndDoc() {}

    // What is drawn between these two is drawn once and may be placed again wherever the same
    // content recurs (a label of a sheet). Every position still rounds as it would without
    // them, so the pixels are the same; a target that cannot reuse content ignores them.
    // ricorre false says the content is not expected again (a list row's own code): a target
    // then draws it in place rather than keep it for later.
    virtual void inizia_gruppo(bool ricorre = true) { (void)ricorre; }
    virtual void fine_gruppo() {}
    // The texts printed between these two stand for testo as a whole, in a document a reader
    // searches (characters spaced one by one make one word); elsewhere they do nothing.
    virtual void inizia_testo_unico(const QString& testo) { (void)testo; }
    virtual void fine_testo_unico() {}

    // Whether anything has been drawn on the current page: every drawing operation marks it,
    // and so must whatever puts a drawing on the page by other means (a label drawn once and
    // placed many times). Starting a new page through nuova_pagina clears it.
    bool pagina_usata() const { return usata; }
    void pagina_usata(bool si) { usata = si; }

    // Shorthand for one font property.
    void FontSize(double punti) {
        carattere_font f = Font();
        f.Size = punti;
        Font(f);
    }

  private:
    bool usata = false;
};
