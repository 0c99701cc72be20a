#include "stato_lavoro.h"

#include "common/numeri.h"
#include "common/testo.h"
#include "render/disegna_barre.h"
#include "render/oggetto_grafico.h"

#include <QTextBoundaryFinder>

namespace {

// Sets the size multiplier x F, runs f, puts F back.
template <class F> void a_misura(double moltiplicatore, double base, F&& f) {
    oggetto_stampa->FontSize(moltiplicatore * base);
    f();
    oggetto_stampa->FontSize(base);
}

// Measures a text at its size when it is not empty and its multiplier is not 0.
void misura(const QString& testo, const QString& moltiplicatore, double base, double& h,
            double& w) {
    h = w = 0;
    const double x = numero(moltiplicatore);
    if (testo.isEmpty() || x == 0) return;
    a_misura(x, base, [&] {
        h = oggetto_stampa->TextHeight(testo);
        w = oggetto_stampa->TextWidth(testo);
    });
}

void scrivi(const QString& testo, const QString& moltiplicatore, double base, double x, double y) {
    a_misura(numero(moltiplicatore), base, [&] {
        oggetto_stampa->CurrentX(x);
        oggetto_stampa->CurrentY(y);
        oggetto_stampa->Print(testo);
    });
}

} // namespace

void misura_testi(impostazioni_etichette& imp, stato_lavoro& s) {
    oggetto_grafico& o = *oggetto_stampa;
    s.HD = s.WD = 0;
    const double xd = numero(imp.xf_des);
    if (!imp.des.isEmpty() && xd != 0) {
        a_misura(xd, s.F, [&] {
            s.HD = o.TextHeight(imp.des);
            s.WD = o.TextWidth(imp.des);
            // A description wider than the label is cut to its longest leading part that fits;
            // the window shows the cut text afterwards. Its height stays the whole text's.
            // It is cut between whole characters only, never inside a surrogate pair or
            // between a letter and its combining marks.
            if (s.WD > s.WE) {
                QString corto;
                QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, imp.des);
                confini.toEnd();
                for (qsizetype n = confini.toPreviousBoundary(); n >= 1;
                     n = confini.toPreviousBoundary()) {
                    s.WD = o.TextWidth(imp.des.left(n));
                    if (s.WD <= s.WE) {
                        corto = imp.des.left(n);
                        break;
                    }
                }
                imp.des = corto;
            }
        });
    }
    misura(imp.varie, imp.xf_varie, s.F, s.HV, s.WV);
    misura(imp.cl1, imp.xf_cl1, s.F, s.H1, s.W1);
    misura(imp.cl2, imp.xf_cl2, s.F, s.H2, s.W2);
    misura(imp.cl3, imp.xf_cl3, s.F, s.H3, s.W3);
    s.WL = massimo({s.W1, s.W2, s.W3});
}

void disegna_etichetta(const impostazioni_etichette& imp, const stato_lavoro& s, double X,
                       double Y) {
    oggetto_grafico& o = *oggetto_stampa;
    const bool codice_sotto = imp.chk_stampa_cc && imp.opt_cc_sotto;
    const double T = codice_sotto ? s.HC : s.HC / 2;

    // The bars with the widest free text centred across the label; the column of bars, code
    // text, description and bottom text centred down it.
    o.CurrentX(X + (s.WE - (s.WB + s.WL)) / 2);
    o.CurrentY(Y + (s.HE - (s.HB + T + s.HD + s.HV)) / 2);
    const double X0 = o.CurrentX();
    const double Y0 = o.CurrentY();
    o.FontSize(s.F);
    const int opzioni = !imp.chk_stampa_cc
                            ? 0
                            : (imp.opt_cc_sotto ? db_stampa_codice | db_sotto : db_stampa_codice);
    disegna_barre(s.P, imp.codice, imp.regole.tipo_codifica, s.HB, s.wn, opzioni);
    const double YB = Y0 + s.HB + T;

    // Free texts, one line each from the top of the bars; an empty one takes no line.
    const struct {
        const QString& testo;
        const QString& moltiplicatore;
        double H, W;
    } liberi[] = {{imp.cl1, imp.xf_cl1, s.H1, s.W1},
                  {imp.cl2, imp.xf_cl2, s.H2, s.W2},
                  {imp.cl3, imp.xf_cl3, s.H3, s.W3}};
    double riga = Y0;
    const double destra_barre = X0 + s.WB;
    for (const auto& l : liberi) {
        if (l.testo.isEmpty()) continue;
        scrivi(l.testo, l.moltiplicatore, s.F,
               destra_barre + (((X + s.WE) - destra_barre) - l.W) / 2, riga);
        riga += l.H;
    }

    if (!imp.des.isEmpty())
        scrivi(imp.des, imp.xf_des, s.F, X, YB + (((Y + s.HE) - YB - s.HV) - s.HD) / 2);
    if (!imp.varie.isEmpty()) scrivi(imp.varie, imp.xf_varie, s.F, X, Y + s.HE - s.HV);
    if (imp.chk_stampa_codifica) {
        const QString& tipo = imp.regole.tipo_codifica;
        a_misura(0.5, s.F, [&] {
            o.CurrentX(X + s.WE - o.TextWidth(tipo));
            o.CurrentY(Y + s.HE - o.TextHeight(tipo));
            o.Print(tipo);
        });
    }
}
