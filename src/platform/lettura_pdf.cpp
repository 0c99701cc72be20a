/*
 * Draws parts of a PDF with poppler and hands each label's picture to leggi_etichetta, which gives
 * the verdict. leggi_etichette_pdf opens the document once, then for each label either copies the
 * outcome of an earlier one with the same key or calls leggi_una. That function turns points into
 * pixels, renders the label with a margin around it and moves label, bars and texts into the
 * crop's coordinates. A document that cannot be opened ends in errore with no outcomes, while a
 * page that cannot be drawn is reported in the label's own outcome.
 */
#include "lettura_pdf.h"

#include "encoding/barre.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using documento_poppler = std::unique_ptr<poppler::document>;

documento_poppler apri(const QByteArray& pdf) {
    // poppler's complaints about a damaged file are ours to report, in our words.
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    // poppler reads straight from these bytes without copying them, so pdf must outlive the
    // returned document.
    documento_poppler d(poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    // A document that still needs a password is treated like one that failed to load: callers only
    // test for null.
    if (d && d->is_locked()) d.reset();
    return d;
}

// Position and size are rounded separately to whole dots: at 300 dpi a label at x = 10 points
// falls on 41.67 and starts at pixel 42.
QRect in_pixel(const QRectF& r, double scala) {
    return QRect(int(std::lround(r.x() * scala)), int(std::lround(r.y() * scala)),
                 int(std::lround(r.width() * scala)), int(std::lround(r.height() * scala)));
}

// Keeps fractions of a pixel, unlike in_pixel. origine is already in pixels, so it is subtracted
// after scaling: 72 points at 300 dpi in a crop starting at 212 give 88.
QRectF scalato(const QRectF& r, double scala, QPointF origine) {
    return QRectF(r.x() * scala - origine.x(), r.y() * scala - origine.y(), r.width() * scala,
                  r.height() * scala);
}

// The page's pixels at dpi, as far as it goes.
QRect pixel_della_pagina(const poppler::page& p, double dpi) {
    const poppler::rectf r = p.page_rect(poppler::media_box);
    return QRect(0, 0, int(std::lround(r.width() / 72 * dpi)),
                 int(std::lround(r.height() / 72 * dpi)));
}

QImage disegna(const poppler::page& p, double dpi, const QRect& zona) {
    poppler::page_renderer r;
    r.set_image_format(poppler::image::format_gray8);
    r.set_render_hints(0); // no anti-aliasing: a dot is inked or not
    r.set_paper_color(0xffffffff);
    const poppler::image im =
        r.render_page(&p, dpi, dpi, zona.x(), zona.y(), zona.width(), zona.height());
    if (!im.is_valid()) return {};
    QImage q(im.width(), im.height(), QImage::Format_Grayscale8);
    // Rows are copied one at a time because the two images may pad them differently: QImage aligns
    // each row to four bytes, so 5 pixels take 8. Both formats hold one byte a pixel, which makes
    // the width the byte count.
    for (int y = 0; y < im.height(); ++y)
        std::memcpy(q.scanLine(y), im.const_data() + std::ptrdiff_t(y) * im.bytes_per_row(),
                    std::size_t(im.width()));
    return q;
}

// Everything that decides a label's dots, as a key.
QByteArray chiave(const etichetta_nel_documento& e) {
    QByteArray k;
    QDataStream s(&k, QIODevice::WriteOnly);
    // The type goes in as its address, enough to compare labels within one call. A new field that
    // affects the reading must be added to the key, or two different labels would share one
    // outcome.
    s << e.riquadro << quintptr(e.tipo) << e.codice << e.strisce << e.colonne << e.righe << e.modulo
      << e.barre;
    for (const testo_nel_documento& t : e.testi)
        s << t.riquadro << t.nome << t.del_codice;
    return k;
}

// The page as drawn, from paper it lies turned on: turned back a quarter clockwise.
QImage disegna_girata(const poppler::page& p, double dpi, const QRect& zona) {
    // zona is in the turned picture's coordinates, so the whole paper is drawn first and cut only
    // after turning.
    const QImage carta = disegna(p, dpi, pixel_della_pagina(p, dpi));
    if (carta.isNull()) return {};
    return carta.transformed(QTransform().rotate(90)).copy(zona);
}

// The page as drawn, as far as it goes, at dpi.
QRect pixel_disegnati(const poppler::page& p, double dpi, bool girata) {
    const QRect r = pixel_della_pagina(p, dpi);
    return girata ? r.transposed() : r;
}

esito_lettura leggi_una(const poppler::document& d, double dpi, const etichetta_nel_documento& e,
                        bool girata) {
    esito_lettura esito;
    const std::unique_ptr<poppler::page> p(d.create_page(e.pagina));
    if (!p || !e.tipo) {
        esito.motivo = QStringLiteral("pagina %1 assente nel documento").arg(e.pagina + 1);
        return esito;
    }
    const double scala = dpi / 72;
    simbolo_atteso s;
    s.tipo = e.tipo;
    s.codice = e.codice;
    s.strisce = e.strisce;
    s.moduli = e.righe > 0 ? e.colonne : larghezza_in_moduli(e.strisce);
    s.righe = e.righe;
    // Bars: runs of bar strips (EAN writes one strip a module).
    bool prima_barra = false;
    for (const QChar c : e.strisce) {
        if (moduli_striscia(c) == 0) break;
        // Only a change from space to bar counts: three bar strips in a row add one bar, not
        // three.
        if (e_barra(c) && !prima_barra) ++s.barre;
        prima_barra = e_barra(c);
    }
    s.modulo_pixel = e.modulo * scala;
    s.dpi = dpi;
    // The label with the white margin the reader adds, as far as the page goes.
    const QRect etichetta = in_pixel(e.riquadro, scala);
    // With a module of 1 point at 300 dpi, 20 modules are 83.3 pixels, rounded up to 84; 4 more
    // make 88 on each side.
    const int margine = int(std::ceil(20 * s.modulo_pixel)) + 4;
    QRect zona = etichetta.adjusted(-margine, -margine, margine, margine)
                     .intersected(pixel_disegnati(*p, dpi, girata));
    QImage foglio;
    if (zona.isEmpty()) {
        // A label wholly off the page gets a single white pixel instead of a render, so
        // leggi_etichetta still gives its outcome.
        zona = QRect(0, 0, 1, 1);
        foglio = QImage(1, 1, QImage::Format_Grayscale8);
        foglio.fill(255);
    } else {
        foglio = girata ? disegna_girata(*p, dpi, zona) : disegna(*p, dpi, zona);
        if (foglio.isNull()) {
            esito.motivo = QStringLiteral("pagina %1 non disegnabile").arg(e.pagina + 1);
            return esito;
        }
    }
    const QPointF origine = zona.topLeft();
    if (!e.barre.isEmpty()) s.riquadro_barre = scalato(e.barre, scala, origine);
    for (const testo_nel_documento& t : e.testi)
        s.testi.push_back({scalato(t.riquadro, scala, origine), t.nome, t.del_codice});
    // The label moves by the same corner as the bars and texts. It may stick out of foglio where
    // it crosses the page's edge.
    return leggi_etichetta(foglio, etichetta.translated(-zona.topLeft()), s);
}

} // namespace

lettura_documento leggi_etichette_pdf(const QByteArray& pdf, double dpi,
                                      const std::vector<etichetta_nel_documento>& etichette,
                                      bool girata) {
    lettura_documento l;
    const documento_poppler d = apri(pdf);
    if (!d) {
        l.errore = QStringLiteral("documento PDF non leggibile");
        return l;
    }
    QHash<QByteArray, std::size_t> letti;
    for (const etichetta_nel_documento& e : etichette) {
        const QByteArray k = chiave(e);
        const auto gia = letti.constFind(k);
        if (gia != letti.constEnd()) {
            l.esiti.push_back(l.esiti[*gia]);
            continue;
        }
        // The index is taken before push_back, so it is the place the new outcome will fill. An
        // index stays valid when the vector grows, and failed outcomes are reused too.
        letti.insert(k, l.esiti.size());
        l.esiti.push_back(leggi_una(*d, dpi, e, girata));
    }
    return l;
}

QImage pagina_pdf(const QByteArray& pdf, int pagina, double dpi, const QRect& zona) {
    const documento_poppler d = apri(pdf);
    if (!d) return {};
    const std::unique_ptr<poppler::page> p(d->create_page(pagina));
    if (!p) return {};
    return disegna(*p, dpi, zona.isEmpty() ? pixel_della_pagina(*p, dpi) : zona);
}
