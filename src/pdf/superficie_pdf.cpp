#include "superficie_pdf.h"

#include "render/regole_pixel.h"

#include <QCryptographicHash>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

superficie_pdf::superficie_pdf(QIODevice& uscita, QSizeF pagina_punti, double dpi)
    : pdf(uscita, dpi), larghezza(pagina_punti.width() / 72 * pdf.dpi()),
      altezza(pagina_punti.height() / 72 * pdf.dpi()) {
    pdf.inizia_pagina(larghezza, altezza);
}

superficie_pdf::~superficie_pdf() = default;

font_pdf superficie_pdf::font_corrente() const {
    font_pdf f;
    f.famiglia = font.Name;
    f.punti = font.Size;
    f.grassetto = font.Bold;
    f.corsivo = font.Italic;
    f.sottolineato = font.Underline;
    f.barrato = font.Strikethrough;
    return f;
}

void superficie_pdf::disegna(const operazione& o, int dx, int dy) {
    switch (o.t) {
    case operazione::tipo::riquadro:
        pdf.rettangolo(o.x1 - dx, o.y1 - dy, o.x2, o.y2, o.colore);
        break;
    case operazione::tipo::linea:
        // Through the middle of the end pixels, as an aliased Qt pen goes.
        pdf.linea(o.x1 - dx + 0.5, o.y1 - dy + 0.5, o.x2 - dx + 0.5, o.y2 - dy + 0.5, o.spessore,
                  o.colore);
        break;
    case operazione::tipo::testo:
        pdf.testo(o.x1 - dx, o.y1 - dy, o.testo, o.font, o.colore, ancora_testo::alto);
        break;
    case operazione::tipo::inizio_reale:
        pdf.inizia_testo_reale(o.testo);
        break;
    case operazione::tipo::fine_reale:
        pdf.fine_testo_reale();
        break;
    }
}

void superficie_pdf::esegui(operazione o) {
    qualcosa = true;
    if (profondita > 0)
        registrate.push_back(std::move(o));
    else
        disegna(o, 0, 0);
}

// Outside a group a box goes straight to the page: a list's bars are most of its drawing.
void superficie_pdf::riquadro_pixel(int x, int y, int l, int a, colore_rgb colore) {
    if (profondita > 0) {
        esegui({operazione::tipo::riquadro, x, y, l, a, 0, colore, {}, {}});
        return;
    }
    qualcosa = true;
    pdf.rettangolo(x, y, l, a, colore);
}

void superficie_pdf::linea_pixel(int c1, int r1, int c2, int r2, int penna, colore_rgb colore) {
    esegui({operazione::tipo::linea, c1, r1, c2, r2, penna, colore, {}, {}});
}

double superficie_pdf::TextWidth(const QString& testo) const {
    if (!(font.Size > 0)) return 0;
    return da_pixel_x(pdf.larghezza_testo(testo, font_corrente()));
}

double superficie_pdf::TextHeight(const QString&) const {
    if (!(font.Size > 0)) return 0;
    if (!altezza_nota || !stesso_font(altezza_nota->first, font))
        altezza_nota.emplace(font, pdf.misure(font_corrente()).altezza);
    return da_pixel_y(altezza_nota->second);
}

void superficie_pdf::Print(const QString& testo, forma_print forma) {
    // A font of no size draws nothing and takes no room.
    if (font.Size > 0 && !testo.isEmpty()) {
        pagina_usata(true);
        const int x = al_pixel(in_pixel_x(corrente_x)), y = al_pixel(in_pixel_y(corrente_y));
        if (profondita > 0) {
            esegui({operazione::tipo::testo, x, y, 0, 0, 0, colore_testo, testo, font_corrente()});
        } else {
            // Straight to the page, as a box is: a list's code texts, character by character.
            qualcosa = true;
            pdf.testo(x, y, testo, font_corrente(), colore_testo, ancora_testo::alto);
        }
    }
    dopo_print(testo, forma);
}

void superficie_pdf::inizia_testo_unico(const QString& testo) {
    esegui({operazione::tipo::inizio_reale, 0, 0, 0, 0, 0, 0, testo, {}});
}

void superficie_pdf::fine_testo_unico() {
    esegui({operazione::tipo::fine_reale, 0, 0, 0, 0, 0, 0, {}, {}});
}

void superficie_pdf::Cls() {
    riquadro_pixel(0, 0, int(std::ceil(larghezza)), int(std::ceil(altezza)), colore_fondo);
    corrente_x = 0;
    corrente_y = 0;
}

void superficie_pdf::NewPage() {
    scarica_gruppo();
    pdf.inizia_pagina(larghezza, altezza);
}

void superficie_pdf::EndDoc() {
    scarica_gruppo();
    profondita = 0;
    gruppi_aperti.clear();
    pdf.chiudi();
}

void superficie_pdf::inizia_gruppo(bool ricorre) {
    gruppi_aperti.push_back(ricorre);
    if (ricorre) ++profondita;
}

void superficie_pdf::fine_gruppo() {
    if (gruppi_aperti.empty()) return;
    const bool ricorre = gruppi_aperti.back();
    gruppi_aperti.pop_back();
    if (ricorre && --profondita == 0) scarica_gruppo();
}

void superficie_pdf::scarica_gruppo() {
    if (registrate.empty()) return;
    // The origin is a whole pixel of the content itself, so that the same content anywhere
    // gives the same bytes.
    int x0 = INT_MAX, y0 = INT_MAX;
    for (const operazione& o : registrate) {
        if (o.t == operazione::tipo::inizio_reale || o.t == operazione::tipo::fine_reale) continue;
        const bool linea = o.t == operazione::tipo::linea;
        x0 = std::min(x0, linea ? std::min(o.x1, o.x2) : o.x1);
        y0 = std::min(y0, linea ? std::min(o.y1, o.y2) : o.y1);
    }
    if (x0 == INT_MAX) x0 = y0 = 0; // spans alone
    // Content already written is placed again without being written out afresh.
    const QByteArray chiave = chiave_recente(x0, y0);
    const auto noto = gruppi_noti.find(chiave);
    if (noto != gruppi_noti.end()) {
        pdf.disegna_gruppo(noto->second, x0, y0);
        registrate.clear();
        return;
    }
    pdf.inizia_gruppo();
    for (const operazione& o : registrate)
        disegna(o, x0, y0);
    const int gruppo = pdf.fine_gruppo();
    if (gruppo >= 0) gruppi_noti.emplace(chiave, gruppo);
    pdf.disegna_gruppo(gruppo, x0, y0);
    registrate.clear();
}

superficie_pdf::operazione superficie_pdf::relativa(const operazione& o, int x0, int y0) {
    operazione r = o;
    r.x1 -= x0;
    r.y1 -= y0;
    // A box's second pair is its size, a line's its other end.
    if (o.t == operazione::tipo::linea) {
        r.x2 -= x0;
        r.y2 -= y0;
    }
    return r;
}

QByteArray superficie_pdf::chiave_recente(int x0, int y0) {
    // A label's groups come again label after label (its code's, its fixed parts'): the same
    // content as one of the last few groups has its key.
    constexpr std::size_t quanti = 32; // a sheet's places fall on a few fractions of a pixel
    for (const gruppo_recente& g : recenti)
        if (come_il_recente(g, x0, y0)) return g.chiave;
    gruppo_recente g;
    for (const operazione& o : registrate)
        g.operazioni.push_back(relativa(o, x0, y0));
    g.chiave = chiave_gruppo(x0, y0);
    if (recenti.size() >= quanti) recenti.erase(recenti.begin());
    recenti.push_back(std::move(g));
    return recenti.back().chiave;
}

bool superficie_pdf::come_il_recente(const gruppo_recente& g, int x0, int y0) const {
    if (g.operazioni.size() != registrate.size()) return false;
    for (std::size_t i = 0; i < registrate.size(); ++i)
        if (!(relativa(registrate[i], x0, y0) == g.operazioni[i])) return false;
    return true;
}

QByteArray superficie_pdf::chiave_gruppo(int x0, int y0) const {
    std::vector<std::int32_t> k;
    const auto testo = [&k](const QString& t) {
        k.push_back(std::int32_t(t.size()));
        for (const QChar c : t)
            k.push_back(c.unicode());
    };
    for (const operazione& o : registrate) {
        // A box's second pair is its size, a line's its other end, a text's nothing.
        const bool linea = o.t == operazione::tipo::linea;
        k.insert(k.end(), {std::int32_t(o.t), o.x1 - x0, o.y1 - y0, linea ? o.x2 - x0 : o.x2,
                           linea ? o.y2 - y0 : o.y2, o.spessore, std::int32_t(o.colore)});
        if (o.t == operazione::tipo::inizio_reale) testo(o.testo);
        if (o.t != operazione::tipo::testo) continue;
        testo(o.testo);
        testo(o.font.famiglia);
        std::int32_t punti[2];
        std::memcpy(punti, &o.font.punti, sizeof punti);
        k.insert(k.end(), {punti[0], punti[1],
                           std::int32_t(o.font.grassetto | o.font.corsivo << 1 |
                                        o.font.sottolineato << 2 | o.font.barrato << 3)});
    }
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(k.data()),
                                                   qsizetype(k.size() * sizeof(std::int32_t))),
                                    QCryptographicHash::Sha1);
}
