#include "lettura_etichette.h"

#include "encoding/codice_39.h"
#include "encoding/ean_upc.h"
#include "encoding/gs1.h"

#include <ZXing/ReadBarcode.h>

#include <QLocale>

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
        return QStringLiteral("il simbolo è tagliato dal bordo dell'etichetta: è largo %1 "
                              "moduli, l'etichetta %2")
            .arg(s.moduli)
            .arg(QLocale().toString(etichetta.width() / s.modulo_pixel, 'f', 0));
    // The free space on either side, up to the label's edge or the next ink.
    int dopo = int(std::ceil(fine));
    while (dopo <= etichetta.right() && !nero(dopo, riga))
        ++dopo;
    const double sinistra = (inizio - etichetta.left()) / s.modulo_pixel;
    const double destra = (dopo - fine) / s.modulo_pixel;
    if (sinistra < s.tipo->zona_sinistra || destra < s.tipo->zona_destra) {
        const bool a_sinistra = sinistra < s.tipo->zona_sinistra;
        return QStringLiteral("zona di rispetto di %1 moduli a %2, il tipo ne chiede %3")
            .arg(moduli_in_testo(a_sinistra ? sinistra : destra),
                 a_sinistra ? QStringLiteral("sinistra") : QStringLiteral("destra"))
            .arg(a_sinistra ? s.tipo->zona_sinistra : s.tipo->zona_destra);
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
    const QString modulo = QLocale().toString(s.modulo_pixel, 'f', 2);
    if (s.barre > 0 && barre < s.barre)
        return QStringLiteral("barre strette di larghezza irregolare: %1 barre su %2 si "
                              "confondono con le vicine, il modulo è di %3 punti")
            .arg(s.barre - barre)
            .arg(s.barre)
            .arg(modulo);
    if (stretta_max > stretta_min + 1)
        return QStringLiteral("barre strette di larghezza irregolare: da %1 a %2 punti per un "
                              "modulo di %3 punti")
            .arg(stretta_min)
            .arg(stretta_max)
            .arg(modulo);
    return QStringLiteral("il lettore non riconosce il simbolo");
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
        return e;
    }
    e.esito = esito_lettura::stato::non_letta;
    const int cifra = tipo.cifra_attesa(s.codice);
    if (cifra >= 0 && !s.codice.isEmpty() && s.codice.back() != QChar(u'0' + cifra))
        e.motivo = QStringLiteral("cifra di controllo errata: la corretta è %1").arg(cifra);
    else
        e.motivo = motivo_probabile(foglio, etichetta, s);
    return e;
}
