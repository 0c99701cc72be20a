#include "lavoro.h"

#include "stato_lavoro.h"
#include "voci_lavoro.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/barre.h"
#include "encoding/codifica.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The encoder's refusal as a message; false when the code was encoded.
bool errore_di_codifica(const risultato_codifica& r, const impostazioni_etichette& imp) {
    if (r.valido()) return false;
    messaggio(motivo_codifica(r, imp.regole.lunghezza_fissa) + a_capo + imp.codice,
              stile_esclamativo);
    return true;
}

// A typed check digit that is not the standard's: asks whether to go on. True to go on.
bool cifra_di_controllo_accettata(const impostazioni_etichette& imp,
                                  const riga_tipo_codifica* riga) {
    const QString giusta = riga ? testo_cifra_da_correggere(*riga, imp.codice) : QString();
    if (giusta.isEmpty()) return true;
    const QString testo = QStringLiteral("Cifra di controllo errata nel codice:") + a_capo +
                          imp.codice + a_capo + giusta + a_capo + a_capo +
                          QStringLiteral("Intendi procedere ugualmente?");
    return messaggio(testo, stile_si_no + stile_domanda + stile_secondo_predefinito) == risposta_si;
}

void prepara_anteprima(finestra_anteprima& finestra, ambiente_lavoro& ambiente) {
    oggetto_grafico& documento = ambiente.documento();
    // The picture has the printer page's size: the printer's standing scale is twips.
    finestra.dimensiona_pic(documento.ScaleWidth(), documento.ScaleHeight());
    oggetto_grafico& pic = finestra.pic();
    carattere_font font = documento.Font();
    font.Size = std::trunc(font.Size); // the screen takes whole points
    pic.Font(font);
    pic.BackColor(bianco);
    pic.ForeColor(nero);
    pic.Cls();
}

double mm(const QString& campo) {
    return numero(campo);
}

// What the symbol needs of its label, in the target's pixels, so that it does not leave it. A
// linear symbol: its bars with the free texts beside them, and the column of bars, code text,
// description and bottom text down the label (its quiet zone is the preflight's to measure). A
// square one: its modules with the quiet zone all round and the texts beside and below it, as
// the label centres them: the column of symbol and texts is centred down the label, so the
// zone above it needs as much room again below the column; the free texts are centred in the
// room right of the symbol, so their gap from it is half that room. The code text's height
// already holds the zone below the symbol; without it, the description is centred in what is
// left below the symbol, whose half is the gap.
struct ingombro {
    double larghezza = 0, altezza = 0;
};
ingombro ingombro_del_simbolo(const impostazioni_etichette& imp, const stato_lavoro& s) {
    if (!s.riga || s.simbolo.matrice.righe == 0) {
        const double T = imp.chk_stampa_cc && imp.opt_cc_sotto ? s.HC : s.HC / 2;
        return {s.WB + s.WL, s.HB + T + s.HD + s.HV};
    }
    const double zona = s.wn * s.riga->zona_sinistra;
    const double colonna = s.HB + s.HC + s.HD + s.HV;
    return {s.WB + s.WL + (s.WL > 0 ? 4 : 2) * zona,
            colonna + (s.HC == 0 && s.HD > 0 ? 4 : 2) * zona};
}

// The size check: false when the symbol is larger than a label and the user does not go on.
// The sizes are rounded as the label is (4 decimals of a pixel), so that a symbol exactly as
// large as the label is not larger by the binary error of its product of modules.
bool dimensioni_accettate(const impostazioni_etichette& imp, const stato_lavoro& s) {
    const ingombro i = ingombro_del_simbolo(imp, s);
    if (!(arrotonda(i.altezza, -4) > s.HE || arrotonda(i.larghezza, -4) > s.WE)) return true;
    const QString testo = QStringLiteral("Le dimensioni del codice a barre:") + a_capo +
                          imp.codice + a_capo +
                          QStringLiteral("superano la/le dimensione/i dell'etichetta.") + a_capo +
                          a_capo + QStringLiteral("Intendi procedere ugualmente?");
    return messaggio(testo, stile_si_no + stile_domanda + stile_secondo_predefinito) == risposta_si;
}

enum class fine_ciclo { completo, dimensioni_rifiutate, annullato };

// The sheets a job of n labels fills from the first free label on.
qint64 fogli_per(double n, double prima, const impostazioni_etichette& imp) {
    const double per_foglio = std::max(1.0, numero(imp.et_v) * numero(imp.et_o));
    return qint64(std::ceil((prima - 1 + n) / per_foglio));
}

// The labels from the first free one on, sheet after sheet: on the document every sheet; on a
// picture, which holds one sheet, only sheet solo_foglio, the labels before it passed over.
fine_ciclo disponi_etichette(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s,
                             const correzione_stampante& correzione, voci_lavoro* voci,
                             avanzamento_lavoro* avanzamento, qint64 solo_foglio) {
    const double prima = std::max(1.0, numero(imp.prima_etichetta));
    const double colonne = std::max(1.0, numero(imp.et_o));
    double c = std::fmod(prima - 1, colonne) + 1;
    double r = std::floor((prima - 1) / colonne) + 1;
    const double pixel_mm = o.ScaleX(1, unita_millimetri, unita_pixel);
    const double pixel_mm_y = o.ScaleY(1, unita_millimetri, unita_pixel);
    qint64 fogli = 1;
    // The sheet's fields, read once: nothing changes them while the job runs. Each place is
    // worked out in millimetres and rounded only at the end, so no error builds up along the
    // sheet.
    const double colonne_foglio = numero(imp.et_o);
    const double righe_foglio = numero(imp.et_v);
    const double alto = mm(imp.d_alto), passo_y = mm(imp.a_e) + mm(imp.d_e_v);
    const double sinistra = mm(imp.d_sinistra), passo_x = mm(imp.l_e) + mm(imp.d_e_o);
    for (double k = 1; k <= s.N; ++k) {
        if (c > colonne_foglio) {
            c = 1;
            ++r;
            if (r > righe_foglio) {
                if (solo_foglio > 0 && fogli >= solo_foglio) break;
                if (solo_foglio == 0) {
                    nuova_pagina(o);
                    o.ScaleMode(unita_pixel);
                    o.CurrentX(0);
                    o.CurrentY(0);
                }
                c = r = 1;
                ++fogli;
            }
        }
        if (fogli < solo_foglio) {
            ++c;
            continue;
        }
        if (voci) voci->per_etichetta(qint64(k), o, s);
        const double Y =
            arrotonda(o.ScaleY(alto + passo_y * (r - 1), unita_millimetri, unita_pixel), -4);
        const double X =
            arrotonda(o.ScaleX(sinistra + passo_x * (c - 1), unita_millimetri, unita_pixel), -4);
        // The printer's correction moves where each label starts; its size stays.
        disegna_etichetta(o, imp, s, corretta_x(correzione, X, pixel_mm),
                          corretta_y(correzione, Y, pixel_mm_y));
        ++c;
        if (avanzamento && !avanzamento->avanza(fogli, qint64(k))) return fine_ciclo::annullato;
    }
    return fine_ciclo::completo;
}

// A GS1-128 symbol is at most 165 mm wide with its quiet zones (GS1 standard
// 5.4.4.5): a wider one is refused, with its width.
bool larghezza_gs1_ammessa(oggetto_grafico& o, const stato_lavoro& s) {
    if (!s.riga || s.riga->tipo != tipo_codifica::gs1_128) return true;
    constexpr double massimo_mm = 165;
    const double zone = s.riga->zona_sinistra + s.riga->zona_destra;
    const double mm = o.ScaleX(s.wn * (s.M + zone), unita_pixel, unita_millimetri);
    if (arrotonda(mm, -2) <= massimo_mm) return true;
    messaggio(QStringLiteral("Simbolo GS1-128 largo %1 mm con le zone di rispetto: al massimo "
                             "%2 mm")
                  .arg(QLocale().toString(mm, 'f', 1))
                  .arg(massimo_mm),
              stile_esclamativo);
    return false;
}

// The measures of the job's widest symbol and of its caption, before the labels.
void misura_simbolo_del_lavoro(oggetto_grafico& o, const impostazioni_etichette& imp,
                               stato_lavoro& s, voci_lavoro* voci) {
    // Another pass (a preview's later sheet) measures its texts afresh.
    s.ultimi.reset();
    if (voci) voci->al_piu_largo(s);
    misura_simbolo(o, s);
    misura_didascalia(o, imp, s);
}

// Places and draws every label: the same code n times, or a list's codes one after another.
fine_ciclo ciclo_etichette(oggetto_grafico& o, impostazioni_etichette& imp, stato_lavoro& s,
                           const correzione_stampante& correzione, voci_lavoro* voci,
                           avanzamento_lavoro* avanzamento, bool pagine_separate) {
    s.N = voci ? double(voci->etichette()) : numero(imp.copie);
    if (s.N == 0) return fine_ciclo::completo;
    misura_simbolo_del_lavoro(o, imp, s, voci);
    if (!larghezza_gs1_ammessa(o, s)) return fine_ciclo::dimensioni_rifiutate;
    // The texts first: a square symbol's question counts them. A job refused leaves the
    // description as it was.
    const QString descrizione = imp.des;
    misura_testi(o, imp, s);
    if (!dimensioni_accettate(imp, s)) {
        imp.des = descrizione;
        return fine_ciclo::dimensioni_rifiutate;
    }

    s.d = o.ScaleX(1, unita_millimetri, unita_pixel);
    // A list's later sheets, all of other codes, and a label printer's later labels are the
    // preview's to draw when it shows them; labels of one code beyond the sheet are drawn
    // again over it, as they always were.
    const qint64 solo_foglio = (voci || pagine_separate) && !o.e_documento() ? 1 : 0;
    if (avanzamento) {
        const double prima = std::max(1.0, numero(imp.prima_etichetta));
        const double per_foglio = std::max(1.0, numero(imp.et_v) * numero(imp.et_o));
        const double n = solo_foglio ? std::clamp(per_foglio - (prima - 1), 0.0, s.N) : s.N;
        avanzamento->inizio(qint64(n), fogli_per(n, prima, imp));
    }
    return disponi_etichette(o, imp, s, correzione, voci, avanzamento, solo_foglio);
}

// The preview's picture made blank, ready for a job's labels in the target's pixels.
void inizia_figura(finestra_anteprima& finestra, ambiente_lavoro& ambiente) {
    prepara_anteprima(finestra, ambiente);
    oggetto_grafico& o = finestra.pic();
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    o.CurrentX(0);
    o.CurrentY(0);
}

// The sheets of a list's preview beyond its first: each drawn anew when the window shows it,
// so that only one sheet's picture is ever held. The job's state lives while the window does.
void offri_fogli(finestra_anteprima& finestra, ambiente_lavoro& ambiente,
                 impostazioni_etichette& imp, stato_lavoro& s,
                 const std::vector<voce_elenco>* elenco) {
    const double prima = std::max(1.0, numero(imp.prima_etichetta));
    const qint64 fogli = fogli_per(s.N, prima, imp);
    if (fogli < 2) return;
    const correzione_stampante correzione = ambiente.correzione_anteprima();
    finestra.fogli(fogli, [&finestra, &ambiente, &imp, &s, elenco, correzione](qint64 foglio) {
        inizia_figura(finestra, ambiente);
        oggetto_grafico& o = finestra.pic();
        const auto F = o.Font().Size;
        std::optional<voci_lavoro> voci;
        if (elenco) voci.emplace(*elenco, imp);
        misura_simbolo_del_lavoro(o, imp, s, voci ? &*voci : nullptr);
        misura_testi(o, imp, s);
        disponi_etichette(o, imp, s, correzione, voci ? &*voci : nullptr, nullptr, foglio);
        o.FontSize(F);
    });
}

} // namespace

modulo_sui_punti modulo_effettivo(double modulo_mm, double dpi) {
    modulo_sui_punti m;
    m.punti = std::max(1, int(std::lround(modulo_mm * dpi / 25.4)));
    m.mm = m.punti * 25.4 / dpi;
    return m;
}

QString testo_modulo_effettivo(double modulo_mm, double dpi, const riga_tipo_codifica* tipo) {
    const modulo_sui_punti m = modulo_effettivo(modulo_mm, dpi);
    QString t = QStringLiteral("modulo effettivo ") + QLocale().toString(m.mm, 'f', 3) +
                QStringLiteral(" mm = ") + QString::number(m.punti) +
                (m.punti == 1 ? QStringLiteral(" punto a ") : QStringLiteral(" punti a ")) +
                QString::number(dpi) + QStringLiteral(" dpi");
    if (!tipo) return t;
    // Rounded down to one dot: said with what was asked.
    if (m.punti == 1 && modulo_mm > m.mm + 0.0005)
        t += QStringLiteral(" (arrotondato da ") + QLocale().toString(modulo_mm, 'f', 3) +
             QStringLiteral(" mm)");
    if (const QString manca = modulo_insufficiente(m.mm, m.punti, *tipo); !manca.isEmpty())
        t += QStringLiteral(": ") + manca;
    return t;
}

int cifra_controllo_attesa(QStringView tipo, QStringView codice) {
    const riga_tipo_codifica* riga = riga_del_codice(tipo);
    return riga ? riga->cifra_attesa(codice) : -1;
}

void nuova_pagina(oggetto_grafico& o) {
    if (!o.e_documento() || !o.pagina_usata()) return;
    o.NewPage();
    o.pagina_usata(false);
}

void chiudi_stampa(oggetto_grafico& o) {
    if (!o.e_documento()) return;
    o.EndDoc();
    o.pagina_usata(false); // the next document starts on a blank page
}

bool stampante_disponibile(ambiente_lavoro& ambiente) {
    const QString motivo = ambiente.stampante_non_disponibile();
    if (motivo.isEmpty()) return true;
    messaggio(QStringLiteral("Stampante non disponibile") + a_capo + motivo, stile_esclamativo);
    return false;
}

bool documento_consegnato(ambiente_lavoro& ambiente) {
    const QString motivo = ambiente.errore_stampa();
    if (!motivo.isEmpty()) {
        messaggio(QStringLiteral("Stampante non disponibile") + a_capo + motivo, stile_esclamativo);
        return false;
    }
    if (const QString ferma = ambiente.stampante_ferma(); !ferma.isEmpty())
        messaggio(QStringLiteral("Stampante ") + ferma +
                      QStringLiteral(" ferma: il lavoro resta in coda"),
                  stile_esclamativo);
    return true;
}

esito_lavoro ok_Click(impostazioni_etichette& imp, ambiente_lavoro& ambiente,
                      const std::vector<voce_elenco>* elenco, avanzamento_lavoro* avanzamento) {
    stato_lavoro s;
    s.riga = riga_del_codice(imp.regole.tipo_codifica);
    s.opzioni = opzioni_di(imp);
    s.campi = leggi_campi_numerici(imp);
    if (s.riga && !elenco) s.simbolo = codifica(*s.riga, imp.codice, s.opzioni);
    if (!elenco && errore_di_codifica(s.simbolo, imp)) {
        ambiente.fuoco_su_codice();
        return esito_lavoro::errore_codice;
    }
    if (!elenco && !cifra_di_controllo_accettata(imp, s.riga)) {
        ambiente.fuoco_su_codice();
        return esito_lavoro::cifra_rifiutata;
    }
    // Where the job goes is the surroundings' to say: the document, or the preview picture.
    const bool su_anteprima = ambiente.su_anteprima();
    if (!su_anteprima && !stampante_disponibile(ambiente)) {
        ambiente.fuoco_su_codice();
        return esito_lavoro::stampante_assente;
    }

    finestra_anteprima* anteprima = nullptr;
    if (su_anteprima) {
        anteprima = &ambiente.carica_anteprima();
        prepara_anteprima(*anteprima, ambiente);
    }
    oggetto_grafico& o = anteprima ? anteprima->pic() : ambiente.documento();

    const int S0 = o.ScaleMode();
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    s.F = o.Font().Size;
    s.HE = arrotonda(o.ScaleY(numero(imp.a_e), unita_millimetri, unita_pixel), -4);
    s.WE = arrotonda(o.ScaleX(numero(imp.l_e), unita_millimetri, unita_pixel), -4);
    if (imp.modulo_sui_punti) {
        // The destination's dot in the target's pixels: one pixel on the device itself.
        const double dpi = ambiente.dpi_destinazione();
        s.punto = dpi > 0 ? o.ScaleX(1, unita_pollici, unita_pixel) / dpi : 1;
    }
    o.CurrentX(0);
    o.CurrentY(0);

    std::optional<voci_lavoro> voci;
    if (elenco) voci.emplace(*elenco, imp);
    const bool pagine_separate = anteprima && ambiente.pagine_separate();
    const fine_ciclo fine = ciclo_etichette(
        o, imp, s, anteprima ? ambiente.correzione_anteprima() : ambiente.correzione(),
        voci ? &*voci : nullptr, avanzamento, pagine_separate);
    voci.reset();
    o.FontSize(s.F);
    chiudi_stampa(o);
    if (fine == fine_ciclo::annullato) {
        // The document ended is not handed on: the printer is never asked to take it.
        o.ScaleMode(S0);
        ambiente.fuoco_su_codice();
        return esito_lavoro::annullato;
    }
    esito_lavoro esito = fine == fine_ciclo::completo ? esito_lavoro::completato
                                                      : esito_lavoro::dimensioni_rifiutate;
    if (!su_anteprima && !documento_consegnato(ambiente)) esito = esito_lavoro::stampante_assente;
    if (anteprima && (elenco || pagine_separate) && fine == fine_ciclo::completo)
        offri_fogli(*anteprima, ambiente, imp, s, elenco);
    if (anteprima) {
        anteprima->mostra_modale();
        // The sheets are drawn from the job's state, which ends here.
        anteprima->fogli(1, {});
    }
    o.ScaleMode(S0);
    ambiente.fuoco_su_codice();
    return esito;
}
