#include "lettura_etichette.h"

#include "encoding/barre.h"
#include "encoding/codice_39.h"
#include "encoding/ean_upc.h"
#include "encoding/gs1.h"
#include "job/modulo_insufficiente.h"
#include "secondi_lettori.h"

#include <ZXing/ReadBarcode.h>

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

ZXing::BarcodeFormat formato(std::string_view nome) {
    if (nome == "Code39") return ZXing::BarcodeFormat::Code39;
    if (nome == "Code128") return ZXing::BarcodeFormat::Code128;
    if (nome == "ITF") return ZXing::BarcodeFormat::ITF;
    if (nome == "EAN-8") return ZXing::BarcodeFormat::EAN8;
    if (nome == "EAN-13") return ZXing::BarcodeFormat::EAN13;
    if (nome == "UPC-A") return ZXing::BarcodeFormat::UPCA;
    if (nome == "DataMatrix") return ZXing::BarcodeFormat::DataMatrix;
    if (nome == "QRCode") return ZXing::BarcodeFormat::QRCode;
    return ZXing::BarcodeFormat::None;
}

// Interleaved 2 of 5 codes shorter than this the reader does not read.
constexpr int cifre_minime_itf = 6;

// The label's pixels as grey levels, with a white margin all round.
struct grigio {
    int larghezza = 0, altezza = 0;
    std::vector<std::uint8_t> punti;
    std::uint8_t a(int x, int y) const {
        return punti[std::size_t(y) * std::size_t(larghezza) + std::size_t(x)];
    }
};

grigio ritaglia(const QImage& foglio, const QRect& etichetta, int margine) {
    grigio g;
    g.larghezza = etichetta.width() + 2 * margine;
    g.altezza = etichetta.height() + 2 * margine;
    g.punti.assign(std::size_t(g.larghezza) * std::size_t(g.altezza), 255);
    const QRect dentro = etichetta.intersected(foglio.rect());
    // A grey picture (the preflight's) row by row as it is: its levels are the grey itself.
    const bool grigia = foglio.format() == QImage::Format_Grayscale8;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
        std::uint8_t* riga = g.punti.data() +
                             std::size_t(y - etichetta.top() + margine) * std::size_t(g.larghezza) +
                             std::size_t(dentro.left() - etichetta.left() + margine);
        if (grigia) {
            std::memcpy(riga, foglio.constScanLine(y) + dentro.left(), std::size_t(dentro.width()));
            continue;
        }
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            riga[x - dentro.left()] = std::uint8_t(qGray(foglio.pixel(x, y)));
    }
    return g;
}

std::string decodifica(const grigio& g, ZXing::BarcodeFormat f) {
    const ZXing::ImageView vista(g.punti.data(), g.larghezza, g.altezza, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints suggerimenti;
    suggerimenti.setFormats(f);
    suggerimenti.setTryHarder(true);
    suggerimenti.setTryRotate(false);
    const ZXing::Result r = ZXing::ReadBarcode(vista, suggerimenti);
    return r.isValid() ? r.text() : std::string();
}

// The window of the picture from (bx, by), larghezza x altezza, with zona dots round it, on
// white.
grigio finestra(const grigio& g, int bx, int by, int larghezza, int altezza, int zona,
                int margine) {
    grigio m;
    m.larghezza = larghezza + 2 * (zona + margine);
    m.altezza = altezza + 2 * (zona + margine);
    m.punti.assign(std::size_t(m.larghezza) * std::size_t(m.altezza), 255);
    for (int y = -zona; y < altezza + zona; ++y)
        for (int x = -zona; x < larghezza + zona; ++x) {
            const int gx = bx + x, gy = by + y;
            if (gx < 0 || gy < 0 || gx >= g.larghezza || gy >= g.altezza) continue;
            m.punti[std::size_t(y + zona + margine) * std::size_t(m.larghezza) +
                    std::size_t(x + zona + margine)] = g.a(gx, gy);
        }
    return m;
}

// A square symbol where a scanner is aimed: the reader looks for it from the picture's centre,
// which on a label with text below may fall outside it. The window of the symbol's size that
// holds the most ink (its modules are about half dark, a text far less), with its quiet zone,
// on white.
grigio mirato(const grigio& g, int larghezza, int altezza, int zona, int margine) {
    const int w = g.larghezza + 1;
    std::vector<int> somme(std::size_t(w) * std::size_t(g.altezza + 1), 0);
    const auto s = [&](int x, int y) -> int& {
        return somme[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    };
    for (int y = 0; y < g.altezza; ++y)
        for (int x = 0; x < g.larghezza; ++x)
            s(x + 1, y + 1) = s(x, y + 1) + s(x + 1, y) - s(x, y) + (g.a(x, y) < 128 ? 1 : 0);
    int migliore = -1, bx = 0, by = 0;
    for (int y = 0; y + altezza <= g.altezza; ++y)
        for (int x = 0; x + larghezza <= g.larghezza; ++x) {
            const int n =
                s(x + larghezza, y + altezza) - s(x, y + altezza) - s(x + larghezza, y) + s(x, y);
            if (n > migliore) migliore = n, bx = x, by = y;
        }
    return finestra(g, bx, by, larghezza, altezza, zona, margine);
}

// One run of a colour along a row of the label.
struct tratto {
    bool nero;
    int inizio, lunghezza;
};

// The label's picture in grey, as the measures read it.
struct vista {
    QImage g; // Format_Grayscale8
    bool nero(int x, int y) const { return g.constScanLine(y)[x] < 128; }
};

std::vector<tratto> tratti_della_riga(const vista& v, int da, int a, int y) {
    std::vector<tratto> t;
    const uchar* riga = v.g.constScanLine(y);
    for (int x = da; x <= a; ++x) {
        const bool nero = riga[x] < 128;
        if (t.empty() || t.back().nero != nero)
            t.push_back({nero, x, 1});
        else
            ++t.back().lunghezza;
    }
    return t;
}

// The dots a rectangle of the picture (in fractions of a pixel) covers: those whose centres lie
// in it.
QRect in_punti(const QRectF& r) {
    if (r.isEmpty()) return {};
    return QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                 QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1));
}

// The elements of the symbol from its first bar to its last, in modules, strips of one colour
// side by side as one element (EAN writes one strip a module); a space after the last bar
// (Interleaved 2 of 5 ends with one) is part of the quiet zone on paper. Empty without the
// strips.
std::vector<int> elementi_del_simbolo(const simbolo_atteso& s) {
    std::vector<int> elementi;
    bool barra = false;
    for (const QChar c : s.strisce) {
        const int w = moduli_striscia(c);
        if (w == 0) break;
        if (!elementi.empty() && e_barra(c) == barra)
            elementi.back() += w;
        else
            elementi.push_back(w);
        barra = e_barra(c);
    }
    if (!barra && !elementi.empty()) elementi.pop_back();
    return elementi;
}

// What the rows that cross the whole symbol show: the narrowest quiet zones inside the label
// and the narrowest and widest narrow element, in dots.
struct misura_del_simbolo {
    int righe = 0;
    int sinistra = 1 << 30, destra = 1 << 30;
    int stretto_minimo = 1 << 30, stretto_massimo = 0;
};

// Whether the runs from the i-th on are the symbol: its elements in order, each near its
// width, the whole near the symbol's width.
bool e_il_simbolo(const std::vector<tratto>& t, std::size_t i, const std::vector<int>& elementi,
                  const simbolo_atteso& s) {
    if (!t[i].nero || i + elementi.size() > t.size()) return false;
    const double mp = s.modulo_pixel;
    int totale = 0, moduli = 0;
    for (std::size_t j = 0; j < elementi.size(); ++j) {
        const int l = t[i + j].lunghezza;
        if (std::abs(l - elementi[j] * mp) > 0.5 * mp + 1.5) return false;
        totale += l;
        moduli += elementi[j];
    }
    return std::abs(totale - moduli * mp) <= 2 + 0.02 * moduli * mp;
}

misura_del_simbolo misura_simbolo(const vista& v, const QRect& etichetta, const simbolo_atteso& s) {
    misura_del_simbolo m;
    const std::vector<int> elementi = elementi_del_simbolo(s);
    const QRect dentro = etichetta.intersected(v.g.rect());
    if (elementi.empty() || dentro != etichetta || !(s.modulo_pixel > 0)) return m;
    for (int y = etichetta.top(); y <= etichetta.bottom(); ++y) {
        const std::vector<tratto> t = tratti_della_riga(v, etichetta.left(), etichetta.right(), y);
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!e_il_simbolo(t, i, elementi, s)) continue;
            ++m.righe;
            const std::size_t dopo = i + elementi.size();
            m.sinistra = std::min(m.sinistra, i > 0 ? t[i - 1].lunghezza : 0);
            m.destra = std::min(m.destra, dopo < t.size() ? t[dopo].lunghezza : 0);
            for (std::size_t j = 0; j < elementi.size(); ++j) {
                if (elementi[j] != 1) continue;
                m.stretto_minimo = std::min(m.stretto_minimo, t[i + j].lunghezza);
                m.stretto_massimo = std::max(m.stretto_massimo, t[i + j].lunghezza);
            }
            break;
        }
    }
    return m;
}

// Whether the dot lies in the code's own text, whose ink is its own.
bool nel_testo_del_codice(const simbolo_atteso& s, int x, int y) {
    return std::any_of(s.testi.begin(), s.testi.end(), [&](const testo_sull_etichetta& t) {
        return t.del_codice && t.riquadro.contains(QPointF(x + 0.5, y + 0.5));
    });
}

// A row across the bars that no text's box reaches (the middle one of them), where the bars
// show as they were drawn.
int riga_pulita(const QRect& barre, const simbolo_atteso& s) {
    std::vector<int> libere;
    for (int y = barre.top(); y <= barre.bottom(); ++y) {
        const bool coperta = std::any_of(s.testi.begin(), s.testi.end(), [&](const auto& t) {
            return y + 0.5 >= t.riquadro.top() && y + 0.5 < t.riquadro.bottom() &&
                   t.riquadro.right() > barre.left() && t.riquadro.left() < barre.right() + 1;
        });
        if (!coperta) libere.push_back(y);
    }
    return libere.empty() ? barre.center().y() : libere[libere.size() / 2];
}

// Whether a dot of the text's ink lies in area but not in escluso: a dark dot of its box (for
// another text, outside the code's own text, whose ink is its own); for a linear symbol, one
// dark where the clean row pulita is light (a bar under the text would be dark anyway).
bool inchiostro_del_testo(const vista& v, const testo_sull_etichetta& t, const QRect& area,
                          const QRect& escluso, int pulita, const simbolo_atteso& s) {
    const QRect r = in_punti(t.riquadro).intersected(area).intersected(v.g.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (escluso.contains(x, y) || !v.nero(x, y)) continue;
            if (pulita >= 0 && v.nero(x, pulita)) continue;
            if (t.del_codice || !nel_testo_del_codice(s, x, y)) return true;
        }
    return false;
}

// The texts whose ink, not their boxes, is over the bars ("la descrizione copre le barre") or
// in the quiet zone beside them (one dot of rounding allowed); over a square symbol, its ink at
// the symbol's edge, or in the quiet zone round it. The code's own text sits on a white band in
// the bars' foot by design: it covers them only when it takes half their height or more, and
// below a square symbol it starts past the quiet zone.
QStringList testi_sulle_barre(const vista& v, const QRect& barre, int pulita,
                              const simbolo_atteso& s) {
    QStringList sopra;
    if (barre.isEmpty()) return sopra;
    const bool matrice = s.righe > 0;
    const int zona = std::max(0, int(std::ceil(s.tipo->zona_sinistra * s.modulo_pixel)) - 1);
    const QRect attorno =
        matrice ? barre.adjusted(-zona, -zona, zona, zona) : barre.adjusted(-zona, 0, zona, 0);
    const QRect bordo = barre.adjusted(-1, -1, 1, 1);
    for (const testo_sull_etichetta& t : s.testi) {
        bool copre = false;
        if (t.del_codice && !matrice) {
            const QRectF comune = t.riquadro.intersected(s.riquadro_barre);
            copre = !comune.isEmpty() && comune.height() >= s.riquadro_barre.height() / 2;
        } else if (matrice) {
            copre = inchiostro_del_testo(v, t, bordo, barre, -1, s);
        } else {
            copre = inchiostro_del_testo(v, t, barre, {}, pulita, s);
        }
        if (copre) {
            sopra << t.nome + (matrice ? QStringLiteral(" copre il simbolo")
                                       : QStringLiteral(" copre le barre"));
            continue;
        }
        if (!t.del_codice && inchiostro_del_testo(v, t, attorno, matrice ? bordo : barre, -1, s))
            sopra << t.nome + QStringLiteral(" entra nella zona di rispetto");
    }
    return sopra;
}

// The white from the symbol's edge outward, to the next ink or the label's edge, in dots: the
// narrowest over the lines that cross that edge.
struct zona_misurata {
    int punti = 1 << 30;
    bool misurata() const { return punti < (1 << 30); }
};

// Along rows (orizzontale) from column bordo, or along columns from row bordo, stepping passo
// (-1 or 1); the lines da to a; only those whose dot at the edge is dark when solo_nere.
zona_misurata misura_zona(const vista& v, const QRect& etichetta, bool orizzontale, int bordo,
                          int passo, int da, int a, bool solo_nere) {
    zona_misurata z;
    for (int l = da; l <= a; ++l) {
        const auto nero = [&](int k) { return orizzontale ? v.nero(k, l) : v.nero(l, k); };
        const int fine = orizzontale ? (passo < 0 ? etichetta.left() : etichetta.right())
                                     : (passo < 0 ? etichetta.top() : etichetta.bottom());
        if (solo_nere && !nero(bordo)) continue;
        int k = bordo + passo, n = 0;
        while ((passo < 0 ? k >= fine : k <= fine) && !nero(k))
            k += passo, ++n;
        if (n >= z.punti) continue;
        z.punti = n;
    }
    return z;
}

QString moduli_in_testo(double m) {
    return QLocale().toString(m, 'f', 1);
}

// A length in millimetres with one decimal, none when it is whole ("0,6", "72").
QString mm_in_testo(double mm) {
    const double arrotondato = std::round(mm * 10) / 10;
    return QLocale().toString(arrotondato, 'f', arrotondato == std::round(arrotondato) ? 0 : 1);
}

QString mm_di_pixel(double pixel, const simbolo_atteso& s) {
    return mm_in_testo(pixel / s.dpi * 25.4);
}

// The module, "2,00 punti (0,250 mm)".
QString modulo_in_testo(const simbolo_atteso& s) {
    QString t = QLocale().toString(s.modulo_pixel, 'f', 2) + QStringLiteral(" punti");
    if (s.dpi > 0)
        t += QStringLiteral(" (") + QLocale().toString(s.modulo_pixel / s.dpi * 25.4, 'f', 3) +
             QStringLiteral(" mm)");
    return t;
}

// " (0,6 mm su 2,5 mm)": the measure and the need in millimetres, when the picture's
// resolution is known.
QString tra_parentesi_mm(double misura, double richiesta, const simbolo_atteso& s) {
    if (!(s.dpi > 0)) return {};
    return QStringLiteral(" (") + mm_di_pixel(misura, s) + QStringLiteral(" mm su ") +
           mm_di_pixel(richiesta, s) + QStringLiteral(" mm)");
}

// "zona di rispetto di 2,5 moduli a destra: ne servono 10 (...)", when the zone is short; one
// dot of rounding is the drawing's, not the label's.
QString zona_scarsa(const zona_misurata& z, int chiesti, const QString& lato,
                    const simbolo_atteso& s) {
    if (!z.misurata() || (z.punti + 1) / s.modulo_pixel >= chiesti) return {};
    QString t = QStringLiteral("zona di rispetto di %1 moduli %2: ne servono %3")
                    .arg(moduli_in_testo(z.punti / s.modulo_pixel), lato)
                    .arg(chiesti) +
                tra_parentesi_mm(z.punti, chiesti * s.modulo_pixel, s);
    return t;
}

QString zona_scarsa(int pixel, int chiesti, const QString& lato, const simbolo_atteso& s) {
    zona_misurata z;
    z.punti = pixel;
    return zona_scarsa(z, chiesti, lato, s);
}

// The symbol's ink: its box as drawn, each side moved to its last line with a dark dot (the
// renderer may ink a dot the box only touches).
QRect inchiostro(const vista& v, const QRect& simbolo) {
    QRect r = simbolo.intersected(v.g.rect());
    if (r.isEmpty()) return r;
    const auto colonna = [&](int x) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (v.nero(x, y)) return true;
        return false;
    };
    const auto riga = [&](int y) {
        for (int x = r.left(); x <= r.right(); ++x)
            if (v.nero(x, y)) return true;
        return false;
    };
    for (int i = 0; i < 2 && r.left() > 0 && colonna(r.left() - 1); ++i)
        r.setLeft(r.left() - 1);
    for (int i = 0; i < 2 && r.right() + 1 < v.g.width() && colonna(r.right() + 1); ++i)
        r.setRight(r.right() + 1);
    for (int i = 0; i < 2 && r.top() > 0 && riga(r.top() - 1); ++i)
        r.setTop(r.top() - 1);
    for (int i = 0; i < 2 && r.bottom() + 1 < v.g.height() && riga(r.bottom() + 1); ++i)
        r.setBottom(r.bottom() + 1);
    while (r.width() > 1 && !colonna(r.left()))
        r.setLeft(r.left() + 1);
    while (r.width() > 1 && !colonna(r.right()))
        r.setRight(r.right() - 1);
    while (r.height() > 1 && !riga(r.top()))
        r.setTop(r.top() + 1);
    while (r.height() > 1 && !riga(r.bottom()))
        r.setBottom(r.bottom() - 1);
    return r;
}

// A square symbol's quiet zone on its four sides, from its outer dark modules.
QStringList zone_della_matrice(const vista& v, const QRect& etichetta, const QRect& simbolo,
                               const simbolo_atteso& s) {
    const QRect r = inchiostro(v, simbolo);
    if (r.isEmpty() || r.intersected(etichetta) != r) return {};
    const int chiesti = s.tipo->zona_sinistra;
    const auto zona = [&](bool orizzontale, int bordo, int passo, const char16_t* lato) {
        const zona_misurata z =
            orizzontale
                ? misura_zona(v, etichetta, true, bordo, passo, r.top(), r.bottom(), false)
                : misura_zona(v, etichetta, false, bordo, passo, r.left(), r.right(), false);
        return zona_scarsa(z, chiesti, QString::fromUtf16(lato), s);
    };
    return {zona(true, r.left(), -1, u"a sinistra"), zona(true, r.right(), 1, u"a destra"),
            zona(false, r.top(), -1, u"in alto"), zona(false, r.bottom(), 1, u"in basso")};
}

// The module as printed, "0,125 mm = 1 punto a 203 dpi".
QString modulo_stampato(const simbolo_atteso& s) {
    const double mm = s.modulo_pixel / s.dpi * 25.4;
    const bool intero = std::abs(s.modulo_pixel - std::round(s.modulo_pixel)) < 0.01;
    const QString punti = intero ? QString::number(std::lround(s.modulo_pixel))
                                 : QLocale().toString(s.modulo_pixel, 'f', 2);
    return QLocale().toString(mm, 'f', 3) + QStringLiteral(" mm = ") + punti +
           (intero && std::lround(s.modulo_pixel) == 1 ? QStringLiteral(" punto a ")
                                                       : QStringLiteral(" punti a ")) +
           QString::number(s.dpi) + QStringLiteral(" dpi");
}

// A module that scanners do not read everywhere: one dot (or less), or narrower than the
// type's minimum ("modulo di 0,125 mm = 1 punto a 203 dpi: barre e spazi stretti di un solo
// punto, sotto il minimo di 0,19 mm per 39").
QString modulo_scarso(const simbolo_atteso& s) {
    if (!(s.dpi > 0) || !(s.modulo_pixel > 0)) return {};
    const QString manca =
        modulo_insufficiente(s.modulo_pixel / s.dpi * 25.4, s.modulo_pixel, *s.tipo);
    if (manca.isEmpty()) return {};
    return QStringLiteral("modulo di ") + modulo_stampato(s) + QStringLiteral(": ") + manca;
}

// The symbol's box, as the job drew it, in the picture's dots; empty when not known.
QRect riquadro_del_simbolo(const simbolo_atteso& s) {
    return in_punti(s.riquadro_barre);
}

// Why a label that reads would not read everywhere; empty for a clean read.
QString avviso_di_lettura(const vista& v, const QRect& etichetta, const simbolo_atteso& s) {
    QStringList perche;
    const QRect simbolo = riquadro_del_simbolo(s);
    if (s.righe > 0) {
        if (!simbolo.isEmpty() && v.g.rect().contains(etichetta))
            perche << zone_della_matrice(v, etichetta, simbolo, s);
    } else {
        const misura_del_simbolo m = misura_simbolo(v, etichetta, s);
        if (m.righe > 0) {
            perche << zona_scarsa(m.sinistra, s.tipo->zona_sinistra, QStringLiteral("a sinistra"),
                                  s)
                   << zona_scarsa(m.destra, s.tipo->zona_destra, QStringLiteral("a destra"), s);
            if (m.stretto_massimo > m.stretto_minimo + 1)
                perche << QStringLiteral(
                              "barre e spazi stretti da %1 a %2 punti per un modulo di %3")
                              .arg(m.stretto_minimo)
                              .arg(m.stretto_massimo)
                              .arg(modulo_in_testo(s));
        }
    }
    if (!simbolo.isEmpty() && v.g.rect().contains(simbolo))
        perche << testi_sulle_barre(v, simbolo, riga_pulita(simbolo, s), s);
    perche << modulo_scarso(s);
    perche.removeAll(QString());
    if (perche.isEmpty()) return {};
    return QStringLiteral("leggibile, ma ") + perche.join(QStringLiteral("; "));
}

// The symbol's width against the label's, in millimetres when the resolution is known, and in
// modules.
QString largo_e_etichetta(const QRect& etichetta, const simbolo_atteso& s) {
    const QString moduli = QLocale().toString(etichetta.width() / s.modulo_pixel, 'f', 0);
    if (!(s.dpi > 0))
        return QStringLiteral("è largo %1 moduli, l'etichetta %2").arg(s.moduli).arg(moduli);
    return QStringLiteral("il simbolo è largo %1 mm, l'etichetta %2 mm (%3 moduli e %4)")
        .arg(mm_di_pixel(s.moduli * s.modulo_pixel, s), mm_di_pixel(etichetta.width(), s))
        .arg(s.moduli)
        .arg(moduli);
}

QString tagliato(const QString& come) {
    return QStringLiteral("il simbolo è tagliato dal bordo dell'etichetta: ") + come;
}

// The symbol's own box past the label's edge (a dot of rounding allowed): how far, and where.
QString fuori_etichetta(const QRect& etichetta, const QRect& simbolo, const simbolo_atteso& s) {
    if (s.moduli * s.modulo_pixel > etichetta.width() + 1)
        return tagliato(largo_e_etichetta(etichetta, s));
    if (simbolo.isEmpty() || etichetta.adjusted(-1, -1, 1, 1).contains(simbolo)) return {};
    if (simbolo.height() > etichetta.height() + 1 && s.dpi > 0)
        return tagliato(
            QStringLiteral("il simbolo è alto %1 mm, l'etichetta %2 mm")
                .arg(mm_di_pixel(simbolo.height(), s), mm_di_pixel(etichetta.height(), s)));
    const struct {
        int punti;
        const char16_t* lato;
    } lati[] = {{etichetta.left() - simbolo.left(), u"a sinistra"},
                {simbolo.right() - etichetta.right(), u"a destra"},
                {etichetta.top() - simbolo.top(), u"in alto"},
                {simbolo.bottom() - etichetta.bottom(), u"in basso"}};
    const auto peggiore =
        std::max_element(std::begin(lati), std::end(lati),
                         [](const auto& a, const auto& b) { return a.punti < b.punti; });
    const QString quanto = s.dpi > 0 ? mm_di_pixel(peggiore->punti, s) + QStringLiteral(" mm")
                                     : QString::number(peggiore->punti) + QStringLiteral(" punti");
    return tagliato(
        QStringLiteral("esce di %1 %2").arg(quanto, QString::fromUtf16(peggiore->lato)));
}

// The row across the bars to measure and the symbol's first and last dark dot on it: from the
// bars' box when known (a clean row of it), else the row of the label that crosses the most
// bars, from its first ink to the last dark element within the symbol's width.
struct riga_del_simbolo {
    int y = -1, da = -1, a = -1;
};

riga_del_simbolo trova_riga(const vista& v, const QRect& etichetta, const QRect& barre,
                            const simbolo_atteso& s) {
    riga_del_simbolo r;
    if (!barre.isEmpty()) {
        r.y = riga_pulita(barre, s);
        const int da = std::max(etichetta.left(), barre.left() - 1);
        const int a = std::min(etichetta.right(), barre.right() + 1);
        for (int x = da; x <= a && r.da < 0; ++x)
            if (v.nero(x, r.y)) r.da = x;
        for (int x = a; x >= da && r.a < 0; --x)
            if (v.nero(x, r.y)) r.a = x;
        return r;
    }
    // Bars are the same dots row after row, a text's rows differ: the middle of the tallest
    // stack of rows alike from their first ink over the symbol's width, of those that cross the
    // most bars.
    const int largo = int(std::ceil((s.moduli + 1) * s.modulo_pixel));
    const auto primo_nero = [&](int y) {
        for (int x = etichetta.left(); x <= etichetta.right(); ++x)
            if (v.nero(x, y)) return x;
        return -1;
    };
    const auto uguali = [&](int y1, int y2) {
        const int x0 = primo_nero(y1);
        if (x0 != primo_nero(y2)) return false;
        if (x0 < 0) return true;
        const uchar* a = v.g.constScanLine(y1);
        const uchar* b = v.g.constScanLine(y2);
        for (int x = x0; x <= std::min(etichetta.right(), x0 + largo); ++x)
            if ((a[x] < 128) != (b[x] < 128)) return false;
        return true;
    };
    const auto passaggi = [&](int y) {
        int n = 0;
        for (int x = etichetta.left() + 1; x <= etichetta.right(); ++x)
            if (v.nero(x, y) != v.nero(x - 1, y)) ++n;
        return n;
    };
    long long migliore = 0;
    for (int y = etichetta.top(); y <= etichetta.bottom();) {
        int fine = y;
        while (fine < etichetta.bottom() && uguali(y, fine + 1))
            ++fine;
        const long long peso = (long long)(fine - y + 1) * passaggi(y);
        if (peso > migliore) migliore = peso, r.y = (y + fine) / 2;
        y = fine + 1;
    }
    if (r.y < 0) return r;
    for (int x = etichetta.left(); x <= etichetta.right() && r.da < 0; ++x)
        if (v.nero(x, r.y)) r.da = x;
    if (r.da < 0) return r;
    const int fine =
        std::min(etichetta.right(), r.da + int(std::lround(s.moduli * s.modulo_pixel)));
    for (int x = fine; x >= r.da && r.a < 0; --x)
        if (v.nero(x, r.y)) r.a = x;
    return r;
}

// The elements along the row: fewer bars than the symbol has where narrow spaces vanished; the
// narrow ones of uneven width.
QString elementi_irregolari(const vista& v, const riga_del_simbolo& r, const simbolo_atteso& s) {
    const std::vector<tratto> t = tratti_della_riga(v, r.da, r.a, r.y);
    const std::vector<int> elementi = elementi_del_simbolo(s);
    const int barre =
        int(std::count_if(t.begin(), t.end(), [](const tratto& e) { return e.nero; }));
    const QString modulo = modulo_in_testo(s);
    // Fewer bars over the symbol's whole width: some ran into their neighbours (over less, the
    // symbol is not all there, which says nothing of its bars).
    const bool intero = r.a - r.da + 1 >= (s.moduli - 1) * s.modulo_pixel;
    if (s.barre > 0 && barre < s.barre && intero)
        return QStringLiteral("barre strette di larghezza irregolare: %1 barre su %2 si "
                              "confondono con le vicine, il modulo è di %3")
            .arg(s.barre - barre)
            .arg(s.barre)
            .arg(modulo);
    int minimo = 1 << 30, massimo = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Each run its element where they are as many; else the runs no wider than one and a
        // half modules.
        const bool stretto = t.size() == elementi.size()
                                 ? elementi[i] == 1
                                 : t[i].lunghezza <= 1.5 * s.modulo_pixel + 1.5;
        if (!stretto) continue;
        minimo = std::min(minimo, t[i].lunghezza);
        massimo = std::max(massimo, t[i].lunghezza);
    }
    if (massimo > minimo + 1)
        return QStringLiteral("barre strette di larghezza irregolare: da %1 a %2 punti per un "
                              "modulo di %3")
            .arg(minimo)
            .arg(massimo)
            .arg(modulo);
    return {};
}

// A linear symbol's quiet zones from its first and last dark dot, over the rows of its box
// that reach both (else along the measured row).
QStringList zone_lineari(const vista& v, const QRect& etichetta, const QRect& simbolo,
                         const riga_del_simbolo& r, const simbolo_atteso& s) {
    int da = simbolo.isEmpty() ? r.y : simbolo.top();
    int a = simbolo.isEmpty() ? r.y : simbolo.bottom();
    // Not the rows of the code's own text: EAN and UPC put digits beside the bars by design.
    for (const testo_sull_etichetta& t : s.testi)
        if (t.del_codice && t.riquadro.top() <= r.y)
            da = std::max(da, int(std::ceil(t.riquadro.bottom())));
        else if (t.del_codice)
            a = std::min(a, int(std::floor(t.riquadro.top())) - 1);
    zona_misurata sinistra = misura_zona(v, etichetta, true, r.da, -1, da, a, true);
    zona_misurata destra = misura_zona(v, etichetta, true, r.a, 1, da, a, true);
    if (!sinistra.misurata() || !destra.misurata()) {
        sinistra = misura_zona(v, etichetta, true, r.da, -1, r.y, r.y, false);
        destra = misura_zona(v, etichetta, true, r.a, 1, r.y, r.y, false);
    }
    return {zona_scarsa(sinistra, s.tipo->zona_sinistra, QStringLiteral("a sinistra"), s),
            zona_scarsa(destra, s.tipo->zona_destra, QStringLiteral("a destra"), s)};
}

// What the measures of a label that did not read show, each cause the picture shows; empty
// when they show none. Of a symbol not all on its label, what a text does to the rest of it,
// but no measure of the part that is not there.
QString motivo_misurato(const vista& v, const QRect& etichetta, const simbolo_atteso& s) {
    if (!v.g.rect().contains(etichetta))
        return QStringLiteral("l'etichetta esce dalla pagina: il simbolo è tagliato dal bordo "
                              "della pagina");
    const QRect simbolo = riquadro_del_simbolo(s);
    const QString fuori = fuori_etichetta(etichetta, simbolo, s);
    QStringList perche{fuori};
    if (!simbolo.isEmpty()) {
        const QRect dentro = simbolo.intersected(etichetta);
        perche << testi_sulle_barre(v, dentro, riga_pulita(dentro, s), s);
    }
    if (fuori.isEmpty() && s.righe > 0 && !simbolo.isEmpty())
        perche << zone_della_matrice(v, etichetta, simbolo, s);
    if (fuori.isEmpty() && s.righe == 0) {
        const riga_del_simbolo r = trova_riga(v, etichetta, simbolo, s);
        if (r.y < 0 || r.da < 0) return QStringLiteral("nessuna barra sull'etichetta");
        perche << elementi_irregolari(v, r, s) << zone_lineari(v, etichetta, simbolo, r, s);
    }
    perche << modulo_scarso(s);
    perche.removeAll(QString());
    return perche.join(QStringLiteral("; "));
}

QString motivo_non_letta(const vista& v, const QRect& etichetta, const simbolo_atteso& s) {
    const QString m = motivo_misurato(v, etichetta, s);
    return m.isEmpty() ? QStringLiteral("il lettore non riconosce il simbolo") : m;
}

} // namespace

QString testo_letto_come_codice(const riga_tipo_codifica& tipo, const QString& letto) {
    if (tipo.tipo == tipo_codifica::codice_32) return codice_32_da_base_32(letto).value_or(letto);
    return letto;
}

esito_lettura leggi_etichetta(const QImage& foglio, const QRect& etichetta,
                              const simbolo_atteso& s) {
    esito_lettura e;
    const riga_tipo_codifica& tipo = *s.tipo;
    if (!tipo.verificabile) {
        e.esito = esito_lettura::stato::non_verificabile;
        e.motivo = QStringLiteral("nessun lettore legge questo tipo");
        return e;
    }
    if (tipo.tipo == tipo_codifica::interleaved_2_5 && s.codice.size() < cifre_minime_itf) {
        e.esito = esito_lettura::stato::non_verificabile;
        e.motivo = QStringLiteral("il lettore legge questo tipo da %1 cifre").arg(cifre_minime_itf);
        return e;
    }
    QString atteso = s.codice;
    if (tipo.tipo == tipo_codifica::upca) atteso += QChar(u'0' + cifra_controllo_ean(s.codice));
    // GS1 data as a reader gives it: the AIs without brackets, the group separator between
    // elements of no predefined length.
    if (tipo.gs1) atteso = gs1_con_separatore(esamina_gs1(s.codice).elementi);

    const int margine = int(std::ceil(20 * s.modulo_pixel)) + 4;
    const grigio g = ritaglia(foglio, etichetta, margine);
    const ZXing::BarcodeFormat f = formato(tipo.nome_lettore);
    std::string letto = decodifica(g, f);
    std::optional<grigio> stretto;
    if (letto.empty() && s.righe > 0) {
        // Where the job drew it, when known (a text below may hold more ink than a small
        // symbol); else where its ink is.
        const int zona = int(std::ceil(tipo.zona_sinistra * s.modulo_pixel));
        const QRect simbolo = riquadro_del_simbolo(s);
        stretto = simbolo.isEmpty()
                      ? mirato(g, int(std::ceil(s.moduli * s.modulo_pixel)),
                               int(std::ceil(s.righe * s.modulo_pixel)), zona, margine)
                      : finestra(g, simbolo.left() - etichetta.left() + margine,
                                 simbolo.top() - etichetta.top() + margine, simbolo.width(),
                                 simbolo.height(), zona, margine);
        letto = decodifica(*stretto, f);
    }
    const vista v{foglio.convertToFormat(QImage::Format_Grayscale8)};
    if (!letto.empty()) {
        e.letto = testo_letto_come_codice(tipo, QString::fromStdString(letto));
        e.esito = e.letto == atteso ? esito_lettura::stato::letta : esito_lettura::stato::diversa;
        if (e.esito == esito_lettura::stato::diversa)
            e.motivo = QStringLiteral("letto \"%1\" invece di \"%2\"")
                           .arg(e.letto, atteso)
                           .replace(QChar(29), QStringLiteral("<GS>"));
        else
            e.avviso = avviso_di_lettura(v, etichetta, s);
        return e;
    }
    e.esito = esito_lettura::stato::non_letta;
    const int cifra = tipo.cifra_attesa(s.codice);
    if (cifra >= 0 && !s.codice.isEmpty() && s.codice.back() != QChar(u'0' + cifra)) {
        e.motivo = QStringLiteral("cifra di controllo errata: la corretta è %1").arg(cifra);
        return e;
    }
    // What ZXing did not read, another reader may: a label that reads, though not everywhere.
    const grigio& per_secondo = stretto ? *stretto : g;
    const std::string secondo = leggi_con_secondo_lettore(
        figura_grigia{per_secondo.larghezza, per_secondo.altezza, per_secondo.punti}, tipo);
    if (!secondo.empty() &&
        testo_letto_come_codice(tipo, QString::fromStdString(secondo)) == atteso) {
        e.esito = esito_lettura::stato::letta;
        e.letto = atteso;
        const QString perche = motivo_misurato(v, etichetta, s);
        e.avviso = QStringLiteral("leggibile da un solo lettore (%1)")
                       .arg(QLatin1String(nome_secondo_lettore(tipo))) +
                   (perche.isEmpty() ? QString() : QStringLiteral(": ") + perche);
        return e;
    }
    e.motivo = motivo_non_letta(v, etichetta, s);
    return e;
}
