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
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using documento_poppler = std::unique_ptr<poppler::document>;

documento_poppler apri(const QByteArray& pdf) {
    // poppler's complaints about a damaged file are ours to report, in our words.
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    documento_poppler d(poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (d && d->is_locked()) d.reset();
    return d;
}

QRect in_pixel(const QRectF& r, double scala) {
    return QRect(int(std::lround(r.x() * scala)), int(std::lround(r.y() * scala)),
                 int(std::lround(r.width() * scala)), int(std::lround(r.height() * scala)));
}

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
    for (int y = 0; y < im.height(); ++y)
        std::memcpy(q.scanLine(y), im.const_data() + std::ptrdiff_t(y) * im.bytes_per_row(),
                    std::size_t(im.width()));
    return q;
}

// Everything that decides a label's dots, as a key.
QByteArray chiave(const etichetta_nel_documento& e) {
    QByteArray k;
    QDataStream s(&k, QIODevice::WriteOnly);
    s << e.riquadro << quintptr(e.tipo) << e.codice << e.strisce << e.colonne << e.righe << e.modulo
      << e.barre;
    for (const testo_nel_documento& t : e.testi)
        s << t.riquadro << t.nome << t.del_codice;
    return k;
}

// The page as drawn, from paper it lies turned on: turned back a quarter clockwise.
QImage disegna_girata(const poppler::page& p, double dpi, const QRect& zona) {
    const QImage carta = disegna(p, dpi, pixel_della_pagina(p, dpi));
    if (carta.isNull()) return {};
    return carta.transformed(QTransform().rotate(90)).copy(zona);
}

// The page as drawn, as far as it goes, at dpi.
QRect pixel_disegnati(const poppler::page& p, double dpi, bool girata) {
    const QRect r = pixel_della_pagina(p, dpi);
    return girata ? r.transposed() : r;
}

// What a label is read as, and where: its rectangle and the zone drawn around it, in the
// page's pixels at dpi (the zone empty when the label lies off the page).
struct da_leggere {
    simbolo_atteso s;
    QRect etichetta;
    QRect zona;
};

da_leggere prepara(const poppler::page& p, double dpi, const etichetta_nel_documento& e,
                   bool girata) {
    da_leggere d;
    const double scala = dpi / 72;
    simbolo_atteso& s = d.s;
    s.tipo = e.tipo;
    s.codice = e.codice;
    s.strisce = e.strisce;
    s.moduli = e.righe > 0 ? e.colonne : larghezza_in_moduli(e.strisce);
    s.righe = e.righe;
    // Bars: runs of bar strips (EAN writes one strip a module).
    bool prima_barra = false;
    for (const QChar c : e.strisce) {
        if (moduli_striscia(c) == 0) break;
        if (e_barra(c) && !prima_barra) ++s.barre;
        prima_barra = e_barra(c);
    }
    s.modulo_pixel = e.modulo * scala;
    s.dpi = dpi;
    // The label with the white margin the reader adds, as far as the page goes.
    d.etichetta = in_pixel(e.riquadro, scala);
    const int margine = int(std::ceil(20 * s.modulo_pixel)) + 4;
    d.zona = d.etichetta.adjusted(-margine, -margine, margine, margine)
                 .intersected(pixel_disegnati(p, dpi, girata));
    return d;
}

// The label read from foglio, the picture of its zone.
esito_lettura leggi_nella(const QImage& foglio, da_leggere& d, const etichetta_nel_documento& e,
                          double dpi) {
    const double scala = dpi / 72;
    const QPointF origine = d.zona.topLeft();
    if (!e.barre.isEmpty()) d.s.riquadro_barre = scalato(e.barre, scala, origine);
    for (const testo_nel_documento& t : e.testi)
        d.s.testi.push_back({scalato(t.riquadro, scala, origine), t.nome, t.del_codice});
    return leggi_etichetta(foglio, d.etichetta.translated(-d.zona.topLeft()), d.s);
}

// A page drawn once for all its labels up to this many pixels (a sheet at 600 dpi); above it,
// each label's zone alone, so that a pool of pages stays small.
constexpr qint64 pixel_massimi_pagina = 40'000'000;

// The labels of one page (their indices in etichette), read into esiti at the same indices.
void leggi_pagina(const poppler::document& doc, double dpi, bool girata,
                  const std::vector<etichetta_nel_documento>& etichette,
                  const std::vector<std::size_t>& della_pagina, std::vector<esito_lettura>& esiti) {
    const int pagina = etichette[della_pagina.front()].pagina;
    const std::unique_ptr<poppler::page> p(doc.create_page(pagina));
    std::vector<da_leggere> posti;
    QRect tutte;
    for (const std::size_t i : della_pagina) {
        if (!p || !etichette[i].tipo) {
            esiti[i].motivo = QStringLiteral("pagina %1 assente nel documento").arg(pagina + 1);
            posti.emplace_back();
            continue;
        }
        posti.push_back(prepara(*p, dpi, etichette[i], girata));
        tutte |= posti.back().zona;
    }
    if (!p) return;
    // The labels' zones drawn together: the same dots as each zone drawn alone.
    QImage insieme;
    if (!tutte.isEmpty() &&
        (girata || qint64(tutte.width()) * tutte.height() <= pixel_massimi_pagina))
        insieme = girata ? disegna_girata(*p, dpi, tutte) : disegna(*p, dpi, tutte);
    for (std::size_t k = 0; k < della_pagina.size(); ++k) {
        const std::size_t i = della_pagina[k];
        if (!etichette[i].tipo) continue;
        da_leggere& d = posti[k];
        QImage foglio;
        if (d.zona.isEmpty()) {
            d.zona = QRect(0, 0, 1, 1);
            foglio = QImage(1, 1, QImage::Format_Grayscale8);
            foglio.fill(255);
        } else {
            foglio = !insieme.isNull() ? insieme.copy(d.zona.translated(-tutte.topLeft()))
                                       : disegna(*p, dpi, d.zona);
            if (foglio.isNull()) {
                esiti[i].motivo = QStringLiteral("pagina %1 non disegnabile").arg(pagina + 1);
                continue;
            }
        }
        esiti[i] = leggi_nella(foglio, d, etichette[i], dpi);
    }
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
    // Each label of its own place and content once; the others take its reading.
    QHash<QByteArray, std::size_t> letti;
    std::vector<std::size_t> come(etichette.size());
    std::vector<std::vector<std::size_t>> pagine; // the labels to read, page by page
    QHash<int, std::size_t> indice_pagina;
    for (std::size_t i = 0; i < etichette.size(); ++i) {
        const QByteArray k = chiave(etichette[i]);
        const auto gia = letti.constFind(k);
        if (gia != letti.constEnd()) {
            come[i] = *gia;
            continue;
        }
        letti.insert(k, i);
        come[i] = i;
        const auto posto = indice_pagina.constFind(etichette[i].pagina);
        if (posto == indice_pagina.constEnd()) {
            indice_pagina.insert(etichette[i].pagina, pagine.size());
            pagine.push_back({i});
        } else {
            pagine[*posto].push_back(i);
        }
    }

    // The pages shared among a few threads, each with its own document (poppler's are not to be
    // shared), each result in its label's place: the report comes out in order.
    std::vector<esito_lettura> esiti(etichette.size());
    const unsigned processori = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t quanti = std::min<std::size_t>({processori, 8, pagine.size()});
    std::vector<documento_poppler> documenti;
    for (std::size_t k = 1; k < quanti; ++k)
        if (documento_poppler altro = apri(pdf)) documenti.push_back(std::move(altro));
    std::atomic<std::size_t> prossima{0};
    const auto lavora = [&](const poppler::document& doc) {
        for (std::size_t i = prossima++; i < pagine.size(); i = prossima++)
            leggi_pagina(doc, dpi, girata, etichette, pagine[i], esiti);
    };
    std::vector<std::thread> fili;
    for (const documento_poppler& altro : documenti) {
        try {
            fili.emplace_back(lavora, std::cref(*altro));
        } catch (const std::system_error&) {
            break; // no more threads to be had: fewer do the pages
        }
    }
    lavora(*d);
    for (std::thread& f : fili)
        f.join();

    l.esiti.reserve(etichette.size());
    for (std::size_t i = 0; i < etichette.size(); ++i)
        l.esiti.push_back(esiti[come[i]]);
    return l;
}

QImage pagina_pdf(const QByteArray& pdf, int pagina, double dpi, const QRect& zona) {
    const documento_poppler d = apri(pdf);
    if (!d) return {};
    const std::unique_ptr<poppler::page> p(d->create_page(pagina));
    if (!p) return {};
    return disegna(*p, dpi, zona.isEmpty() ? pixel_della_pagina(*p, dpi) : zona);
}
