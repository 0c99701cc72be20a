#include "lettura_pdf.h"

#include "encoding/barre.h"

#include "raster_pdftoppm.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

namespace {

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

// fai(0) ... fai(quanti - 1) on up to fili threads, this one among them.
template <typename F> void a_piu_mani(std::size_t quanti, std::size_t fili, const F& fai) {
    std::atomic<std::size_t> prossimo{0};
    const auto lavora = [&] {
        for (std::size_t j = prossimo++; j < quanti; j = prossimo++)
            fai(j);
    };
    std::vector<std::thread> altri;
    for (std::size_t k = 1; k < std::min(fili, quanti); ++k) {
        try {
            altri.emplace_back(lavora);
        } catch (const std::system_error&) {
            break; // no more threads: fewer do it
        }
    }
    lavora();
    for (std::thread& t : altri)
        t.join();
}

// The PDF's own header: anything else is no document of ours.
bool e_un_pdf(const QByteArray& pdf) {
    return pdf.left(1024).contains("%PDF-");
}

// e read from the drawing of its page (turned back where the page lies turned).
esito_lettura leggi_una(const QImage& disegno, double dpi, const etichetta_nel_documento& e) {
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
        if (e_barra(c) && !prima_barra) ++s.barre;
        prima_barra = e_barra(c);
    }
    s.modulo_pixel = e.modulo * scala;
    s.dpi = dpi;
    // The label with the white margin the reader adds, as far as the page goes.
    const QRect etichetta = in_pixel(e.riquadro, scala);
    const int margine = int(std::ceil(20 * s.modulo_pixel)) + 4;
    QRect zona =
        etichetta.adjusted(-margine, -margine, margine, margine).intersected(disegno.rect());
    QImage foglio;
    if (zona.isEmpty()) {
        zona = QRect(0, 0, 1, 1);
        foglio = QImage(1, 1, QImage::Format_Grayscale8);
        foglio.fill(255);
    } else {
        foglio = disegno.copy(zona);
    }
    const QPointF origine = zona.topLeft();
    if (!e.barre.isEmpty()) s.riquadro_barre = scalato(e.barre, scala, origine);
    for (const testo_nel_documento& t : e.testi)
        s.testi.push_back({scalato(t.riquadro, scala, origine), t.nome, t.del_codice});
    return leggi_etichetta(foglio, etichetta.translated(-zona.topLeft()), s);
}

} // namespace

lettura_documento leggi_etichette_pdf(const QByteArray& pdf, double dpi,
                                      const std::vector<etichetta_nel_documento>& etichette,
                                      bool girata) {
    lettura_documento l;
    const QString illeggibile = QStringLiteral("documento PDF non leggibile");
    if (!e_un_pdf(pdf)) {
        l.errore = illeggibile;
        return l;
    }
    // Each label to read once (the first of its key), by the page it lies on.
    std::vector<std::size_t> quale(etichette.size()); // the label read for each
    std::vector<std::size_t> da_leggere;
    QHash<QByteArray, std::size_t> letti;
    for (std::size_t i = 0; i < etichette.size(); ++i) {
        const QByteArray k = chiave(etichette[i]);
        const auto gia = letti.constFind(k);
        quale[i] = gia != letti.constEnd() ? *gia : i;
        if (quale[i] != i) continue;
        letti.insert(k, i);
        da_leggere.push_back(i);
    }
    std::map<int, std::vector<std::size_t>> per_pagina;
    for (const std::size_t i : da_leggere)
        if (etichette[i].tipo && etichette[i].pagina >= 0)
            per_pagina[etichette[i].pagina].push_back(i);
    std::vector<int> pagine;
    for (const auto& [p, _] : per_pagina)
        pagine.push_back(p);
    std::vector<esito_lettura> esiti(etichette.size());
    std::vector<char> disegnata(etichette.size(), 0); // written from several threads
    bool interrotta = false;
    if (!pagine.empty()) {
        // The pages in a few runs of consecutive pages, each drawn by a pdftoppm of its own and
        // read on a thread of its own; each label's result goes to its place, so the report
        // comes out in the labels' order. At most 8 runs, fewer on a small machine, and fewer
        // when the pages are large: each run holds one page's drawing at a time.
        struct parte {
            std::vector<int> pagine;
            std::size_t arrivate = 0;
            bool interrotta = false, avviato = true;
        };
        double destra = 0, fondo = 0;
        for (const std::size_t i : da_leggere) {
            destra = std::max(destra, etichette[i].riquadro.right());
            fondo = std::max(fondo, etichette[i].riquadro.bottom());
        }
        const double pixel_pagina = std::max(1.0, destra * fondo * (dpi / 72) * (dpi / 72));
        constexpr double pixel_in_memoria = 512e6;
        const std::size_t processori = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t quante = std::min<std::size_t>(
            {processori, 8, pagine.size(),
             std::max<std::size_t>(1, std::size_t(pixel_in_memoria / pixel_pagina))});
        std::vector<parte> parti(quante);
        // The threads left over read a page's labels side by side (a sheet of one code is one
        // page to read).
        const std::size_t per_parte =
            std::max<std::size_t>(1, std::min<std::size_t>(processori, 8) / quante);
        for (std::size_t k = 0; k < pagine.size(); ++k)
            parti[k * quante / pagine.size()].pagine.push_back(pagine[k]);
        const auto leggi_parte = [&](parte& p) {
            raster_pdftoppm disegni(pdf, dpi, p.pagine);
            for (const int n : p.pagine) {
                const QImage carta = disegni.prossima();
                if (carta.isNull()) break;
                ++p.arrivate;
                // A page that lies turned on its paper is read as drawn.
                const QImage disegno = girata ? carta.transformed(QTransform().rotate(90)) : carta;
                const std::vector<std::size_t>& sulla_pagina = per_pagina.at(n);
                a_piu_mani(sulla_pagina.size(), per_parte, [&](std::size_t j) {
                    const std::size_t i = sulla_pagina[j];
                    const QImage propria = disegno; // each thread its own (shared) copy
                    esiti[i] = leggi_una(propria, dpi, etichette[i]);
                    disegnata[i] = 1;
                });
            }
            p.interrotta = disegni.interrotta();
            p.avviato = disegni.avviato();
        };
        std::vector<std::thread> fili;
        std::size_t k = 1;
        for (; k < parti.size(); ++k) {
            try {
                fili.emplace_back(leggi_parte, std::ref(parti[k]));
            } catch (const std::system_error&) {
                break; // no more threads: the rest here, one after the other
            }
        }
        leggi_parte(parti[0]);
        for (std::size_t j = k; j < parti.size(); ++j)
            leggi_parte(parti[j]);
        for (std::thread& f : fili)
            f.join();
        std::size_t arrivate = 0;
        bool avviato = true;
        for (const parte& p : parti) {
            arrivate += p.arrivate;
            interrotta = interrotta || p.interrotta;
            avviato = avviato && p.avviato;
        }
        if (!avviato) {
            l.errore = QStringLiteral("documento PDF non disegnabile: manca pdftoppm "
                                      "(pacchetto poppler-utils)");
            return l;
        }
        if (arrivate == 0) {
            l.errore = illeggibile;
            return l;
        }
    }
    for (const std::size_t i : da_leggere)
        if (!disegnata[i])
            esiti[i].motivo = (interrotta ? QStringLiteral("pagina %1 non disegnabile")
                                          : QStringLiteral("pagina %1 assente nel documento"))
                                  .arg(etichette[i].pagina + 1);
    l.esiti.reserve(etichette.size());
    for (std::size_t i = 0; i < etichette.size(); ++i)
        l.esiti.push_back(esiti[quale[i]]);
    return l;
}

QImage pagina_pdf(const QByteArray& pdf, int pagina, double dpi, const QRect& zona) {
    if (!e_un_pdf(pdf) || pagina < 0) return {};
    raster_pdftoppm disegni(pdf, dpi, {pagina});
    const QImage carta = disegni.prossima();
    if (carta.isNull() || zona.isEmpty()) return carta;
    return carta.copy(zona);
}
