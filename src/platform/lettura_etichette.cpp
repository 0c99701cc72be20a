#include "lettura_etichette.h"

#include "encoding/barre.h"
#include "encoding/codice_39.h"
#include "encoding/ean_upc.h"
#include "encoding/gs1.h"

#include <ZXing/ReadBarcode.h>

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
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
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            g.punti[std::size_t(y - etichetta.top() + margine) * std::size_t(g.larghezza) +
                    std::size_t(x - etichetta.left() + margine)] =
                std::uint8_t(qGray(foglio.pixel(x, y)));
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

// The texts written over the bars, as the messages say it ("il testo libero 1 copre le barre").
QStringList testi_sulle_barre(const simbolo_atteso& s) {
    QStringList sopra;
    if (s.riquadro_barre.isEmpty()) return sopra;
    for (const testo_sull_etichetta& t : s.testi) {
        const QRectF comune = t.riquadro.intersected(s.riquadro_barre);
        if (comune.isEmpty()) continue;
        if (t.del_codice && comune.height() < s.riquadro_barre.height() / 2) continue;
        sopra << t.nome + QStringLiteral(" copre le barre");
    }
    return sopra;
}

// One run of a colour along a row of the label.
struct tratto {
    bool nero;
    int inizio, lunghezza;
};

std::vector<tratto> tratti_della_riga(const QImage& grigio, const QRect& etichetta, int y) {
    std::vector<tratto> t;
    const uchar* riga = grigio.constScanLine(y);
    for (int x = etichetta.left(); x <= etichetta.right(); ++x) {
        const bool nero = riga[x] < 128;
        if (t.empty() || t.back().nero != nero)
            t.push_back({nero, x, 1});
        else
            ++t.back().lunghezza;
    }
    return t;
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
    int totale = 0;
    for (std::size_t j = 0; j < elementi.size(); ++j) {
        const int l = t[i + j].lunghezza;
        if (std::abs(l - elementi[j] * mp) > 0.5 * mp + 1.5) return false;
        totale += l;
    }
    return std::abs(totale - s.moduli * mp) <= 2 + 0.02 * s.moduli * mp;
}

misura_del_simbolo misura_simbolo(const QImage& foglio, const QRect& etichetta,
                                  const simbolo_atteso& s) {
    misura_del_simbolo m;
    // Strips of one colour side by side are one element (EAN writes one strip a module).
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
    const QRect dentro = etichetta.intersected(foglio.rect());
    if (elementi.empty() || dentro != etichetta || !(s.modulo_pixel > 0)) return m;
    const QImage grigio = foglio.convertToFormat(QImage::Format_Grayscale8);
    for (int y = etichetta.top(); y <= etichetta.bottom(); ++y) {
        const std::vector<tratto> t = tratti_della_riga(grigio, etichetta, y);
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

QString zona_scarsa(int pixel, int chiesti, const QString& lato, const simbolo_atteso& s) {
    // One dot of rounding is the drawing's, not the label's.
    if ((pixel + 1) / s.modulo_pixel >= chiesti) return {};
    return QStringLiteral("zona di rispetto di %1 moduli a %2: ne servono %3")
               .arg(moduli_in_testo(pixel / s.modulo_pixel), lato)
               .arg(chiesti) +
           tra_parentesi_mm(pixel, chiesti * s.modulo_pixel, s);
}

// Why a label that reads would not read everywhere; empty for a clean read.
QString avviso_di_lettura(const QImage& foglio, const QRect& etichetta, const simbolo_atteso& s) {
    QStringList perche;
    const misura_del_simbolo m = misura_simbolo(foglio, etichetta, s);
    if (m.righe > 0) {
        perche << zona_scarsa(m.sinistra, s.tipo->zona_sinistra, QStringLiteral("sinistra"), s)
               << zona_scarsa(m.destra, s.tipo->zona_destra, QStringLiteral("destra"), s);
        if (m.stretto_massimo > m.stretto_minimo + 1)
            perche << QStringLiteral("barre e spazi stretti da %1 a %2 punti per un modulo di %3")
                          .arg(m.stretto_minimo)
                          .arg(m.stretto_massimo)
                          .arg(modulo_in_testo(s));
    }
    perche << testi_sulle_barre(s);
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

// What the picture shows about a symbol the reader could not read, measured along the row of
// the label that crosses the most bars.
QString motivo_probabile(const QImage& foglio, const QRect& etichetta, const simbolo_atteso& s) {
    if (!foglio.rect().contains(etichetta))
        return QStringLiteral("l'etichetta esce dalla pagina: il simbolo è tagliato dal bordo "
                              "della pagina");
    const auto nero = [&](int x, int y) { return qGray(foglio.pixel(x, y)) < 128; };
    int riga = -1, passaggi_massimi = 0;
    for (int y = etichetta.top(); y <= etichetta.bottom(); ++y) {
        int passaggi = 0;
        for (int x = etichetta.left() + 1; x <= etichetta.right(); ++x)
            if (nero(x, y) != nero(x - 1, y)) ++passaggi;
        if (passaggi > passaggi_massimi) passaggi_massimi = passaggi, riga = y;
    }
    if (riga < 0) return QStringLiteral("nessuna barra sull'etichetta");
    // A square symbol's modules have no bars to measure.
    if (s.tipo->forma == forma_simbolo::matrice)
        return QStringLiteral("il lettore non riconosce il simbolo");
    int inizio = -1;
    for (int x = etichetta.left(); x <= etichetta.right() && inizio < 0; ++x)
        if (nero(x, riga)) inizio = x;
    const double larghezza = s.moduli * s.modulo_pixel;
    const double fine = inizio + larghezza;
    if (inizio <= etichetta.left() || fine > etichetta.right() + 1)
        return QStringLiteral("il simbolo è tagliato dal bordo dell'etichetta: ") +
               largo_e_etichetta(etichetta, s);
    // The free space on either side, up to the label's edge or the next ink.
    int dopo = int(std::ceil(fine));
    while (dopo <= etichetta.right() && !nero(dopo, riga))
        ++dopo;
    const double sinistra = (inizio - etichetta.left()) / s.modulo_pixel;
    const double destra = (dopo - fine) / s.modulo_pixel;
    if (sinistra < s.tipo->zona_sinistra || destra < s.tipo->zona_destra) {
        const bool a_sinistra = sinistra < s.tipo->zona_sinistra;
        const double moduli = a_sinistra ? sinistra : destra;
        const int chiesti = a_sinistra ? s.tipo->zona_sinistra : s.tipo->zona_destra;
        return QStringLiteral("zona di rispetto di %1 moduli a %2, il tipo ne chiede %3")
                   .arg(moduli_in_testo(moduli),
                        a_sinistra ? QStringLiteral("sinistra") : QStringLiteral("destra"))
                   .arg(chiesti) +
               tra_parentesi_mm(moduli * s.modulo_pixel, chiesti * s.modulo_pixel, s);
    }
    // The bars along that row: fewer than the symbol has where narrow spaces vanished; the
    // narrow ones (no wider than one and a half modules) of uneven width.
    int stretta_min = 1 << 30, stretta_max = 0, barre = 0;
    for (int x = inizio; x < int(fine) && x <= etichetta.right();) {
        if (!nero(x, riga)) {
            ++x;
            continue;
        }
        int l = 0;
        while (x <= etichetta.right() && nero(x, riga))
            ++x, ++l;
        ++barre;
        if (l <= 1.5 * s.modulo_pixel + 1.5) {
            stretta_min = std::min(stretta_min, l);
            stretta_max = std::max(stretta_max, l);
        }
    }
    const QString modulo = modulo_in_testo(s);
    if (s.barre > 0 && barre < s.barre)
        return QStringLiteral("barre strette di larghezza irregolare: %1 barre su %2 si "
                              "confondono con le vicine, il modulo è di %3")
            .arg(s.barre - barre)
            .arg(s.barre)
            .arg(modulo);
    if (stretta_max > stretta_min + 1)
        return QStringLiteral("barre strette di larghezza irregolare: da %1 a %2 punti per un "
                              "modulo di %3")
            .arg(stretta_min)
            .arg(stretta_max)
            .arg(modulo);
    return QStringLiteral("il lettore non riconosce il simbolo");
}

// Why a label did not read: a symbol wider than its label, or a text over its bars, is said
// as such; otherwise what its rows show.
QString motivo_non_letta(const QImage& foglio, const QRect& etichetta, const simbolo_atteso& s) {
    if (foglio.rect().contains(etichetta) && s.moduli * s.modulo_pixel > etichetta.width() + 1)
        return QStringLiteral("il simbolo è tagliato dal bordo dell'etichetta: ") +
               largo_e_etichetta(etichetta, s);
    const QStringList sopra = testi_sulle_barre(s);
    if (!sopra.isEmpty()) return sopra.join(QStringLiteral("; "));
    return motivo_probabile(foglio, etichetta, s);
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
    std::string letto = decodifica(g, formato(tipo.nome_lettore));
    if (letto.empty() && s.righe > 0)
        letto = decodifica(mirato(g, int(std::ceil(s.moduli * s.modulo_pixel)),
                                  int(std::ceil(s.righe * s.modulo_pixel)),
                                  int(std::ceil(tipo.zona_sinistra * s.modulo_pixel)), margine),
                           formato(tipo.nome_lettore));
    if (!letto.empty()) {
        e.letto = testo_letto_come_codice(tipo, QString::fromStdString(letto));
        e.esito = e.letto == atteso ? esito_lettura::stato::letta : esito_lettura::stato::diversa;
        if (e.esito == esito_lettura::stato::diversa)
            e.motivo = QStringLiteral("letto \"%1\" invece di \"%2\"")
                           .arg(e.letto, atteso)
                           .replace(QChar(29), QStringLiteral("<GS>"));
        else
            e.avviso = avviso_di_lettura(foglio, etichetta, s);
        return e;
    }
    e.esito = esito_lettura::stato::non_letta;
    const int cifra = tipo.cifra_attesa(s.codice);
    if (cifra >= 0 && !s.codice.isEmpty() && s.codice.back() != QChar(u'0' + cifra))
        e.motivo = QStringLiteral("cifra di controllo errata: la corretta è %1").arg(cifra);
    else
        e.motivo = motivo_non_letta(foglio, etichetta, s);
    return e;
}
