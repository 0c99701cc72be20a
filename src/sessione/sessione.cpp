#include "sessione.h"

#include "lavori/controlli_lavoro.h"
#include "modelli/pagina_modello.h"
#include "platform/carta_lavoro.h"
#include "platform/scrittura_file.h"
#include "platform/verifica.h"

#include "common/numeri.h"
#include "pdf/font_pdf.h"

namespace {

// The surroundings' box with the request's answers: a question (its first button Yes) is
// shown and answered by the policy; once questions were answered (by the preflight), the
// same questions of the job pass in silence with the same answer.
class risposte_della_richiesta : public finestra_messaggi {
  public:
    risposte_della_richiesta(finestra_messaggi& s, politica_risposte p) : sotto(s), politica(p) {}
    int mostra(const QString& testo, int stile, const QString& titolo) override {
        const forma_messaggio forma = scomponi_stile(stile);
        const bool domanda = forma.pulsanti.front() == risposta_si;
        if (politica == politica_risposte::chiedi) return sotto.mostra(testo, stile, titolo);
        const int risposta = domanda && politica == politica_risposte::si
                                 ? risposta_si
                                 : forma.pulsanti[forma.predefinito];
        if (!(domanda && risposte_date)) sotto.mostra(testo, stile, titolo);
        return risposta;
    }
    bool risposte_date = false;

  private:
    finestra_messaggi& sotto;
    politica_risposte politica;
};

// The box every message of the run goes to, for as long as the run lasts.
class box_della_sessione {
  public:
    explicit box_della_sessione(finestra_messaggi& f) : prima(finestra_messaggi_attuale()) {
        imposta_finestra_messaggi(&f);
    }
    ~box_della_sessione() { imposta_finestra_messaggi(&prima); }
    box_della_sessione(const box_della_sessione&) = delete;
    box_della_sessione& operator=(const box_della_sessione&) = delete;

  private:
    finestra_messaggi& prima;
};

// The list read, or the series made, and its rows checked for the type; false when the run
// does not go on.
bool esamina_fonte(const fonte_elenco& fonte, const impostazioni_etichette& imp,
                   esame_elenco& esame, esito_sessione& esito) {
    const regole_codifica& regole = imp.regole;
    // A file's rows are checked as they are read, and only the labels are kept.
    elenco_codici elenco;
    if (fonte.serie) {
        const auto codici = [&](const std::function<void(riga_elenco &&)>& ogni) {
            return genera_serie(*fonte.serie, regole, fonte.copie, ogni);
        };
        esame = esamina_righe(codici, true, regole, elenco, opzioni_di(imp));
    } else {
        esame = esamina_file_elenco(fonte.file, regole, elenco, opzioni_di(imp), fonte.copie,
                                    fonte.foglio);
    }
    for (const QString& a : elenco.avvisi)
        avviso(a);
    if (!elenco.errore.isEmpty()) {
        avviso(elenco.errore);
        esito.fonte_illeggibile = elenco.illeggibile;
        return false;
    }
    if (!esame.primo_rifiuto.isEmpty()) {
        avviso(testo_dei_rifiuti(esame));
        return false;
    }
    return true;
}

// The preflight: the destination's document made in memory, read back at dpi; its message
// said. e.leggibili false when a label does not read, e.completato false when the job refused.
esito_verifica verifica(const impostazioni_etichette& imp, destinazione_lavoro& d, double dpi,
                        const std::vector<voce_elenco>* voci) {
    esito_verifica e = verifica_foglio(imp, d.come_documento(), dpi, voci);
    if (e.completato)
        messaggio(e.resoconto,
                  e.leggibili && !e.avvertenze ? stile_informativo : stile_esclamativo);
    return e;
}

// The job to its destination: opened, its document drawn (or the preflight's, handed over as
// it is: the bytes read are the bytes that go out), then made whole.
esito_lavoro alla_destinazione(richiesta_lavoro& r, ambiente_sessione& amb,
                               const std::vector<voce_elenco>* voci, const esito_verifica* letto) {
    destinazione_lavoro& d = *r.destinazione;
    if (const QString motivo = d.prepara(); !motivo.isEmpty()) {
        avviso(motivo);
        return esito_lavoro::stampante_assente;
    }
    ambiente_destinazione ambiente(d, [&amb] { amb.fuoco(nullptr); });
    esito_lavoro esito;
    if (letto && !d.su_anteprima()) {
        esito = stampante_disponibile(ambiente) &&
                        d.prendi_documento(letto->documento, letto->pagine) &&
                        documento_consegnato(ambiente)
                    ? esito_lavoro::completato
                    : esito_lavoro::stampante_assente;
        ambiente.fuoco_su_codice();
    } else {
        // A picture is drawn again: the preflight read the PDF of its page.
        esito = ok_Click(r.impostazioni.etichette, ambiente, voci, amb.avanzamento());
    }
    if (esito != esito_lavoro::completato) return esito;
    if (const QString motivo = d.conferma(); !motivo.isEmpty()) {
        avviso(motivo);
        return esito_lavoro::stampante_assente;
    }
    return esito;
}

// The characters of the labels' texts that no installed font has, said once before anything
// is drawn: every destination prints them as the missing-glyph box.
void avvisa_caratteri_senza_font(const impostazioni_etichette& imp,
                                 const std::vector<voce_elenco>* voci) {
    caratteri_senza_font mancanti;
    for (const QString* t : {&imp.des, &imp.varie, &imp.cl1, &imp.cl2, &imp.cl3})
        mancanti.aggiungi(*t);
    if (imp.chk_stampa_cc) mancanti.aggiungi(imp.codice);
    if (voci)
        for (const voce_elenco& v : *voci) {
            for (const QString& t : {v.des(), v.varie(), v.cl1(), v.cl2(), v.cl3()})
                mancanti.aggiungi(t);
            if (imp.chk_stampa_cc) mancanti.aggiungi(v.codice());
        }
    if (const QString m = mancanti.messaggio(); !m.isEmpty()) messaggio(m, stile_esclamativo);
}

} // namespace

rifiuto_campo rifiuto_della_richiesta(const impostazioni_etichette& imp, bool con_elenco,
                                      bool senza_codice_vuoto) {
    return primo_rifiuto(imp, [&](const voce_impostazione& v) {
        if (v.testo == &impostazioni_etichette::codice)
            return !con_elenco && !(senza_codice_vuoto && imp.codice.isEmpty());
        if (v.testo == &impostazioni_etichette::copie) return !con_elenco;
        return true;
    });
}

esito_sessione esegui_sessione(richiesta_lavoro& r, ambiente_sessione& amb) {
    risposte_della_richiesta risposte(amb.messaggi(), r.risposte);
    const box_della_sessione box(risposte);
    esito_sessione esito;
    impostazioni_etichette& imp = r.impostazioni.etichette;

    // The paper first: a label printer's stock is the sheet the fields' checks see.
    carta_lavoro carta =
        decidi_carta(r.impostazioni, r.destinazione->richiesta_di_carta(), r.foglio);
    if (!carta.errore.isEmpty()) {
        avviso(carta.errore);
        return esito;
    }
    if (r.dice_la_carta && !carta.messaggio.isEmpty())
        messaggio(carta.messaggio, stile_informativo);
    for (const QString& a : carta.avvisi)
        avviso(a);
    r.destinazione->usa_carta(carta);
    esito.carta = std::move(carta);

    const bool con_elenco = r.elenco || r.fonte.presente();
    esito.rifiuto = r.controlli == controlli_richiesta::tutti
                        ? rifiuto_della_richiesta(imp, con_elenco)
                        : primo_rifiuto(imp, [](const voce_impostazione& v) {
                              return v.controllo == controllo_impostazione::prima_etichetta;
                          });
    if (esito.rifiuto) {
        avviso(esito.rifiuto.messaggio);
        amb.fuoco(esito.rifiuto.voce);
        return esito;
    }
    esame_elenco esame;
    const esame_elenco* elenco = r.elenco;
    if (r.fonte.presente()) {
        if (!esamina_fonte(r.fonte, imp, esame, esito)) return esito;
        elenco = &esame;
    }
    if (elenco && !cifre_di_controllo_accettate(*elenco)) return esito;
    const std::vector<voce_elenco>* voci = elenco ? &elenco->voci : nullptr;
    avvisa_caratteri_senza_font(imp, voci);

    std::optional<esito_verifica> letto;
    if (r.verifica) {
        letto = verifica(imp, *r.destinazione, esito.carta->dpi_punti, voci);
        if (!letto->leggibili || r.solo_verifica) {
            esito.riuscito = letto->leggibili;
            return esito;
        }
        // The preflight's questions are not asked again: the same answers hold.
        risposte.risposte_date = true;
    }
    if (r.dice_il_modulo && imp.modulo_sui_punti) {
        // The module that will really print, said before the job.
        const double dpi = r.destinazione->risoluzione();
        if (dpi > 0)
            messaggio(testo_modulo_effettivo(numero(imp.larghezza_barre), dpi,
                                             riga_del_codice(imp.regole.tipo_codifica)),
                      stile_informativo);
    }
    esito.lavoro = alla_destinazione(r, amb, voci, letto ? &*letto : nullptr);
    esito.riuscito = *esito.lavoro == esito_lavoro::completato;
    return esito;
}

apertura_lavoro controlla_lettura(const lettura_lavoro& l, const impostazioni_lavoro& letto) {
    apertura_lavoro a;
    a.errore = l.errore;
    if (a.errore.isEmpty()) a.errore = rifiuto_del_file(l, letto.etichette);
    if (a.errore.isEmpty() && l.letta(u"carta") && !letto.carta.isEmpty()) {
        a.carta = pagina_di_nome(letto.carta);
        if (!a.carta)
            a.errore = l.dove(u"carta") + QStringLiteral(": formato di pagina sconosciuto: ") +
                       letto.carta;
    }
    if (a.errore.isEmpty()) a.avvisi = l.avvisi;
    return a;
}

apertura_lavoro apri_file_lavoro(const QString& file, impostazioni_lavoro& impostazioni) {
    impostazioni_lavoro letto = impostazioni;
    const apertura_lavoro a = controlla_lettura(leggi_lavoro(file, letto), letto);
    if (a.errore.isEmpty()) impostazioni = std::move(letto);
    return a;
}

QString scrivi_file_lavoro(const QString& file, const impostazioni_lavoro& impostazioni) {
    file_in_scrittura uscita(file);
    if (uscita.apri()) {
        uscita.write(testo_lavoro(impostazioni));
        if (uscita.conferma()) return {};
    }
    return testo_non_scrivibile(file, uscita.errore());
}
