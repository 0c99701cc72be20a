#include "lavoro.h"

#include "stato_lavoro.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "common/versione.h"
#include "encoding/barre.h"
#include "encoding/codifica.h"

#include <cmath>

namespace {

// The encoder's refusal as a message; false when the code was encoded.
bool errore_di_codifica(const risultato_codifica& r, const impostazioni_etichette& imp) {
    QString testo;
    switch (r.errore) {
    case errore_codifica::nessuno:
        return false;
    case errore_codifica::non_numerico:
        testo = QStringLiteral("Cod.non numerico");
        break;
    case errore_codifica::dispari:
        testo = QStringLiteral("Cod.di lunghezza dispari");
        break;
    case errore_codifica::lunghezza:
        testo = QStringLiteral("Cod.non di ") + QString::number(imp.regole.lunghezza_fissa) +
                QStringLiteral(" caratteri");
        break;
    case errore_codifica::carattere:
        testo = QStringLiteral("Carattere peso ") + peso_carattere(r.carattere) +
                QStringLiteral(" non ammesso");
        break;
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
bool ciclo_etichette(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s,
                     const correzione_stampante& correzione) {
    s.N = numero(imp.copie);
    if (s.N == 0) return true;
    s.M = larghezza_in_moduli(s.simbolo.strisce);
    s.HC = imp.chk_stampa_cc ? o.TextHeight(imp.codice) : 0;
    s.HB = o.ScaleY(mm(imp.altezza_barre), unita_millimetri, unita_pixel);
    s.WB = o.ScaleX(mm(imp.larghezza_barre) * s.M, unita_millimetri, unita_pixel);
    s.wn = o.ScaleX(mm(imp.larghezza_barre), unita_millimetri, unita_pixel);
    if (!dimensioni_accettate(imp, s)) return false;
    misura_testi(o, imp, s);

    s.d = o.ScaleX(1, unita_millimetri, unita_pixel);
    // The first sheet starts at its first free label; the later ones at their first.
    const double prima = std::max(1.0, numero(imp.prima_etichetta));
    const double colonne = std::max(1.0, numero(imp.et_o));
    double c = std::fmod(prima - 1, colonne) + 1;
    double r = std::floor((prima - 1) / colonne) + 1;
    const double pixel_mm = o.ScaleX(1, unita_millimetri, unita_pixel);
    const double pixel_mm_y = o.ScaleY(1, unita_millimetri, unita_pixel);
    for (double k = 1; k <= s.N; ++k) {
        // The sheet's fields are read again for every label, and the place is worked out in
        // millimetres and rounded only at the end, so no error builds up along the sheet.
        if (c > numero(imp.et_o)) {
            c = 1;
            ++r;
            if (r > numero(imp.et_v)) {
                nuova_pagina(o);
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
        // The printer's correction moves where each label starts; its size stays.
        disegna_etichetta(o, imp, s, corretta_x(correzione, X, pixel_mm),
                          corretta_y(correzione, Y, pixel_mm_y));
        ++c;
    }
    return true;
}

QString titolo_anteprima() {
    return titolo_versione + QStringLiteral(" (") + QLatin1String(versione_programma::data) + u')';
}

} // namespace

int cifra_controllo_attesa(QStringView tipo, QStringView codice) {
    const riga_tipo_codifica* riga = riga_del_codice(tipo);
    return riga ? riga->cifra_attesa(codice) : -1;
}

void nuova_pagina(oggetto_grafico& o) {
    if (!o.e_stampante() || !o.pagina_usata()) return;
    o.NewPage();
    o.pagina_usata(false);
}

void chiudi_stampa(oggetto_grafico& o) {
    if (!o.e_stampante()) return;
    o.EndDoc();
    o.pagina_usata(false); // the next document starts on a blank page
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
    s.riga = riga_del_codice(imp.regole.tipo_codifica);
    if (s.riga) s.simbolo = codifica(*s.riga, imp.codice);
    if (errore_di_codifica(s.simbolo, imp)) {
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
    if (!imp.opt_stampa) {
        anteprima = &ambiente.carica_anteprima();
        prepara_anteprima(*anteprima, ambiente);
    }
    oggetto_grafico& o = anteprima ? anteprima->pic() : ambiente.stampante();

    const int S0 = o.ScaleMode();
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    s.F = o.Font().Size;
    s.HE = arrotonda(o.ScaleY(numero(imp.a_e), unita_millimetri, unita_pixel), -4);
    s.WE = arrotonda(o.ScaleX(numero(imp.l_e), unita_millimetri, unita_pixel), -4);
    o.CurrentX(0);
    o.CurrentY(0);

    const bool disegnato = ciclo_etichette(
        o, imp, s, anteprima ? ambiente.correzione_anteprima() : ambiente.correzione());
    o.FontSize(s.F);
    chiudi_stampa(o);
    esito_lavoro esito = disegnato ? esito_lavoro::completato : esito_lavoro::dimensioni_rifiutate;
    if (imp.opt_stampa) {
        const QString motivo = ambiente.errore_stampa();
        const QString ferma = motivo.isEmpty() ? ambiente.stampante_ferma() : QString();
        if (!motivo.isEmpty()) {
            messaggio(QStringLiteral("Stampante non disponibile") + a_capo + motivo,
                      stile_esclamativo);
            esito = esito_lavoro::stampante_assente;
        } else if (!ferma.isEmpty()) {
            messaggio(QStringLiteral("Stampante ferma: il lavoro resta in coda") + a_capo + ferma,
                      stile_esclamativo);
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
