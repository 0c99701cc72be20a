#include "pagina_di_prova.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// The rulers' base lines, inside the 10 mm lines where every printer can print, with room
// for the lines' captions between them and the edge.
constexpr double base_righello = 25;
constexpr double braccio_croce = 5;
constexpr double prima_croce = 50;
constexpr double croce_vicina = 35; // on a small paper, past the rulers' ticks
constexpr double spessore_mm = 0.2;

// Keeps what the page changes on the target and puts it back.
class stato_salvato {
  public:
    explicit stato_salvato(oggetto_grafico& bersaglio)
        : o(bersaglio), unita(bersaglio.ScaleMode()), font(bersaglio.Font()),
          spessore(bersaglio.DrawWidth()) {
        const double x = o.CurrentX(), y = o.CurrentY();
        cx = o.ScaleX(x, unita, unita_twip);
        cy = o.ScaleY(y, unita, unita_twip);
    }
    ~stato_salvato() {
        o.ScaleMode(unita);
        o.Font(font);
        o.DrawWidth(spessore);
        o.CurrentX(o.ScaleX(cx, unita_twip, unita));
        o.CurrentY(o.ScaleY(cy, unita_twip, unita));
    }
    stato_salvato(const stato_salvato&) = delete;
    stato_salvato& operator=(const stato_salvato&) = delete;

  private:
    oggetto_grafico& o;
    int unita;
    carattere_font font;
    int spessore;
    double cx = 0, cy = 0;
};

void testo(oggetto_grafico& o, double x, double y, const QString& t) {
    o.CurrentX(x);
    o.CurrentY(y);
    o.Print(t, forma_print::continua);
}

void dimensione(oggetto_grafico& o, double punti, bool grassetto) {
    carattere_font f = o.Font();
    f.Size = punti;
    f.Bold = grassetto;
    f.Italic = f.Underline = f.Strikethrough = false;
    o.Font(f);
}

double lunghezza_tacca(int mm) {
    return mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.5;
}

void righelli(oggetto_grafico& o, const segni_pagina_di_prova& s) {
    o.Line(0, base_righello, s.larghezza, base_righello, nero);
    o.Line(base_righello, 0, base_righello, s.altezza, nero);
    dimensione(o, 6, false);
    for (int mm = 1; mm + 0.5 < s.larghezza; ++mm) {
        o.Line(mm, base_righello - lunghezza_tacca(mm), mm, base_righello, nero);
        if (mm % 10 == 0 && mm > base_righello + 5 && mm + 5 < s.larghezza) {
            const QString n = QString::number(mm);
            testo(o, mm - o.TextWidth(n) / 2, base_righello + 0.8, n);
        }
    }
    for (int mm = 1; mm + 0.5 < s.altezza; ++mm) {
        o.Line(base_righello - lunghezza_tacca(mm), mm, base_righello, mm, nero);
        if (mm % 10 == 0 && mm > base_righello + 5 && mm + 5 < s.altezza) {
            const QString n = QString::number(mm);
            testo(o, base_righello + 0.8, mm - o.TextHeight(n) / 2, n);
        }
    }
}

void linee_dei_bordi(oggetto_grafico& o, const segni_pagina_di_prova& s) {
    const double l = segni_pagina_di_prova::linea;
    const double w = s.larghezza, h = s.altezza;
    o.Line(l, 0, l, h, nero);
    o.Line(w - l, 0, w - l, h, nero);
    o.Line(0, l, w, l, nero);
    o.Line(0, h - l, w, h - l, nero);
    dimensione(o, 7, false);
    const QString dieci = QStringLiteral("10 mm");
    const QString dal_bordo = QStringLiteral("10 mm dal bordo");
    testo(o, l + 1, h * 0.55, dieci);
    testo(o, w - l - 1 - o.TextWidth(dieci), h * 0.55, dieci);
    testo(o, w * 0.55, l + 0.8, dal_bordo);
    testo(o, w * 0.55, h - l - 0.8 - o.TextHeight(dal_bordo), dal_bordo);
}

void croce(oggetto_grafico& o, double x, double y, const QString& nome) {
    o.Line(x - braccio_croce, y, x + braccio_croce, y, nero);
    o.Line(x, y - braccio_croce, x, y + braccio_croce, nero);
    dimensione(o, 10, true);
    testo(o, x + 1.2, y + 1.2, nome);
}

QString mm(double v) {
    return QLocale().toString(v, 'f', 0) + QStringLiteral(" mm");
}

// A length as the instructions write it: "190", "195,9".
QString numero_mm(double v) {
    return QLocale().toString(v, 'g', 6);
}

// Two measures along each axis, from the same edge to both 10 mm lines, give its offset and its
// scale together: printed = offset + stretch x position, so the stretch is the measured gap
// over the drawn one, and the correction undoes both.
QStringList istruzioni(const segni_pagina_di_prova& s) {
    const double l = segni_pagina_di_prova::linea;
    QStringList righe{
        QStringLiteral("La pagina è stampata senza correzione. Misuri con un righello:"),
        QStringLiteral("1. dal bordo sinistro del foglio alle due linee verticali: a alla "
                       "prima, b all'altra;"),
        QStringLiteral("    scala X (%) = 100 × %1 / (b − a); correzione X (mm) = 10 − a × "
                       "scala X / 100.")
            .arg(numero_mm(s.larghezza - 2 * l)),
        QStringLiteral("2. dal bordo superiore del foglio alle due linee orizzontali: a alla "
                       "prima, b all'altra;"),
        QStringLiteral("    scala Y (%) = 100 × %1 / (b − a); correzione Y (mm) = 10 − a × "
                       "scala Y / 100.")
            .arg(numero_mm(s.altezza - 2 * l)),
    };
    if (s.con_b())
        righe << QStringLiteral("3. per controllo: i centri delle croci A e B distano %1;")
                     .arg(mm(s.x_b - s.x_a));
    if (s.con_c())
        righe << QStringLiteral("4. per controllo: i centri delle croci A e C distano %1.")
                     .arg(mm(s.y_c - s.y_a));
    righe << QStringLiteral("I righelli in alto e a sinistra segnano i millimetri dal bordo.");
    return righe;
}

// Along one side: the first cross at 50 mm where the side allows a second at least 10 mm
// further and 50 mm from the far edge, else at 35 mm with the same room; whole centimetres
// between them. No second cross when there is no room.
std::pair<double, double> croci_lungo(double lato) {
    const double prima = lato >= 2 * prima_croce + 10 ? prima_croce : croce_vicina;
    const double seconda = prima + std::max(0.0, std::floor((lato - 2 * prima) / 10) * 10);
    return {prima, seconda};
}

} // namespace

segni_pagina_di_prova segni_per(double larghezza_mm, double altezza_mm) {
    segni_pagina_di_prova s;
    s.larghezza = larghezza_mm;
    s.altezza = altezza_mm;
    std::tie(s.x_a, s.x_b) = croci_lungo(larghezza_mm);
    std::tie(s.y_a, s.y_c) = croci_lungo(altezza_mm);
    return s;
}

void disegna_pagina_di_prova(oggetto_grafico& o) {
    const stato_salvato stato(o);
    o.ScaleMode(unita_millimetri);
    const segni_pagina_di_prova s = segni_per(o.ScaleWidth(), o.ScaleHeight());
    const double pixel_per_mm = o.ScaleX(1, unita_millimetri, unita_pixel);
    o.DrawWidth(std::max(1, int(std::lround(spessore_mm * pixel_per_mm))));
    o.ForeColor(nero);

    linee_dei_bordi(o, s);
    righelli(o, s);
    croce(o, s.x_a, s.y_a, QStringLiteral("A"));
    if (s.con_b()) croce(o, s.x_b, s.y_a, QStringLiteral("B"));
    if (s.con_c()) croce(o, s.x_a, s.y_c, QStringLiteral("C"));

    const double x = s.x_a + braccio_croce + 8;
    double y = s.y_a + braccio_croce + 10;
    dimensione(o, 12, true);
    const QString titolo = QStringLiteral("Pagina di prova della stampante");
    testo(o, x, y, titolo);
    y += o.TextHeight(titolo) * 1.5;
    dimensione(o, 8, false);
    for (const QString& riga : istruzioni(s)) {
        testo(o, x, y, riga);
        y += o.TextHeight(riga) * 1.3;
    }
}
