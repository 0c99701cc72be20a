#include "voci_lavoro.h"

#include <algorithm>
#include <cmath>

#include "common/numeri.h"
#include "encoding/codifica.h"

void misura_simbolo(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s) {
    s.M = larghezza_in_moduli(s.simbolo.strisce);
    s.HC = imp.chk_stampa_cc ? o.TextHeight(imp.codice) : 0;
    s.HB = o.ScaleY(numero(imp.altezza_barre), unita_millimetri, unita_pixel);
    s.wn = o.ScaleX(numero(imp.larghezza_barre), unita_millimetri, unita_pixel);
    // On whole dots: the module the destination really prints, which the size check compares.
    if (s.punto > 0) s.wn = std::max(1.0, std::round(s.wn / s.punto)) * s.punto;
    s.WB = s.punto > 0 ? s.wn * s.M
                       : o.ScaleX(numero(imp.larghezza_barre) * s.M, unita_millimetri, unita_pixel);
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
        risultato_codifica r = codifica(*s.riga, v.codice());
        const int m = larghezza_in_moduli(r.strisce);
        if (m <= moduli) continue;
        moduli = m;
        imp.codice = v.codice();
        s.simbolo = std::move(r);
    }
}

void voci_lavoro::applica(const voce_elenco& v) {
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
    s.codice_ricorre = v.copie > 1;
    applica(v);
    s.simbolo = codifica(*s.riga, imp.codice);
    misura_simbolo(o, imp, s);
    misura_testi(o, imp, s);
}
