#include "lettura_pdf.h"

#include "encoding/barre.h"

#include "raster_pdftoppm.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

QRect in_pixel(const QRectF& r, double scala) {
    return QRect(int(std::lround(r.x() * scala)), int(std::lround(r.y() * scala)),
                 int(std::lround(r.width() * scala)), int(std::lround(r.height() * scala)));
}

QRectF scalato(const QRectF& r, double scala, QPointF origine) {
    return QRectF(r.x() * scala - origine.x(), r.y() * scala - origine.y(), r.width() * scala,
                  r.height() * scala);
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
    std::vector<bool> disegnata(etichette.size(), false);
    bool interrotta = false;
    if (!pagine.empty()) {
        raster_pdftoppm disegni(pdf, dpi, pagine);
        std::size_t arrivate = 0;
        for (const auto& [p, sulla_pagina] : per_pagina) {
            const QImage carta = disegni.prossima();
            if (carta.isNull()) break;
            ++arrivate;
            // A page that lies turned on its paper is read as drawn.
            const QImage disegno = girata ? carta.transformed(QTransform().rotate(90)) : carta;
            for (const std::size_t i : sulla_pagina) {
                esiti[i] = leggi_una(disegno, dpi, etichette[i]);
                disegnata[i] = true;
            }
        }
        interrotta = disegni.interrotta();
        if (!disegni.avviato()) {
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
