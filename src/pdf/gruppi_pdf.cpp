// Groups: what is drawn between inizia_gruppo and fine_gruppo becomes a Form XObject, written
// once for content of the same bytes and resources, and placed where it is asked for.
#include "scrittore_pdf.h"

#include "flusso_pdf.h"
#include "sintassi_pdf.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace sintassi_pdf;

void scrittore_pdf::inizia_gruppo() {
    if (profondita++ == 0) gruppo = std::make_unique<flusso>();
}

int scrittore_pdf::fine_gruppo() {
    if (profondita == 0 || --profondita > 0) return -1;
    flusso& f = *gruppo;
    chiudi_corsa(f);
    chiudi_catena(f);
    if (f.byte.isEmpty() || !fine() || finito) return -1;
    const int id = modulo(f);
    gruppo = std::make_unique<flusso>();
    return id;
}

int scrittore_pdf::modulo(const flusso& f) {
    const QByteArray r = risorse(f);
    const QByteArray chiave = impronta(r, f.byte);
    const auto gia = moduli_scritti.find(chiave);
    if (gia != moduli_scritti.end()) return gia->second;

    const int n = nuovo_oggetto();
    QByteArray d("/Type/XObject/Subtype/Form/BBox[");
    aggiungi(d, std::floor(f.riquadro[0]));
    d.append(' ');
    aggiungi(d, std::floor(f.riquadro[1]));
    d.append(' ');
    aggiungi(d, std::ceil(f.riquadro[2]));
    d.append(' ');
    aggiungi(d, std::ceil(f.riquadro[3]));
    // Its own resources, written in it: poppler's PostScript output takes a resource
    // dictionary shared by two forms for a loop.
    d.append("]/Resources");
    d.append(r);
    scrivi_flusso(n, d, f.byte);
    const int id = int(oggetti_moduli.size());
    oggetti_moduli.push_back(n);
    riquadri_moduli.push_back({f.riquadro[0], f.riquadro[1], f.riquadro[2], f.riquadro[3]});
    moduli_scritti.emplace(chiave, id);
    ++numeri.moduli;
    return id;
}

void scrittore_pdf::posa_moduli(flusso& f) {
    if (f.posate.isEmpty()) return;
    if (f.byte.isEmpty()) {
        // Forms alone (a sheet of one label): the page is their placing, as it is.
        f.byte = std::move(f.posate);
        f.moduli.insert(f.moduli_posati.begin(), f.moduli_posati.end());
        return;
    }
    // After the page's own content: each label's fixed parts still come after its code.
    flusso strato;
    strato.byte = std::move(f.posate);
    strato.moduli = f.moduli_posati;
    std::copy(std::begin(f.riquadro_posate), std::end(f.riquadro_posate), strato.riquadro);
    const int id = modulo(strato);
    f.moduli.insert(id);
    riga_pdf posa;
    posa << "/X" << id << " Do\n";
    posa.in(f.byte);
}

void scrittore_pdf::disegna_gruppo(int id, double x, double y) {
    if (id < 0 || std::size_t(id) >= oggetti_moduli.size() || !pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    const auto& r = riquadri_moduli[std::size_t(id)];
    riga_pdf posa;
    posa << "q 1 0 0 1 " << x << ' ' << y << " cm/X" << id << " Do Q\n";
    if (&f == pagina.get()) {
        posa.in(f.posate);
        f.moduli_posati.insert(id);
        double* b = f.riquadro_posate;
        b[0] = std::min(b[0], x + r[0]);
        b[1] = std::min(b[1], y + r[1]);
        b[2] = std::max(b[2], x + r[2]);
        b[3] = std::max(b[3], y + r[3]);
        return;
    }
    f.moduli.insert(id);
    posa.in(f.byte);
    estendi(f, x + r[0], y + r[1], x + r[2], y + r[3]);
}
