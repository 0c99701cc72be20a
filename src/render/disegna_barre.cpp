#include "disegna_barre.h"

#include "oggetto_grafico.h"

#include "common/testo.h"
#include "encoding/barre.h"

#include <QList>

#include <cmath>
#include <vector>

namespace {

// Where a type prints its code text, in modules from the symbol's left edge.
struct fascia_bianca {
    double da, a;
};
struct gruppo {
    qsizetype primo;  // first character, from 0
    qsizetype quanti; // characters in the group; -1 = to the end of the code
    double prima_cella;
};
struct disposizione {
    std::vector<gruppo> gruppi;
    double passo;
    std::vector<fascia_bianca> fasce;
    bool prima_cifra_fuori = false; // EAN-13 and UPC-A print digit 1 left of the bars
    bool posizioni_fisse = false;   // EAN and UPC: a missing character prints an empty text
};

bool disposizione_del_tipo(QStringView tipo, qsizetype n, disposizione& d) {
    if (tipo == u"2/5BARRE")
        d = {{{0, -1, 10}}, 14, {{10, 10 + 14.0 * n}}};
    else if (tipo == u"2/5IND")
        d = {{{0, -1, 4}}, 14, {{4, 4 + 14.0 * n}}};
    else if (tipo == u"2/5INT")
        d = {{{0, -1, 4}}, 9, {{4, 4 + 9.0 * n}}};
    else if (tipo == u"39")
        d = {{{0, -1, 16}}, 16, {{16, 15 + 16.0 * n}}};
    // Nine digits spread over the six Code 39 characters that carry them.
    else if (tipo == u"32")
        d = {{{0, -1, 16}}, 16 * 0.66667, {{16, 111}}};
    else if (tipo == u"EAN8")
        d = {{{0, 4, 3}, {4, 4, 36}}, 7, {{3, 31}, {36, 64}}, false, true};
    else if (tipo == u"EAN13")
        d = {{{1, 6, 3}, {7, 6, 50}}, 7, {{3, 45}, {50, 92}}, true, true};
    else if (tipo == u"UPC/A")
        d = {{{1, 5, 10}, {6, 5, 50}}, 7, {{10, 45}, {50, 85}}, true, true};
    else if (tipo == u"128B")
        d = {{{0, -1, 11}}, 11, {{11, 11 + 11.0 * n}}};
    else
        return false;
    return true;
}

// One vertical line a unit step, from the strip's left edge to its right edge, the end
// included. Only the steps that can reach the surface are drawn, so no module width, however
// large, makes the loop run for long; the lines drawn are the same.
void disegna_barra(oggetto_grafico& o, double x, double xe, double y0, double altezza) {
    if (!(xe >= x)) return; // a negative width, or not a number
    const double margine = 2;
    const double primo = std::max(0.0, std::ceil(-margine - x));
    const double ultimo = std::floor(std::min(xe, o.ScaleWidth() + margine) - x);
    for (double k = primo; k <= ultimo; ++k)
        o.Line(x + k, y0, x + k, y0 + altezza, nero);
}

void stampa_in(oggetto_grafico& o, double x, double y, const QString& testo) {
    o.CurrentX(x);
    o.CurrentY(y);
    o.Print(testo);
}

} // namespace

void disegna_barre(QStringView pattern, QStringView codice, QStringView tipo, double altezza,
                   double modulo, int opzioni) {
    oggetto_grafico& o = *oggetto_stampa;
    const double x0 = o.CurrentX();
    const double y0 = o.CurrentY();

    double x = x0;
    for (const QChar c : pattern) {
        const int w = moduli_striscia(c);
        if (w == 0) break; // the first character that is not a strip ends the bars
        const double xe = x + w * modulo;
        if (e_barra(c)) disegna_barra(o, x, xe, y0, altezza);
        x = xe;
    }

    if (!(opzioni & db_stampa_codice)) return;
    const QString testo = codice.toString();
    disposizione d;
    if (!disposizione_del_tipo(tipo, testo.size(), d)) return;

    const double th = o.TextHeight(testo);
    double yt = (opzioni & db_sotto) ? y0 + altezza : y0 + altezza - th / 2;
    const double yb = yt + th;
    if (tipo == u"2/5IND") {
        // The top is 3 mm above the bars' bottom, kept within the band: never above its top and
        // never so low that the text runs past its bottom. The band is exactly one text line
        // high, so the text lands at the band's top, like every other type.
        const double tre_mm = o.ScaleY(3, 6, o.ScaleMode());
        yt = std::clamp(y0 + altezza - tre_mm, yt, yb - th);
    }

    for (const fascia_bianca& f : d.fasce)
        o.LineBF(x0 + f.da * modulo, yt, x0 + f.a * modulo, yb, bianco);

    if (d.prima_cifra_fuori) {
        const QString prima = testo.left(1);
        stampa_in(o, x0 - o.TextWidth(prima) - modulo, yt, prima);
    }
    for (const gruppo& g : d.gruppi) {
        const qsizetype quanti =
            g.quanti < 0 ? std::max<qsizetype>(0, testo.size() - g.primo) : g.quanti;
        double cella = x0 + g.prima_cella * modulo;
        for (qsizetype i = g.primo; i < g.primo + quanti; ++i) {
            // Past the end of the code text (EAN and UPC) the character is empty.
            const QString carattere = i < testo.size() ? QString(testo[i]) : QString();
            stampa_in(o, cella + modulo, yt, carattere);
            cella += d.passo * modulo;
        }
    }
    if (tipo == u"UPC/A") {
        const QString controllo = estrai_tra(u"/CD=", pattern, u"/").trimmed();
        stampa_in(o, x0 + 98 * modulo - o.DrawWidth(), yt, controllo);
    }
}
