// Drawing into a page's or a group's content: boxes (one after another in a run of steps, or a
// row of bars as one string of glyphs), lines, the fill colour and the content's extent.
#include "scrittore_pdf.h"

#include "flusso_pdf.h"
#include "sintassi_pdf.h"

#include <algorithm>
#include <cmath>

using namespace sintassi_pdf;

namespace {

// A value as aggiungi writes it with four decimals.
double in_decimi_di_millesimo(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0 : r;
}

void componenti(QByteArray& b, colore_pdf c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), bl = int(c & 0xFF);
    if (r == g && g == bl) {
        aggiungi(b, r / 255.0);
        return;
    }
    aggiungi(b, r / 255.0);
    b.append(' ');
    aggiungi(b, g / 255.0);
    b.append(' ');
    aggiungi(b, bl / 255.0);
}

bool grigio(colore_pdf c) {
    return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
}

// A row of at least this many bars goes out as glyphs; fewer stay boxes.
constexpr std::size_t barre_in_testo = 4;
// Below this a whole number of pixels is one a glyph can carry exactly.
constexpr double pixel_massimi_barre = 1e7;

bool intero_per_barre(double v) {
    return v == std::trunc(v) && std::abs(v) < pixel_massimi_barre;
}

// A byte of a literal string: as it is when it is printable, in octal otherwise.
void byte_in_stringa(QByteArray& b, std::uint8_t c) {
    if (c > ' ' && c < 127 && c != '(' && c != ')' && c != '\\') {
        b.append(char(c));
        return;
    }
    const char ottale[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                           char('0' + (c & 7))};
    b.append(ottale, 4);
}

} // namespace

void scrittore_pdf::estendi(flusso& f, double x1, double y1, double x2, double y2) {
    f.riquadro[0] = std::min({f.riquadro[0], x1, x2});
    f.riquadro[1] = std::min({f.riquadro[1], y1, y2});
    f.riquadro[2] = std::max({f.riquadro[2], x1, x2});
    f.riquadro[3] = std::max({f.riquadro[3], y1, y2});
}

void scrittore_pdf::colore_riempimento(flusso& f, colore_pdf c) {
    if (f.riempimento == std::int64_t(c)) return;
    componenti(f.byte, c);
    f.byte.append(grigio(c) ? " g\n" : " rg\n");
    f.riempimento = c;
}

void scrittore_pdf::chiudi_catena(flusso& f) {
    scarica_barre(f);
    if (!f.catena) return;
    f.byte.append("Q\n");
    f.catena = false;
    // What the run set inside its q is undone by its Q.
    f.riempimento = f.riempimento_prima;
}

void scrittore_pdf::rettangolo(double x, double y, double l, double a, colore_pdf colore) {
    if (!pronto()) return;
    if (l < 0) {
        x += l;
        l = -l;
    }
    if (a < 0) {
        y += a;
        a = -a;
    }
    if (!(l > 0 && a > 0)) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    if (intero_per_barre(x) && intero_per_barre(y) && intero_per_barre(l) && intero_per_barre(a)) {
        auto& c = f.barre;
        if (c.attiva && c.y == int(y) && c.altezza == int(a) && c.colore == colore &&
            x >= c.barre.back().first + c.barre.back().second) {
            c.barre.emplace_back(int(x), int(l));
            return;
        }
        scarica_barre(f);
        c.attiva = true;
        c.y = int(y);
        c.altezza = int(a);
        c.colore = colore;
        c.barre.assign(1, {int(x), int(l)});
        return;
    }
    scarica_barre(f);
    in_catena(f, x, y, l, a, colore);
}

void scrittore_pdf::in_catena(flusso& f, double x, double y, double l, double a,
                              colore_pdf colore) {
    QByteArray& b = f.byte;
    if (!f.catena) {
        f.riempimento_prima = f.riempimento;
        b.append("q\n");
        f.catena = true;
        f.catena_x = f.catena_y = 0;
    }
    colore_riempimento(f, colore);
    // The step as written, so that the corner reached is the one the numbers say.
    const double dx = in_decimi_di_millesimo(x - f.catena_x);
    const double dy = in_decimi_di_millesimo(y - f.catena_y);
    f.catena_x += dx;
    f.catena_y += dy;
    riga_pdf r;
    if (dx != 0 || dy != 0) r << "1 0 0 1 " << dx << ' ' << dy << " cm ";
    r << "0 0 " << l << ' ' << a << " re f\n";
    r.in(b);
    estendi(f, x, y, x + l, y + a);
}

void scrittore_pdf::scarica_barre(flusso& f) {
    if (!f.barre.attiva) return;
    const auto c = std::move(f.barre);
    f.barre = {};
    if (c.barre.size() == 1 && !f.catena) {
        // A box alone (a band under a text) where it is: a run's q and step would cost more.
        colore_riempimento(f, c.colore);
        const auto [x, l] = c.barre.front();
        riga_pdf r;
        r << x << ' ' << c.y << ' ' << l << ' ' << c.altezza << " re f\n";
        r.in(f.byte);
        estendi(f, x, c.y, x + l, c.y + c.altezza);
        return;
    }
    // A form is written once, its boxes deflated together, and placed again without cost:
    // the glyphs pay for their font only where the bars are drawn label after label.
    if (c.barre.size() < barre_in_testo || &f != pagina.get()) {
        for (const auto& [x, l] : c.barre)
            in_catena(f, x, c.y, l, c.altezza, c.colore);
        return;
    }
    chiudi_catena(f);
    colore_riempimento(f, c.colore);
    // One unit of the glyphs is a pixel across and the bars' height down: the glyphs put each
    // bar on the pixels its box would cover, and the advances are whole pixels.
    QByteArray& b = f.byte;
    riga_pdf inizio;
    inizio << "BT 1 0 0 " << c.altezza << ' ' << c.barre.front().first << ' ' << c.y << " Tm";
    inizio.in(b);
    int font = -1;
    bool aperta = false;
    for (std::size_t i = 0; i < c.barre.size(); ++i) {
        const auto [x, l] = c.barre[i];
        const int avanzamento = i + 1 < c.barre.size() ? c.barre[i + 1].first - x : l;
        const auto [k, codice] = glifo_barra(l, avanzamento);
        if (k != font) {
            if (aperta) b.append(")Tj");
            riga_pdf tf;
            tf << "/B" << k << " 1 Tf(";
            tf.in(b);
            f.fonti_barre.insert(k);
            font = k;
            aperta = true;
        }
        byte_in_stringa(b, codice);
    }
    b.append(")Tj ET\n");
    const auto& ultima = c.barre.back();
    estendi(f, c.barre.front().first, c.y, ultima.first + ultima.second, c.y + c.altezza);
}

void scrittore_pdf::linea(double x1, double y1, double x2, double y2, double spessore,
                          colore_pdf colore) {
    if (!pronto() || (x1 == x2 && y1 == y2) || !(spessore > 0)) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    QByteArray& b = f.byte;
    if (f.tratto != std::int64_t(colore)) {
        componenti(b, colore);
        b.append(grigio(colore) ? " G\n" : " RG\n");
        f.tratto = colore;
    }
    if (f.spessore != spessore) {
        aggiungi(b, spessore);
        b.append(" w\n");
        f.spessore = spessore;
    }
    if (!f.estremi_quadri) {
        b.append("2 J\n");
        f.estremi_quadri = true;
    }
    aggiungi(b, x1);
    b.append(' ');
    aggiungi(b, y1);
    b.append(" m ");
    aggiungi(b, x2);
    b.append(' ');
    aggiungi(b, y2);
    b.append(" l S\n");
    estendi(f, x1 - spessore, y1 - spessore, x2 + spessore, y2 + spessore);
    estendi(f, x1 + spessore, y1 + spessore, x2 - spessore, y2 - spessore);
}
