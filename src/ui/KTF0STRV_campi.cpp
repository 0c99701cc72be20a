// The window's fields and the settings they hold: read and written by the settings table, the
// fields' checks in the window's order, the code field's typing rules, what the type and the
// sheet show beside their fields.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/controlli_codice.h"
#include "job/voci_impostazioni.h"
#include "servizi/applicazione.h"

#include <QKeyEvent>

#include <algorithm>

void metti_testo(QLineEdit& casella, const QString& testo) {
    const QVariant limite = casella.property(limite_digitazione);
    if (limite.isValid()) casella.setMaxLength(std::max(limite.toInt(), int(testo.size())));
    casella.setText(testo);
}

void KTF0STRV::aggiorna_info_prima() {
    const double per_foglio = std::max(1.0, numero(et_v->text()) * numero(et_o->text()));
    lbl_info_prima->setText(QStringLiteral("da 1 a ") + QString::number(per_foglio) +
                            QStringLiteral(", contando lungo le righe"));
}

void KTF0STRV::ricava_tipo_codifica(const QString& des_tipo) {
    regole_tipo = ::ricava_tipo_codifica(des_tipo);
    limita_codice();
    lbl_info_codice->setText(regole_tipo.info_codice);
    mostra_scelte_simbolo();
    aggiorna_modulo(); // the type's minimum module
}

void KTF0STRV::mostra_scelte_simbolo() {
    const riga_tipo_codifica* riga = riga_del_codice(regole_tipo.tipo_codifica);
    const bool qr = riga && riga->tipo == tipo_codifica::qr;
    const bool dm = riga && (riga->tipo == tipo_codifica::data_matrix ||
                             riga->tipo == tipo_codifica::gs1_data_matrix);
    lbl_livello_qr->setVisible(qr);
    livello_qr->setVisible(qr);
    lbl_dimensione_dm->setVisible(dm);
    dimensione_dm->setVisible(dm);
    lbl_info_simbolo->setVisible(qr || dm);
    lbl_info_simbolo->setText(qr   ? QStringLiteral("L, M, Q o H; vuoto: automatico")
                              : dm ? QStringLiteral("come 24x24; vuoto: automatico")
                                   : QString());
    ridisponi_righe_nuove();
}

void KTF0STRV::limita_codice() {
    // The limit governs further typing: a text already longer stays as it is, and the limit
    // comes back down as the user shortens it. It counts characters as the user sees them:
    // the second half of each pair (an emoji) is room the field adds.
    const QString t = codice->text();
    const int coppie = int(t.size() - numero_caratteri(t));
    const int limite = std::max<int>(regole_tipo.limite_lunghezza + coppie, int(t.size()));
    if (codice->maxLength() == limite) return;
    // Qt sets the text again with a new limit, which puts the cursor at the end: the cursor
    // and the selection go back where the user had them.
    const int cursore = codice->cursorPosition();
    const int inizio = codice->selectionStart();
    const int termine = codice->selectionEnd();
    codice->setMaxLength(limite);
    if (inizio < 0) {
        codice->setCursorPosition(cursore);
    } else if (cursore == inizio) {
        codice->setCursorPosition(termine);
        codice->cursorForward(true, inizio - termine);
    } else {
        codice->setSelection(inizio, termine - inizio);
    }
}

void KTF0STRV::codice_incollato(const QString& testo) {
    QString filtrato;
    int cursore = codice->cursorPosition();
    bool rifiutati = false;
    // Character by character as typed keys come, a pair (an emoji) as one.
    for (qsizetype i = 0; i < testo.size();) {
        const bool coppia =
            testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate();
        const char32_t c =
            coppia ? QChar::surrogateToUcs4(testo[i], testo[i + 1]) : char32_t(testo[i].unicode());
        const int n = coppia ? 2 : 1;
        const tasto_filtrato f = ::codice_KeyPress(c, regole_tipo);
        rifiutati = rifiutati || f.segnale_acustico || f.carattere == 0;
        if (f.carattere != 0)
            filtrato += QString::fromUcs4(&f.carattere, 1);
        else if (i < codice->cursorPosition())
            cursore -= n;
        i += n;
    }
    if (filtrato == testo) return;
    if (rifiutati) segnale_acustico();
    codice->setText(filtrato);
    codice->setCursorPosition(cursore);
}

bool KTF0STRV::codice_KeyPress(QKeyEvent* e) {
    const QString t = e->text();
    // Keys that type no character (arrows, Home, Delete) and those that move the focus pass.
    if (t.isEmpty() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const char32_t tasto = t.toUcs4().value(0);
    if (tasto == 127) return false; // the Delete key's character
    // The field's own shortcuts (Ctrl+A, Ctrl+C, Ctrl+Z) type nothing; a paste goes in and is
    // then put through the typing rules (codice_incollato).
    const Qt::KeyboardModifiers m = e->modifiers();
    if ((m & (Qt::ControlModifier | Qt::MetaModifier)) && !(m & Qt::AltModifier)) return false;
    const tasto_filtrato f = ::codice_KeyPress(tasto, regole_tipo);
    if (f.segnale_acustico) segnale_acustico();
    if (f.carattere == 0) return true;
    if (f.carattere == tasto) return false;
    // The upper-cased character goes in where the typed one would have.
    if (codice->text().size() - codice->selectedText().size() < codice->maxLength())
        codice->insert(QString::fromUcs4(&f.carattere, 1));
    return true;
}

const KTF0STRV::campo_legato* KTF0STRV::campo_di(QString impostazioni_etichette::*campo) const {
    for (const campo_legato& c : campi_legati)
        if (c.voce->testo == campo) return &c;
    return nullptr;
}

QLineEdit* KTF0STRV::casella_di(QString impostazioni_etichette::*campo) const {
    const campo_legato* c = campo_di(campo);
    return c ? c->casella : nullptr;
}

QLabel* KTF0STRV::didascalia_di(QString impostazioni_etichette::*campo) const {
    const campo_legato* c = campo_di(campo);
    return c ? c->didascalia : nullptr;
}

bool KTF0STRV::scelto_dall_utente(bool impostazioni_etichette::*campo) const {
    for (const campo_legato& c : campi_legati)
        if (c.voce->scelta == campo) return c.scelto;
    return false;
}

impostazioni_etichette KTF0STRV::impostazioni() const {
    impostazioni_etichette i;
    for (const campo_legato& c : campi_legati) {
        const voce_impostazione& v = *c.voce;
        switch (v.campo) {
        case campo_finestra::nessuno:
            break;
        case campo_finestra::casella:
            i.*v.testo = c.casella->text();
            break;
        case campo_finestra::spunta:
            i.*v.scelta = c.spunta->isChecked();
            if (v.scelto) i.*v.scelto = c.scelto;
            break;
        case campo_finestra::lista:
            i.cbo_tipo = c.lista->currentText();
            i.regole = regole_tipo;
            break;
        case campo_finestra::opzioni:
            i.*v.prima_opzione = c.opzioni[0]->isChecked();
            i.*v.seconda_opzione = c.opzioni[1]->isChecked();
            break;
        }
    }
    return i;
}

bool KTF0STRV::campi_accettati(const impostazioni_etichette& i, bool senza_codice,
                               bool senza_copie) const {
    const rifiuto_campo r = primo_rifiuto(i, [&](const voce_impostazione& v) {
        return !(v.testo == &impostazioni_etichette::codice && senza_codice) &&
               !(v.testo == &impostazioni_etichette::copie && senza_copie);
    });
    if (!r) return true;
    avviso(r.messaggio);
    casella_di(r.voce->testo)->setFocus(Qt::OtherFocusReason);
    return false;
}

impostazioni_lavoro KTF0STRV::lavoro() const {
    impostazioni_lavoro l;
    l.etichette = impostazioni();
    l.coda = stampante.coda();
    // A paper of the template's own size has no name a file could give back: the printer's.
    const QPageSize carta = stampante.printer.pageLayout().pageSize();
    if (carta.id() != QPageSize::Custom) l.carta = carta.key();
    l.font = stampante.font.Font();
    l.modello = modello_aperto;
    return l;
}

void KTF0STRV::mostra_impostazioni(const impostazioni_etichette& i) {
    for (campo_legato& c : campi_legati) {
        const voce_impostazione& v = *c.voce;
        switch (v.campo) {
        case campo_finestra::nessuno:
            break;
        case campo_finestra::casella:
            metti_testo(*c.casella, i.*v.testo);
            break;
        case campo_finestra::spunta:
            c.spunta->setChecked(i.*v.scelta);
            if (v.scelto) c.scelto = i.*v.scelto;
            break;
        case campo_finestra::lista:
            // Its callers put the type first or last: its rules set the code field's limit.
            break;
        case campo_finestra::opzioni:
            c.opzioni[0]->setChecked(i.*v.prima_opzione);
            c.opzioni[1]->setChecked(i.*v.seconda_opzione);
            break;
        }
    }
    frm_zona_codice->setVisible(i.chk_stampa_cc);
}
