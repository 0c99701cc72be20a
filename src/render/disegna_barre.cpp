#include "disegna_barre.h"

#include "oggetto_grafico.h"
#include "regole_pixel.h"

#include "encoding/barre.h"

#include <QStringList>

#include <algorithm>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// A position of the target's current unit in its device pixels, as the targets convert it.
double in_pixel_x(const oggetto_grafico& o, double v) {
    return o.ScaleMode() == unita_pixel ? v : o.ScaleX(v, o.ScaleMode(), unita_pixel);
}
double in_pixel_y(const oggetto_grafico& o, double v) {
    return o.ScaleMode() == unita_pixel ? v : o.ScaleY(v, o.ScaleMode(), unita_pixel);
}

// What every bar of one symbol takes from the target, read once for the symbol: the
// surface's width, the pen, whether a unit step is a pixel or less, and the rows covered.
struct posa_barre {
    double larghezza;
    int spessore;
    bool fine;
    bool in_pixel; // the current unit is the pixel
    int r1, r2;
};

posa_barre posa_per(const oggetto_grafico& o, double y0, double altezza) {
    posa_barre p;
    p.larghezza = o.ScaleWidth();
    p.spessore = std::max(1, o.DrawWidth());
    p.in_pixel = o.ScaleMode() == unita_pixel;
    p.fine = p.in_pixel || o.ScaleX(1, o.ScaleMode(), unita_pixel) <= 1;
    std::tie(p.r1, p.r2) =
        intervallo_pixel(al_pixel(in_pixel_y(o, y0)), al_pixel(in_pixel_y(o, y0 + altezza)));
    return p;
}

// A filled box of whole device pixels, [c1, c2) x [r1, r2), whatever the current unit.
void riquadro_in_pixel(oggetto_grafico& o, const posa_barre& p, int c1, int r1, int c2, int r2) {
    if (p.in_pixel) {
        o.LineBF(c1, r1, c2, r2, nero);
        return;
    }
    const int scala = o.ScaleMode();
    o.ScaleMode(unita_pixel);
    o.LineBF(c1, r1, c2, r2, nero);
    o.ScaleMode(scala);
}

// A bar from the strip's left edge to its right edge, the end included, as one filled box (or,
// in a unit coarser than a pixel, one box per run of touching columns): the device pixels of
// one vertical line DrawWidth wide a unit step. Only the steps that can reach the surface
// count, so no module width, however large, makes it cost more.
void disegna_barra(oggetto_grafico& o, const posa_barre& p, double x, double xe, double y0,
                   double altezza) {
    if (!(xe >= x)) return; // a negative width, or not a number
    const double margine = 2;
    const double primo = std::max(0.0, std::ceil(-margine - x));
    const double ultimo = std::floor(std::min(xe, p.larghezza + margine) - x);
    if (!(primo <= ultimo)) return;

    const int prima_fetta = (p.spessore - 1) / 2; // the pen's pixels left of the line
    const auto colonna = [&](double k) {
        return al_pixel(p.in_pixel ? x + k : in_pixel_x(o, x + k)) - prima_fetta;
    };
    if (p.fine) {
        // Steps of a pixel or less: the lines' columns touch, from the first to the last.
        riquadro_in_pixel(o, p, colonna(primo), p.r1, colonna(ultimo) + p.spessore, p.r2);
    } else {
        int da = colonna(primo);
        int a = da + p.spessore;
        for (double k = primo + 1; k <= ultimo; ++k) {
            const int c = colonna(k);
            if (c > a) {
                riquadro_in_pixel(o, p, da, p.r1, a, p.r2);
                da = c;
            }
            a = c + p.spessore;
        }
        riquadro_in_pixel(o, p, da, p.r1, a, p.r2);
    }
    // Where the last line would have left the current position.
    o.CurrentX(x + ultimo);
    o.CurrentY(y0 + altezza);
}

void stampa_in(oggetto_grafico& o, double x, double y, const QString& testo) {
    o.CurrentX(x);
    o.CurrentY(y);
    o.Print(testo);
}

// A two-dimensional symbol: each row's runs of dark modules as one filled box each. Boxes
// cover the pixels from one corner up to the other, so neighbouring modules meet without a gap
// or an overlap, and on whole dots each module is exactly its own dots.
void disegna_matrice(oggetto_grafico& o, const matrice_moduli& m, double x0, double y0,
                     double modulo) {
    for (int r = 0; r < m.righe; ++r) {
        const double y = y0 + r * modulo;
        for (int c = 0; c < m.colonne;) {
            if (!m.nero(r, c)) {
                ++c;
                continue;
            }
            const int da = c;
            while (c < m.colonne && m.nero(r, c))
                ++c;
            o.LineBF(x0 + da * modulo, y, x0 + c * modulo, y + modulo, nero);
        }
    }
}

// The code's lines (split at line breaks) each centred under the symbol's width, from yt; in
// the bars, on a white band.
void testo_centrato(oggetto_grafico& o, const QString& testo, double x0, double larghezza,
                    double yt, bool su_fascia) {
    for (const QString& riga : testo.split(u'\n')) {
        const double w = o.TextWidth(riga);
        const double h = o.TextHeight(riga);
        const double x = x0 + (larghezza - w) / 2;
        if (su_fascia) o.LineBF(x, yt, x + w, yt + h, bianco);
        stampa_in(o, x, yt, riga);
        yt += h;
    }
}

// The text below a square symbol, past its quiet zone: within it, it would cover modules.
void testo_sotto_matrice(oggetto_grafico& o, const QString& testo, const matrice_moduli& m,
                         const riga_tipo_codifica& tipo, double x0, double y0, double modulo) {
    testo_centrato(o, testo, x0, m.colonne * modulo, y0 + (m.righe + tipo.zona_sinistra) * modulo,
                   false);
}

// The bars of the encoder's strips from x0: gives where they end.
double disegna_strisce(oggetto_grafico& o, const risultato_codifica& simbolo, double x0, double y0,
                       double altezza, double modulo, int opzioni) {
    double x = x0;
    const posa_barre posa = posa_per(o, y0, altezza);
    for (const QChar c : simbolo.strisce) {
        const int w = moduli_striscia(c);
        if (w == 0) break; // the first character that is not a strip ends the bars
        const double xe = x + w * modulo;
        if (e_barra(c)) {
            if (opzioni & db_sui_punti)
                // On the destination's dots the bar covers exactly its own.
                o.LineBF(x, y0, xe, y0 + altezza, nero);
            else
                disegna_barra(o, posa, x, xe, y0, altezza);
        }
        x = xe;
    }
    return x;
}

// A centred text (GS1) across the bars' width: below them, or on a white band over their
// bottom, its lines' middle at the bars' bottom edge.
void testo_centrato_sulle_barre(oggetto_grafico& o, const QString& testo, double x0,
                                double larghezza, double y0, double altezza, int opzioni) {
    const double tutto = o.TextHeight(testo.left(1)) * double(testo.count(u'\n') + 1);
    const bool sotto = opzioni & db_sotto;
    testo_centrato(o, testo, x0, larghezza, sotto ? y0 + altezza : y0 + altezza - tutto / 2,
                   !sotto);
}

// The characters of a text placed one by one, each where its type wants it (the groups of EAN
// and UPC, a first digit outside the bars, the check digit at the right): their places and
// characters, in the text's order.
std::vector<std::pair<double, QString>>
caratteri_a_posto(const oggetto_grafico& o, const QString& testo, const disposizione_testo& d,
                  const risultato_codifica& simbolo, double x0, double modulo) {
    std::vector<std::pair<double, QString>> pezzi;
    if (d.prima_cifra_fuori) {
        const QString prima = testo.left(1);
        pezzi.emplace_back(x0 - o.TextWidth(prima) - modulo, prima);
    }
    for (const gruppo_testo& g : d.gruppi) {
        const qsizetype quanti =
            g.quanti < 0 ? std::max<qsizetype>(0, testo.size() - g.primo) : g.quanti;
        double cella = x0 + g.prima_cella * modulo;
        for (qsizetype i = g.primo; i < g.primo + quanti; ++i) {
            // Past the end of the code text (EAN and UPC) the character is empty.
            const QString carattere = i < testo.size() ? QString(testo[i]) : QString();
            pezzi.emplace_back(cella + modulo, carattere);
            cella += d.passo * modulo;
        }
    }
    if (d.cifra_calcolata_a_destra) {
        const QString controllo =
            simbolo.cifra_controllo >= 0 ? QString::number(simbolo.cifra_controllo) : QString();
        pezzi.emplace_back(x0 + 98 * modulo - o.DrawWidth(), controllo);
    }
    return pezzi;
}

// A text in its type's places, on the type's white bands: below the bars, or with its middle
// at their bottom edge (for some types its top 3 mm above that edge).
void testo_a_caratteri(oggetto_grafico& o, const QString& testo, const disposizione_testo& d,
                       const risultato_codifica& simbolo, double x0, double y0, double altezza,
                       double modulo, int opzioni) {
    const double th = o.TextHeight(testo);
    double yt = (opzioni & db_sotto) ? y0 + altezza : y0 + altezza - th / 2;
    const double yb = yt + th;
    if (d.a_tre_mm_dal_fondo) {
        // The top is 3 mm above the bars' bottom, kept within the band: never above its top and
        // never so low that the text runs past its bottom. The band is exactly one text line
        // high, so the text lands at the band's top, like every other type.
        const double tre_mm = o.ScaleY(3, unita_millimetri, o.ScaleMode());
        yt = std::clamp(y0 + altezza - tre_mm, yt, yb - th);
    }

    for (const fascia_bianca& f : d.fasce)
        o.LineBF(x0 + f.da * modulo, yt, x0 + f.a * modulo, yb, bianco);

    // The characters one by one where the type wants them; together, for a reader, the text.
    const std::vector<std::pair<double, QString>> pezzi =
        caratteri_a_posto(o, testo, d, simbolo, x0, modulo);
    QString intero;
    for (const auto& p : pezzi)
        intero += p.second;
    if (!intero.isEmpty()) o.inizia_testo_unico(intero);
    for (const auto& [xp, carattere] : pezzi)
        stampa_in(o, xp, yt, carattere);
    if (!intero.isEmpty()) o.fine_testo_unico();
}

} // namespace

void disegna_barre(oggetto_grafico& o, const risultato_codifica& simbolo, QStringView codice,
                   const riga_tipo_codifica* tipo, double altezza, double modulo, int opzioni) {
    const double x0 = o.CurrentX();
    const double y0 = o.CurrentY();
    const bool con_testo = (opzioni & db_stampa_codice) && tipo;

    const matrice_moduli& m = simbolo.matrice;
    if (m.righe > 0) {
        disegna_matrice(o, m, x0, y0, modulo);
        // The text always below a square symbol, whatever the options say.
        if (con_testo) testo_sotto_matrice(o, codice.toString(), m, *tipo, x0, y0, modulo);
        return;
    }

    const double x = disegna_strisce(o, simbolo, x0, y0, altezza, modulo, opzioni);
    if (!con_testo) return;
    const QString testo = codice.toString();
    const disposizione_testo d = tipo->disposizione(testo.size());
    if (d.centrato)
        testo_centrato_sulle_barre(o, testo, x0, x - x0, y0, altezza, opzioni);
    else
        testo_a_caratteri(o, testo, d, simbolo, x0, y0, altezza, modulo, opzioni);
}
