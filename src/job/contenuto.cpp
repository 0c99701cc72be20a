#include "stato_lavoro.h"
#include "voci_lavoro.h"

#include "common/numeri.h"
#include "common/testo.h"
#include "render/disegna_barre.h"
#include "render/oggetto_grafico.h"

#include <cmath>

#include <QTextBoundaryFinder>

namespace {

// Sets the size multiplier x F, runs f, puts F back.
template <class F> void a_misura(oggetto_grafico& o, double moltiplicatore, double base, F&& f) {
    o.FontSize(moltiplicatore * base);
    f();
    o.FontSize(base);
}

// Measures a text at its size when it is not empty and its multiplier is not 0.
void misura(oggetto_grafico& o, const QString& testo, double moltiplicatore, double base, double& h,
            double& w) {
    h = w = 0;
    if (testo.isEmpty() || moltiplicatore == 0) return;
    a_misura(o, moltiplicatore, base, [&] {
        h = o.TextHeight(testo);
        w = o.TextWidth(testo);
    });
}

void scrivi(oggetto_grafico& o, const QString& testo, double moltiplicatore, double base, double x,
            double y) {
    a_misura(o, moltiplicatore, base, [&] {
        o.CurrentX(x);
        o.CurrentY(y);
        o.Print(testo);
    });
}

// The description's measures. One wider than the label is cut to its longest leading part that
// fits; the window shows the cut text afterwards. Its height stays the whole text's. It is cut
// between whole characters only, never inside a surrogate pair or between a letter and its
// combining marks.
void misura_descrizione(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s) {
    s.HD = s.WD = 0;
    const double xd = s.campi.xf_des;
    if (imp.des.isEmpty() || xd == 0) return;
    a_misura(o, xd, s.F, [&] {
        s.HD = o.TextHeight(imp.des);
        s.WD = o.TextWidth(imp.des);
        if (s.WD <= s.WE) return;
        QString corto;
        QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, imp.des);
        confini.toEnd();
        for (qsizetype n = confini.toPreviousBoundary(); n >= 1; n = confini.toPreviousBoundary()) {
            s.WD = o.TextWidth(imp.des.left(n));
            if (s.WD <= s.WE) {
                corto = imp.des.left(n);
                break;
            }
        }
        imp.des = corto;
    });
}

// The free texts' and the bottom text's measures, and the widest free text.
void misura_altri_testi(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s) {
    const campi_numerici& c = s.campi;
    misura(o, imp.varie, c.xf_varie, s.F, s.HV, s.WV);
    misura(o, imp.cl1, c.xf_cl1, s.F, s.H1, s.W1);
    misura(o, imp.cl2, c.xf_cl2, s.F, s.H2, s.W2);
    misura(o, imp.cl3, c.xf_cl3, s.F, s.H3, s.W3);
    s.WL = massimo({s.W1, s.W2, s.W3});
}

// The measures misura_testi takes, in one order, to keep and to give back.
std::array<double*, 11> misure_di(stato_lavoro& s) {
    return {&s.HD, &s.WD, &s.HV, &s.WV, &s.H1, &s.W1, &s.H2, &s.W2, &s.H3, &s.W3, &s.WL};
}

} // namespace

campi_numerici leggi_campi_numerici(const impostazioni_etichette& imp) {
    campi_numerici c;
    c.altezza_barre = numero(imp.altezza_barre);
    c.larghezza_barre = numero(imp.larghezza_barre);
    c.xf_des = numero(imp.xf_des);
    c.xf_varie = numero(imp.xf_varie);
    c.xf_cl1 = numero(imp.xf_cl1);
    c.xf_cl2 = numero(imp.xf_cl2);
    c.xf_cl3 = numero(imp.xf_cl3);
    return c;
}

void misura_testi(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s) {
    std::array<QString, 5> testi = {imp.des, imp.varie, imp.cl1, imp.cl2, imp.cl3};
    const auto misure = misure_di(s);
    if (s.ultimi && s.ultimi->testi == testi) {
        imp.des = s.ultimi->des;
        for (std::size_t i = 0; i < misure.size(); ++i)
            *misure[i] = s.ultimi->misure[i];
    } else {
        misura_descrizione(o, imp, s);
        misura_altri_testi(o, imp, s);
        testi_misurati t{std::move(testi), imp.des, {}};
        for (std::size_t i = 0; i < misure.size(); ++i)
            t.misure[i] = *misure[i];
        s.ultimi = std::move(t);
    }
    misura_testo_codice(o, imp, s);
}

void misura_didascalia(oggetto_grafico& o, const impostazioni_etichette& imp, stato_lavoro& s) {
    s.WT = s.HT = 0;
    if (!imp.chk_stampa_codifica) return;
    a_misura(o, 0.5, s.F, [&] {
        s.WT = o.TextWidth(imp.regole.tipo_codifica);
        s.HT = o.TextHeight(imp.regole.tipo_codifica);
    });
}

void disegna_parti_del_codice(oggetto_grafico& o, const impostazioni_etichette& imp,
                              const stato_lavoro& s, double X, double Y) {
    // A square symbol has its text below it, whichever place is chosen.
    const bool matrice = s.simbolo.matrice.righe > 0;
    const bool codice_sotto = imp.chk_stampa_cc && (imp.opt_cc_sotto || matrice);
    const double T = codice_sotto ? s.HC : s.HC / 2;

    // The bars with the widest free text centred across the label; the column of bars, code
    // text, description and bottom text centred down it.
    o.CurrentX(X + (s.WE - (s.WB + s.WL)) / 2);
    o.CurrentY(Y + (s.HE - (s.HB + T + s.HD + s.HV)) / 2);
    // On whole dots the symbol starts on the destination's dot grid.
    if (s.punto > 0) o.CurrentX(std::round(o.CurrentX() / s.punto) * s.punto);
    // And a square symbol's rows too.
    if (s.punto > 0 && matrice) o.CurrentY(std::round(o.CurrentY() / s.punto) * s.punto);
    const double X0 = o.CurrentX();
    const double Y0 = o.CurrentY();
    o.FontSize(s.F);
    int opzioni =
        !imp.chk_stampa_cc ? 0 : (codice_sotto ? db_stampa_codice | db_sotto : db_stampa_codice);
    if (s.punto > 0) opzioni |= db_sui_punti;
    disegna_barre(o, s.simbolo, s.testo_codice, s.riga, s.HB, s.wn, opzioni);
    const double YB = Y0 + s.HB + T;

    // Free texts, one line each from the top of the bars; an empty one takes no line.
    const struct {
        const QString& testo;
        double moltiplicatore;
        double H, W;
    } liberi[] = {{imp.cl1, s.campi.xf_cl1, s.H1, s.W1},
                  {imp.cl2, s.campi.xf_cl2, s.H2, s.W2},
                  {imp.cl3, s.campi.xf_cl3, s.H3, s.W3}};
    double riga = Y0;
    const double destra_barre = X0 + s.WB;
    for (const auto& l : liberi) {
        if (l.testo.isEmpty()) continue;
        scrivi(o, l.testo, l.moltiplicatore, s.F,
               destra_barre + (((X + s.WE) - destra_barre) - l.W) / 2, riga);
        riga += l.H;
    }

    if (!imp.des.isEmpty())
        scrivi(o, imp.des, s.campi.xf_des, s.F, X, YB + (((Y + s.HE) - YB - s.HV) - s.HD) / 2);
    if (!imp.varie.isEmpty()) scrivi(o, imp.varie, s.campi.xf_varie, s.F, X, Y + s.HE - s.HV);
}

void disegna_parti_fisse(oggetto_grafico& o, const impostazioni_etichette& imp,
                         const stato_lavoro& s, double X, double Y) {
    if (imp.chk_stampa_codifica) {
        const QString& tipo = imp.regole.tipo_codifica;
        a_misura(o, 0.5, s.F, [&] {
            o.CurrentX(X + s.WE - s.WT);
            o.CurrentY(Y + s.HE - s.HT);
            o.Print(tipo);
        });
    }
    if (imp.chk_angoli_etichetta) {
        const double WE = s.WE;
        const double HE = s.HE;
        const double d = s.d;
        o.Line(X, Y, X, Y + d, nero);
        o.Line(X, Y, X + d, Y, nero);
        o.Line(X + WE, Y, X + WE, Y + d, nero);
        o.Line(X + WE - d, Y, X + WE, Y, nero);
        o.Line(X + WE, Y + HE - d, X + WE, Y + HE, nero);
        o.Line(X + WE - d, Y + HE, X + WE, Y + HE, nero);
        o.Line(X, Y + HE - d, X, Y + HE, nero);
        o.Line(X, Y + HE, X + d, Y + HE, nero);
    }
}

void disegna_etichetta(oggetto_grafico& o, const impostazioni_etichette& imp, const stato_lavoro& s,
                       double X, double Y) {
    // Each part a group: a target that can stores a part that recurs once, and the fixed parts
    // recur even where the code changes; a list row's code recurs only with its copies.
    o.inizia_gruppo(s.codice_ricorre);
    disegna_parti_del_codice(o, imp, s, X, Y);
    o.fine_gruppo();
    o.inizia_gruppo();
    disegna_parti_fisse(o, imp, s, X, Y);
    o.fine_gruppo();
}
