#include "lavoro.h"

#include "stato_lavoro.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/barre.h"
#include "encoding/codifica.h"
#include "encoding/ean_upc.h"

#include <cmath>

namespace {

// The encoder's error marker as a message; false when the pattern is good.
bool errore_di_codifica(const QString& P, const impostazioni_etichette& imp) {
    const QString e = estrai_tra(u"/ERRORE=", P, u"/");
    if (e.isEmpty()) return false;
    QString testo;
    switch (e.front().unicode()) {
    case u'N':
        testo = QStringLiteral("Cod.non numerico");
        break;
    case u'D':
        testo = QStringLiteral("Cod.di lunghezza dispari");
        break;
    case u'L':
        testo = QStringLiteral("Cod.non di ") + QString::number(imp.regole.lunghezza_fissa) +
                QStringLiteral(" caratteri");
        break;
    case u'P':
        testo = QStringLiteral("Carattere peso ") + e.mid(2) + QStringLiteral(" non ammesso");
        break;
    default:
        return true;
    }
    messaggio(testo + a_capo + imp.codice, stile_esclamativo);
    return true;
}

// A typed check digit that is not the standard's: asks whether to go on. True to go on.
bool cifra_di_controllo_accettata(const impostazioni_etichette& imp) {
    const int attesa = cifra_controllo_attesa(imp.regole.tipo_codifica, imp.codice);
    if (attesa < 0 || imp.codice.back() == QChar(u'0' + attesa)) return true;
    const QString testo = QStringLiteral("Cifra di controllo errata nel codice:") + a_capo +
                          imp.codice + a_capo + QStringLiteral("la cifra corretta è ") +
                          QString::number(attesa) + a_capo + a_capo +
                          QStringLiteral("Intendi procedere ugualmente?");
    return messaggio(testo, stile_si_no + stile_domanda + stile_secondo_predefinito) == risposta_si;
}

void prepara_anteprima(finestra_anteprima& finestra, ambiente_lavoro& ambiente) {
    oggetto_grafico& stampante = ambiente.stampante();
    finestra.dimensiona(ambiente.larghezza_schermo(), ambiente.altezza_schermo());
    // The picture has the printer page's size: the printer's standing scale is twips.
    finestra.dimensiona_pic(stampante.ScaleWidth(), stampante.ScaleHeight());
    oggetto_grafico& pic = finestra.pic();
    carattere_font font = stampante.Font();
    font.Size = std::trunc(font.Size); // the screen takes whole points
    pic.Font(font);
    pic.BackColor(bianco);
    pic.ForeColor(nero);
    pic.Cls();
}

double mm(const QString& campo) {
    return numero(campo);
}

// The size check: false when the bars are larger than a label and the user does not go on.
bool dimensioni_accettate(const impostazioni_etichette& imp, const stato_lavoro& s) {
    if (!(s.HB > s.HE || s.WB > s.WE)) return true;
    const QString testo = QStringLiteral("Le dimensioni del codice a barre:") + a_capo +
                          imp.codice + a_capo +
                          QStringLiteral("superano la/le dimensione/i dell'etichetta.") + a_capo +
                          a_capo + QStringLiteral("Intendi procedere ugualmente?");
    return messaggio(testo, stile_si_no + stile_domanda + stile_secondo_predefinito) == risposta_si;
}

// Places and draws every label; false when the size question was answered No.
bool ciclo_etichette(impostazioni_etichette& imp, stato_lavoro& s) {
    oggetto_grafico& o = *oggetto_stampa;
    s.N = numero(imp.copie);
    if (s.N == 0) return true;
    s.M = larghezza_in_moduli(s.P);
    s.HC = imp.chk_stampa_cc ? o.TextHeight(imp.codice) : 0;
    s.HB = o.ScaleY(mm(imp.altezza_barre), unita_millimetri, unita_pixel);
    s.WB = o.ScaleX(mm(imp.larghezza_barre) * s.M, unita_millimetri, unita_pixel);
    s.wn = o.ScaleX(mm(imp.larghezza_barre), unita_millimetri, unita_pixel);
    if (!dimensioni_accettate(imp, s)) return false;
    misura_testi(imp, s);

    const double d = o.ScaleX(1, unita_millimetri, unita_pixel);
    double c = 1;
    double r = 1;
    for (double k = 1; k <= s.N; ++k) {
        // The sheet's fields are read again for every label, and the place is worked out in
        // millimetres and rounded only at the end, so no error builds up along the sheet.
        if (c > numero(imp.et_o)) {
            c = 1;
            ++r;
            if (r > numero(imp.et_v)) {
                nuova_pagina();
                o.ScaleMode(unita_pixel);
                o.CurrentX(0);
                o.CurrentY(0);
                c = r = 1;
            }
        }
        const double Y =
            arrotonda(o.ScaleY(mm(imp.d_alto) + (mm(imp.a_e) + mm(imp.d_e_v)) * (r - 1),
                               unita_millimetri, unita_pixel),
                      -4);
        const double X =
            arrotonda(o.ScaleX(mm(imp.d_sinistra) + (mm(imp.l_e) + mm(imp.d_e_o)) * (c - 1),
                               unita_millimetri, unita_pixel),
                      -4);
        disegna_etichetta(imp, s, X, Y);
        if (imp.chk_angoli_etichetta) {
            const double WE = s.WE;
            const double HE = s.HE;
            o.Line(X, Y, X, Y + d, nero);
            o.Line(X, Y, X + d, Y, nero);
            o.Line(X + WE, Y, X + WE, Y + d, nero);
            o.Line(X + WE - d, Y, X + WE, Y, nero);
            o.Line(X + WE, Y + HE - d, X + WE, Y + HE, nero);
            o.Line(X + WE - d, Y + HE, X + WE, Y + HE, nero);
            o.Line(X, Y + HE - d, X, Y + HE, nero);
            o.Line(X, Y + HE, X + d, Y + HE, nero);
        }
        ++c;
    }
    return true;
}

QString titolo_anteprima() {
    return titolo_versione + QStringLiteral(" (13-09-2003)");
}

} // namespace

int cifra_controllo_attesa(QStringView tipo, QStringView codice) {
    const QString t = maiuscole(tipo);
    if (t == u"EAN8" || t == u"EAN13") {
        if (codice.size() < 2) return -1;
        return cifra_controllo_ean(codice.left(codice.size() - 1));
    }
    if (t == u"32") {
        if (codice.size() != 9) return -1;
        // The pharmaceutical code: odd places as they are, even places doubled with the digits
        // of the product added, over the first eight digits.
        int somma = 0;
        for (qsizetype i = 0; i < 8; ++i) {
            const int cifra = codice[i].unicode() - u'0';
            if (i % 2 == 0) {
                somma += cifra;
            } else {
                const int doppio = 2 * cifra;
                somma += doppio / 10 + doppio % 10;
            }
        }
        return somma % 10;
    }
    return -1;
}

void nuova_pagina() {
    oggetto_grafico& o = *oggetto_stampa;
    if (!o.e_stampante() || !o.pagina_usata()) return;
    o.NewPage();
    o.pagina_usata(false);
}

void chiudi_stampa() {
    if (!oggetto_stampa->e_stampante()) return;
    oggetto_stampa->EndDoc();
    oggetto_stampa->pagina_usata(false); // the next document starts on a blank page
}

disposizione_anteprima disponi_anteprima(double scale_width, double scale_height, double pic_width,
                                         double pic_height) {
    disposizione_anteprima d;
    d.Top = 0;
    d.Left = 0;
    d.Caption = titolo_anteprima();
    d.ToolTipText =
        QStringLiteral("Per procedere, chiudi cliccando qui o sulla X in alto a destra.");
    d.barra_v.Width = 255;
    d.barra_o.Height = 255;
    d.pic_Top = d.barra_o.Height;
    d.pic_Left = d.barra_v.Width;
    d.barra_v.Height = scale_height - d.barra_o.Height;
    d.barra_v.Top = d.barra_o.Height;
    d.barra_v.Left = 0;
    d.barra_o.Width = scale_width - d.barra_v.Width;
    d.barra_o.Top = 0;
    d.barra_o.Left = d.barra_v.Width;
    // Halves to the even neighbour. The ranges are whole twips; a page of more than 32767
    // twips still scrolls all the way, since our bars are not limited to 16 bits.
    const auto intero = [](double v) { return int(std::nearbyint(v)); };
    // A bar shows when the picture is larger than the room left to it beside the other bar.
    const auto imposta = [&](barra_anteprima& b, double dimensione, double spazio) {
        b.Min = 0;
        b.Max = intero(dimensione);
        b.SmallChange = intero(b.Max / 100.0);
        b.LargeChange = intero(b.Max / 10.0);
        b.Visible = dimensione > spazio;
    };
    imposta(d.barra_v, pic_height, scale_height - d.pic_Top);
    imposta(d.barra_o, pic_width, scale_width - d.pic_Left);
    return d;
}

esito_lavoro ok_Click(impostazioni_etichette& imp, ambiente_lavoro& ambiente) {
    stato_lavoro s;
    s.P = codifica_barre(imp.regole.tipo_codifica, imp.codice);
    if (errore_di_codifica(s.P, imp)) {
        ambiente.fuoco_su_codice();
        return esito_lavoro::errore_codice;
    }
    if (!cifra_di_controllo_accettata(imp)) {
        ambiente.fuoco_su_codice();
        return esito_lavoro::cifra_rifiutata;
    }
    if (imp.opt_stampa) {
        const QString motivo = ambiente.stampante_non_disponibile();
        if (!motivo.isEmpty()) {
            messaggio(QStringLiteral("Stampante non disponibile") + a_capo + motivo,
                      stile_esclamativo);
            ambiente.fuoco_su_codice();
            return esito_lavoro::stampante_assente;
        }
    }

    finestra_anteprima* anteprima = nullptr;
    if (imp.opt_stampa) {
        oggetto_stampa = &ambiente.stampante();
    } else {
        anteprima = &ambiente.carica_anteprima();
        prepara_anteprima(*anteprima, ambiente);
        oggetto_stampa = &anteprima->pic();
    }
    oggetto_grafico& o = *oggetto_stampa;

    const int S0 = o.ScaleMode();
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    s.F = o.Font().Size;
    s.HE = arrotonda(o.ScaleY(numero(imp.a_e), unita_millimetri, unita_pixel), -4);
    s.WE = arrotonda(o.ScaleX(numero(imp.l_e), unita_millimetri, unita_pixel), -4);
    o.CurrentX(0);
    o.CurrentY(0);

    const bool disegnato = ciclo_etichette(imp, s);
    o.FontSize(s.F);
    chiudi_stampa();
    esito_lavoro esito = disegnato ? esito_lavoro::completato : esito_lavoro::dimensioni_rifiutate;
    if (imp.opt_stampa) {
        const QString motivo = ambiente.errore_stampa();
        if (!motivo.isEmpty()) {
            messaggio(QStringLiteral("Stampante non disponibile") + a_capo + motivo,
                      stile_esclamativo);
            esito = esito_lavoro::stampante_assente;
        }
    }
    if (imp.opt_video && anteprima) {
        anteprima->disponi(disponi_anteprima(anteprima->ScaleWidth(), anteprima->ScaleHeight(),
                                             o.Width(), o.Height()));
        anteprima->mostra_modale();
    }
    o.ScaleMode(S0);
    ambiente.fuoco_su_codice();
    return esito;
}
