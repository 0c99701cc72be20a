#include "voci_lavoro.h"

#include <algorithm>
#include <cmath>

#include "encoding/codifica.h"
#include "encoding/gs1.h"

#include <QTextBoundaryFinder>

namespace {

// An element string on two lines, split between elements where the longer line is shortest.
QString gs1_su_due_righe(oggetto_grafico& o, const QString& testo) {
    const esame_gs1 e = esamina_gs1(testo);
    QString migliore = testo;
    double piu_corta = o.TextWidth(testo);
    for (std::size_t k = 1; k < e.elementi.size(); ++k) {
        const std::vector<elemento_gs1> prima(e.elementi.begin(),
                                              e.elementi.begin() + qsizetype(k));
        const std::vector<elemento_gs1> dopo(e.elementi.begin() + qsizetype(k), e.elementi.end());
        const QString a = gs1_tra_parentesi(prima), b = gs1_tra_parentesi(dopo);
        const double w = std::max(o.TextWidth(a), o.TextWidth(b));
        if (w < piu_corta) {
            piu_corta = w;
            migliore = a + u'\n' + b;
        }
    }
    return migliore;
}

// A text cut between whole characters to its longest leading part that fits with "…" after it.
QString accorciato(oggetto_grafico& o, const QString& testo, double larghezza) {
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
    confini.toEnd();
    for (qsizetype n = confini.toPreviousBoundary(); n >= 1; n = confini.toPreviousBoundary()) {
        const QString corto = testo.left(n) + QChar(0x2026);
        if (o.TextWidth(corto) <= larghezza) return corto;
    }
    return {};
}

// The human-readable code as the label prints it: the element string of a GS1 symbol, on two
// lines when one does not fit; a two-dimensional symbol's text cut to fit; every other type's
// code as it stands. It is centred under the symbol, which the free texts beside it push left:
// what fits is the label's width less theirs.
QString testo_del_codice(oggetto_grafico& o, const impostazioni_etichette& imp,
                         const stato_lavoro& s) {
    if (!s.riga || !s.simbolo.valido()) return imp.codice;
    const double largo = s.WE - s.WL;
    if (s.riga->gs1) {
        const QString t = s.simbolo.testo;
        return o.TextWidth(t) <= largo ? t : gs1_su_due_righe(o, t);
    }
    if (s.riga->forma == forma_simbolo::matrice && o.TextWidth(imp.codice) > largo)
        return accorciato(o, imp.codice, largo);
    return imp.codice;
}

} // namespace

void misura_testo_codice(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s) {
    s.testo_codice = imp.chk_stampa_cc ? testo_del_codice(o, imp, s) : imp.codice;
    s.HC = imp.chk_stampa_cc
               ? o.TextHeight(s.testo_codice) * double(s.testo_codice.count(u'\n') + 1)
               : 0;
    // A square symbol's text starts past the quiet zone below it.
    if (s.simbolo.matrice.righe > 0 && imp.chk_stampa_cc && s.riga)
        s.HC += s.wn * s.riga->zona_sinistra;
}

void misura_simbolo(oggetto_grafico& o, stato_lavoro& s) {
    const matrice_moduli& m = s.simbolo.matrice;
    s.M = m.righe > 0 ? m.colonne : larghezza_in_moduli(s.simbolo.strisce);
    s.HB = o.ScaleY(s.campi.altezza_barre, unita_millimetri, unita_pixel);
    s.wn = o.ScaleX(s.campi.larghezza_barre, unita_millimetri, unita_pixel);
    // On whole dots: the module the destination really prints, which the size check compares.
    if (s.punto > 0) s.wn = std::max(1.0, std::round(s.wn / s.punto)) * s.punto;
    s.WB = s.punto > 0 ? s.wn * s.M
                       : o.ScaleX(s.campi.larghezza_barre * s.M, unita_millimetri, unita_pixel);
    // A square symbol's height is its rows of modules, as it is drawn; the bar height does not
    // apply.
    if (m.righe > 0) s.HB = s.wn * m.righe;
}

voci_lavoro::voci_lavoro(const std::vector<voce_elenco>& voci, impostazioni_etichette& i)
    : elenco(voci), imp(i), propri(i) {
    for (const voce_elenco& v : elenco)
        totale += v.copie;
}

voci_lavoro::~voci_lavoro() {
    imp.codice = propri.codice;
    imp.des = propri.des;
    imp.varie = propri.varie;
    imp.cl1 = propri.cl1;
    imp.cl2 = propri.cl2;
    imp.cl3 = propri.cl3;
}

void voci_lavoro::al_piu_largo(stato_lavoro& s) {
    if (!s.riga) return;
    int moduli = -1;
    for (const voce_elenco& v : elenco) {
        risultato_codifica r = codifica(*s.riga, v.codice(), s.opzioni);
        const int m = std::max(larghezza_in_moduli(r.strisce), r.matrice.colonne + r.matrice.righe);
        if (m <= moduli) continue;
        moduli = m;
        imp.codice = v.codice();
        s.simbolo = std::move(r);
    }
}

void applica_voce(impostazioni_etichette& imp, const impostazioni_etichette& propri,
                  const voce_elenco& v) {
    const auto proprio = [](const QString& della_voce, const QString& del_lavoro) {
        return della_voce.isEmpty() ? del_lavoro : della_voce;
    };
    imp.codice = v.codice();
    imp.des = proprio(v.des(), propri.des);
    imp.varie = proprio(v.varie(), propri.varie);
    imp.cl1 = proprio(v.cl1(), propri.cl1);
    imp.cl2 = proprio(v.cl2(), propri.cl2);
    imp.cl3 = proprio(v.cl3(), propri.cl3);
}

void voci_lavoro::applica(const voce_elenco& v) {
    applica_voce(imp, propri, v);
}

void voci_lavoro::per_etichetta(qint64 k, oggetto_grafico& o, stato_lavoro& s) {
    if (k <= fine_corrente || !s.riga) return;
    // Rows of no labels are passed over.
    while (corrente < elenco.size() && fine_corrente + elenco[corrente].copie < k) {
        fine_corrente += elenco[corrente].copie;
        ++corrente;
    }
    if (corrente >= elenco.size()) return;
    const voce_elenco& v = elenco[corrente];
    fine_corrente += v.copie;
    ++corrente;
    // A row's copies land on other fractions of a pixel (two columns 74.5 mm apart are
    // 3519.685 pixels of 1200 dpi), so their pixels differ and a form of each would be placed
    // once: each copy is drawn on its page, as cheap as the first.
    s.codice_ricorre = false;
    applica(v);
    s.simbolo = codifica(*s.riga, imp.codice, s.opzioni);
    misura_simbolo(o, s);
    misura_testi(o, imp, s);
}
