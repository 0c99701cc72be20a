// Text placement: a text shaped into runs of one face, each run one positioned glyph run (BT
// ... TJ ET) that goes on while the next text has the same font, colour and baseline; the
// characters no face has, each in a span of its own; the font's underline and strike-out.
#include "scrittore_pdf.h"

#include "flusso_pdf.h"
#include "sintassi_pdf.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

using namespace sintassi_pdf;

namespace {

// The start of a marked span whose ActualText is testo.
void apri_testo_reale(QByteArray& b, const QString& testo) {
    b.append("/Span<</ActualText");
    b.append(testo_pdf(testo));
    b.append(">>BDC\n");
}

} // namespace

double scrittore_pdf::corpo_pixel(const font_pdf& font) const {
    // Whole pixels to the em, as Qt's font engine sizes a face on a device: the layout
    // measured with Qt and with this writer then agree to a fraction of a pixel.
    return std::max(1.0, std::floor(font.punti * punti_per_pollice / 72 + 0.5));
}

misure_testo scrittore_pdf::misure(const font_pdf& font) {
    misure_testo m;
    const int k = catalogo.faccia_principale(font);
    if (k < 0 || !(font.punti > 0)) return m;
    const metriche_faccia& f = catalogo.faccia(k).metriche();
    const double scala = corpo_pixel(font) / f.unita_em;
    m.ascesa = f.ascesa * scala;
    m.discesa = f.discesa * scala;
    m.altezza = m.ascesa + m.discesa;
    return m;
}

double scrittore_pdf::larghezza_testo(const QString& testo, const font_pdf& font) {
    if (testo.isEmpty() || !(font.punti > 0)) return 0;
    const double corpo = corpo_pixel(font);
    double l = 0;
    for (const tratto_testo& t : catalogo.modella(font, testo))
        l += t.larghezza * corpo / catalogo.faccia(t.faccia).metriche().unita_em;
    return l;
}

void scrittore_pdf::usa_faccia(flusso& f, int k) {
    if (oggetti_facce.size() <= std::size_t(k)) oggetti_facce.resize(std::size_t(k) + 1, 0);
    if (oggetti_facce[std::size_t(k)] == 0) {
        oggetti_facce[std::size_t(k)] = nuovo_oggetto();
        ++numeri.facce;
    }
    f.facce.insert(k);
}

void scrittore_pdf::chiudi_corsa(flusso& f) {
    corsa_glifi& c = f.corsa;
    if (!c.attiva) return;
    chiudi_catena(f);
    QByteArray& b = f.byte;
    riga_pdf r;
    r << "BT /F" << c.faccia << ' ' << c.corpo << " Tf 1 0 0 -1 " << c.x << ' ' << c.y << " Tm[";
    r.in(b);
    b.append(c.tj);
    if (c.esadecimale_aperta) b.append('>');
    b.append("]TJ ET\n");
    c = corsa_glifi();
}

void scrittore_pdf::testo(double x, double y, const QString& testo, const font_pdf& font,
                          colore_pdf colore, ancora_testo ancora) {
    if (testo.isEmpty() || !(font.punti > 0) || !pronto()) return;
    const std::vector<tratto_testo>& tratti = catalogo.modella(font, testo);
    if (tratti.empty()) {
        guasto(QStringLiteral("Nessun font disponibile per \"%1\".").arg(font.famiglia));
        return;
    }
    const double corpo = corpo_pixel(font);
    const double base = ancora == ancora_testo::alto ? y + misure(font).ascesa : y;
    flusso& f = corrente();
    double fine_testo = x;
    for (const tratto_testo& t : tratti)
        fine_testo = std::max(fine_testo, posa_tratto(f, t, testo, x, base, corpo, colore));
    if (!font.sottolineato && !font.barrato) return;
    // The lines the font itself asks for, across the whole text, as the preview draws them.
    const int k = catalogo.faccia_principale(font);
    const metriche_faccia& m = catalogo.faccia(k < 0 ? tratti.front().faccia : k).metriche();
    const linee_testo l = linee_del_testo(m, corpo);
    if (font.sottolineato)
        rettangolo(x, base + l.sotto_y, fine_testo - x, l.sotto_spessore, colore);
    if (font.barrato) rettangolo(x, base + l.barra_y, fine_testo - x, l.barra_spessore, colore);
}

double scrittore_pdf::posa_tratto(flusso& f, const tratto_testo& t, const QString& testo, double x,
                                  double base, double corpo, colore_pdf colore) {
    faccia_font& ff = catalogo.faccia(t.faccia);
    const metriche_faccia& m = ff.metriche();
    const double scala = corpo / m.unita_em;
    // Each run where the layout shows it: in the text's order, so that a reader of the PDF
    // meets the words as they were typed whatever their direction.
    const double penna = x + t.x_em * corpo;
    usa_faccia(f, t.faccia);
    const corsa_glifi voluta = [&] {
        corsa_glifi c;
        c.faccia = t.faccia;
        c.corpo = corpo;
        c.colore = colore;
        c.y = base;
        return c;
    }();
    apri_corsa(f, voluta, penna + (t.glifi.empty() ? 0 : t.glifi.front().x * scala));
    for (const glifo& g : t.glifi) {
        const double voluto = penna + g.x * scala;
        const QStringView caratteri = QStringView(testo).mid(g.da, g.quanti);
        // A character no face has is the .notdef box, which one ToUnicode entry cannot name
        // for every character: its own span says which one it is.
        const bool mancante = g.id == 0 && !caratteri.isEmpty();
        if (mancante) {
            chiudi_corsa(f);
            apri_testo_reale(f.byte, caratteri.toString());
        }
        apri_corsa(f, voluta, voluto); // after a span the run starts again here
        aggiungi_glifo(f.corsa, ff, g.id, voluto);
        // Its width is written; its text is the span's, not the glyph's.
        ff.usa(g.id, mancante ? QStringView() : caratteri);
        if (mancante) {
            chiudi_corsa(f);
            f.byte.append("EMC\n");
        }
    }
    estendi(f, penna - corpo, base - m.riquadro[3] * scala, penna + t.larghezza * scala + corpo,
            base - m.riquadro[1] * scala);
    return penna + t.larghezza * scala;
}

void scrittore_pdf::apri_corsa(flusso& f, const corsa_glifi& voluta, double da_x) {
    corsa_glifi& c = f.corsa;
    if (c.attiva && !(c.faccia == voluta.faccia && c.corpo == voluta.corpo &&
                      c.colore == voluta.colore && c.y == voluta.y))
        chiudi_corsa(f);
    if (c.attiva) return;
    chiudi_catena(f);
    colore_riempimento(f, voluta.colore);
    c.attiva = true;
    c.faccia = voluta.faccia;
    c.corpo = voluta.corpo;
    c.colore = voluta.colore;
    c.x = da_x;
    c.y = voluta.y;
    c.penna = c.x;
}

void scrittore_pdf::aggiungi_glifo(corsa_glifi& c, const faccia_font& ff, std::uint32_t id,
                                   double voluto) {
    // The pen goes where shaping puts the glyph; a TJ number moves it there. A drift below a
    // twentieth of a pixel (the widths are whole thousandths of the em) is left to build up
    // until it reaches that.
    const double spostamento = std::round((c.penna - voluto) * 1000 / c.corpo * 100) / 100;
    if (std::abs(c.penna - voluto) >= 0.05 && spostamento != 0) {
        if (c.esadecimale_aperta) c.tj.append('>');
        c.esadecimale_aperta = false;
        aggiungi(c.tj, spostamento, 2);
        c.penna -= spostamento * c.corpo / 1000;
    }
    if (!c.esadecimale_aperta) c.tj.append('<');
    c.esadecimale_aperta = true;
    esadecimale(c.tj, id, 4);
    c.penna += larghezza_w(ff, id) * c.corpo / 1000;
}

void scrittore_pdf::inizia_testo_reale(const QString& testo) {
    if (!pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f); // a span and a run of boxes nest, they do not cross
    apri_testo_reale(f.byte, testo);
}

void scrittore_pdf::fine_testo_reale() {
    if (!pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    f.byte.append("EMC\n");
}
