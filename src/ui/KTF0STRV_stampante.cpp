// The window's printer and its jobs: the status line, the printer's choice and what it brings
// (its resolution, its roll, a label printer's stock, the turn), the font, a job's run from the
// window's settings.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "job/campi_del_modello.h"
#include "job/voci_impostazioni.h"
#include "platform/foglio_etichette.h"
#include "servizi/applicazione.h"
#include "sessione/sessione.h"

#include <QFileInfo>

#include <functional>
#include <iterator>
#include <memory>

namespace {

const QString avvertenza_stampante =
    QStringLiteral("ATTENZIONE:") + a_capo + a_capo +
    QStringLiteral("Con sistemi della famiglia NT (NT, 2000, XP) la finestra standard di scelta "
                   "della stampante potrebbe NON tenere conto di alcune informazioni relative al "
                   "modulo selezionato (dimensioni, orientamento, etc.).") +
    a_capo + a_capo +
    QStringLiteral("In tal caso è consigliabile chiudere il progetto, rendere predefinita la "
                   "stampante desiderata e assegnare alla stessa le caratteristiche del modulo, "
                   "quindi riavviare il progetto senza più far uso del bottone <Stampante>");

} // namespace

void KTF0STRV::crea_barra_stato() {
    barra_stato = new riga_di_stato(this);
    barra_stato->setFont(font_finestra(false));
}

void KTF0STRV::aggiorna_stato() {
    // The print system is asked nothing before the window's first frame.
    if (!stampante_guardata && !stampante.su_file()) return;
    if (const QString file = file_della_stampa(); !file.isEmpty()) {
        barra_stato->mostra_stampante(QStringLiteral("File ") + QFileInfo(file).fileName(),
                                      stampante.risoluzione(), modello_aperto);
        return;
    }
    const QString nome = stampante.coda();
    if (nome.isEmpty()) {
        barra_stato->mostra_stampante(QStringLiteral("Nessuna stampante predefinita"), 0,
                                      modello_aperto);
        return;
    }
    // The resolution the printer prints at: the one every stage uses.
    const descrizione_coda& coda = stampante.descrizione();
    barra_stato->mostra_stampante(QStringLiteral("Stampante ") + nome, stampante.risoluzione(),
                                  modello_aperto, coda.errore.isEmpty() && coda.etichette());
}

QString KTF0STRV::file_della_stampa() const {
    return stampante.su_file() ? stampante.printer.outputFileName() : QString();
}

void KTF0STRV::aggiorna_modulo() {
    // What the printer makes of the module, shown only while it is asked for.
    if (!chk_modulo_punti->isChecked()) {
        lbl_modulo_effettivo->clear();
        lbl_modulo_effettivo->setToolTip({});
        return;
    }
    if (!stampante_guardata && !stampante.su_file()) return; // said once the printer is known
    // The row has room for the module; what it lacks for scanners is in its tip.
    const double mm = numero(larghezza_barre->text());
    lbl_modulo_effettivo->setText(testo_modulo_effettivo(mm, stampante.risoluzione()));
    const QString avviso = testo_modulo_effettivo(mm, stampante.risoluzione(),
                                                  riga_del_codice(regole_tipo.tipo_codifica));
    lbl_modulo_effettivo->setToolTip(avviso != lbl_modulo_effettivo->text() ? avviso : QString());
}

richiesta_lavoro KTF0STRV::richiesta() {
    richiesta_lavoro r;
    r.impostazioni = lavoro();
    r.destinazione =
        opt_stampa->isChecked() ? static_cast<destinazione_lavoro*>(&alla_stampante) : &al_video;
    return r;
}

namespace {

// A run's surroundings in the window: the program's box, the progress dialog of a long job, the
// focus on the field that refused or, after the job, on the code.
class sessione_in_finestra : public ambiente_sessione {
  public:
    sessione_in_finestra(KTF0STRV& w, std::function<QLineEdit*(const voce_impostazione*)> c)
        : finestra(w), campo(std::move(c)) {}
    finestra_messaggi& messaggi() override { return finestra_messaggi_attuale(); }
    avanzamento_lavoro* avanzamento() override {
        if (!dialogo) dialogo = finestra.crea_avanzamento(&finestra);
        return dialogo.get();
    }
    void fuoco(const voce_impostazione* v) override { campo(v)->setFocus(Qt::OtherFocusReason); }

  private:
    KTF0STRV& finestra;
    std::function<QLineEdit*(const voce_impostazione*)> campo;
    std::unique_ptr<avanzamento_in_finestra> dialogo;
};

} // namespace

esito_sessione KTF0STRV::esegui(richiesta_lavoro& r) {
    sessione_in_finestra ambiente(
        *this, [this](const voce_impostazione* v) { return v ? casella_di(v->testo) : codice; });
    // The sheet fields are the user's: a label printer's stock was put in them when it became
    // the printer, and the job's paper comes from them; the job changes none of them.
    if (!stampante_guardata) {
        // A job before the window was shown (a test's): the printer's stock first, as the
        // window would have shown it.
        guarda_la_stampante();
        r.impostazioni = lavoro();
    }
    if (r.destinazione == &alla_stampante &&
        stampante.non_disponibile() == QStringLiteral("nessuna stampante predefinita")) {
        // No printer was chosen and the system has no default: the user picks one.
        btn_printer_Click();
        if (!stampante.non_disponibile().isEmpty()) return {};
        r.impostazioni = lavoro();
    }
    const esito_sessione e = esegui_sessione(r, ambiente);
    if (e.carta && e.carta->etichette && !scelto_dall_utente(&impostazioni_etichette::ruota))
        chk_ruota->setChecked(e.carta->girata);
    if (!e.lavoro) return e;
    barra_stato->dopo_il_lavoro(*e.lavoro, r.destinazione == &alla_stampante,
                                stampante.consegnato(), file_della_stampa());
    // The job may have shortened the description to the label's width.
    if (des->text() != r.impostazioni.etichette.des) des->setText(r.impostazioni.etichette.des);
    codice->setFocus(Qt::OtherFocusReason);
    return e;
}

void KTF0STRV::ok_Click() {
    richiesta_lavoro r = richiesta();
    // The fields were checked on leaving them; the sheet may have shrunk under the first free
    // label since.
    r.controlli = controlli_richiesta::prima_etichetta;
    esegui(r);
}

void KTF0STRV::btn_font_Click() {
    cmd.Flags = 3; // screen and printer fonts
    // Cancel leaves the dialog's values as they were: those of the last confirmed choice.
    if (const auto scelto = dialoghi.scegli_font(cmd.font, this)) cmd.font = *scelto;
    carattere_font f = cmd.font;
    f.Size = float(f.Size); // the dialog's size is a single
    stampante.font.Font(f);
}

void KTF0STRV::aggiorna_rotolo() {
    if (!stampante_guardata) return; // the roll's field comes with the printer, once it is known
    const descrizione_coda& d = stampante.descrizione();
    const bool rotolo = d.errore.isEmpty() && d.etichette() && d.rotolo();
    lbl_lunghezza_rotolo->setVisible(rotolo);
    lunghezza_rotolo->setVisible(rotolo);
    ridisponi_righe_nuove();
}

void KTF0STRV::btn_printer_Click() {
    // Only a choice confirmed is a choice: Qt's printer may name a queue nobody chose.
    if (dialoghi.scegli_stampante(stampante.printer, this)) stampante.scelta_dal_dialogo();
    stampante_guardata = true;
    aggiorna_modulo(); // another printer, another resolution
    aggiorna_rotolo();
    aggiorna_stato();
    messaggio(avvertenza_stampante, stile_ok + stile_esclamativo);
    carta_della_stampante();
}

void KTF0STRV::guarda_la_stampante() {
    if (stampante_guardata) return;
    stampante_guardata = true;
    aggiorna_modulo();
    aggiorna_rotolo();
    aggiorna_stato();
    carta_della_stampante();
}

void KTF0STRV::carta_della_stampante() {
    const descrizione_coda& d = stampante.descrizione();
    const bool etichette = d.errore.isEmpty() && d.etichette();
    if (!etichette) {
        rendi_foglio_utente();
        return;
    }
    if (stock_di == d.nome) return; // its stock is in the fields already
    if (una_etichetta_per_pagina(impostazioni())) {
        // A sheet of one label a page (a template for it, the user's own) is the user's.
        stock_di = d.nome;
        aggiorna_ruota();
        return;
    }
    const std::optional<impostazioni_etichette> foglio = foglio_della_coda(impostazioni(), d);
    if (!foglio) return;
    if (!foglio_utente) {
        QStringList campi;
        for (const campo_del_modello& c : campi_del_modello)
            campi << casella_di(c.campo)->text();
        foglio_utente.emplace(campi, modello_aperto);
    }
    for (const campo_del_modello& c : campi_del_modello)
        metti_testo(*casella_di(c.campo), (*foglio).*c.campo);
    modello_aperto.clear();
    stock_di = d.nome;
    aggiorna_stato();
    aggiorna_ruota();
    impostazioni_lavoro l = lavoro();
    const carta_lavoro c = decidi_carta(l, alla_stampante.richiesta_di_carta(), {});
    messaggio(c.errore.isEmpty() ? c.messaggio : c.errore,
              c.errore.isEmpty() ? stile_informativo : stile_esclamativo);
}

void KTF0STRV::rendi_foglio_utente() {
    // A sheet printer again: the user's own sheet back.
    if (foglio_utente) {
        const auto& [campi, modello] = *foglio_utente;
        for (std::size_t i = 0; i < std::size(campi_del_modello); ++i)
            metti_testo(*casella_di(campi_del_modello[i].campo), campi[qsizetype(i)]);
        modello_aperto = modello;
        foglio_utente.reset();
        aggiorna_stato();
    }
    stock_di.clear();
    aggiorna_ruota();
}

void KTF0STRV::aggiorna_ruota() {
    if (scelto_dall_utente(&impostazioni_etichette::ruota) || !stampante_guardata) return;
    impostazioni_lavoro l = lavoro();
    const carta_lavoro c = decidi_carta(l, alla_stampante.richiesta_di_carta(), {});
    chk_ruota->setChecked(c.errore.isEmpty() && c.etichette && c.girata);
}
