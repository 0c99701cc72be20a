// The window's job files and lists of codes: a job file opened into the fields and saved from
// them, a list or a series run with the window's settings, the read-back check.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "common/messaggi.h"
#include "common/testo.h"
#include "dialoghi_menu.h"
#include "lavori/elenco.h"
#include "lavori/file_lavoro.h"
#include "servizi/applicazione.h"
#include "sessione/sessione.h"

#include <QFileInfo>

namespace {

// The job files and the lists of codes they are chosen among.
const QString filtro_lavori = QStringLiteral("Impostazioni di lavoro (*.ini);;Tutti i file (*)");

const QString filtro_elenchi =
    QStringLiteral("Elenchi di codici (*.csv *.tsv *.txt *.xlsx *.ods);;Tutti i file (*)");

} // namespace

bool KTF0STRV::apri_impostazioni(const QString& file) {
    impostazioni_lavoro l = lavoro();
    if (!usa_lavoro(leggi_lavoro(file, l), l)) return false;
    file_aperto = QFileInfo(file).fileName();
    aggiorna_titolo();
    ricorda_file(file);
    return true;
}

bool KTF0STRV::usa_lavoro(const lettura_lavoro& letto, impostazioni_lavoro& l) {
    const apertura_lavoro a = controlla_lettura(letto, l);
    if (!a.errore.isEmpty()) {
        avviso(a.errore);
        return false;
    }
    const std::optional<QPageSize> carta = a.carta;
    mostra_lavoro(l, carta);
    // The keys left out are said once the rest is in place.
    if (!letto.avvisi.isEmpty()) avviso(letto.avvisi.join(a_capo));
    return true;
}

void KTF0STRV::mostra_lavoro(const impostazioni_lavoro& l, const std::optional<QPageSize>& carta) {
    // The type first: its rules set the code field's length limit.
    cbo_tipo->setCurrentIndex(cbo_tipo->findText(l.etichette.cbo_tipo));
    mostra_impostazioni(l.etichette);
    // The file's printer is the chosen one (asking nothing of the print system).
    if (!l.coda.isEmpty()) stampante.usa_stampante(l.coda);
    if (carta) stampante.printer.setPageSize(*carta);
    carattere_font f = l.font;
    if (f.Name.isEmpty()) f.Name = stampante.font.Font().Name;
    stampante.font.Font(f);
    // The font dialog opens on it next time.
    cmd.font = f;
    modello_aperto = l.modello;
    foglio_utente.reset();
    aggiorna_modulo();
    aggiorna_stato();
    aggiorna_ruota();
}

bool KTF0STRV::salva_impostazioni(const QString& file) {
    const impostazioni_lavoro l = lavoro();
    // What the file keeps must open again: the fields' checks, a code only when there is one.
    if (!campi_accettati(l.etichette, l.etichette.codice.isEmpty(), false)) return false;
    if (const QString motivo = scrivi_file_lavoro(file, l); !motivo.isEmpty()) {
        avviso(motivo);
        return false;
    }
    file_aperto = QFileInfo(file).fileName();
    aggiorna_titolo();
    ricorda_file(file);
    return true;
}

void KTF0STRV::mnu_apri_Click() {
    const QString file =
        scelta_file->file_da_aprire(QStringLiteral("Apri impostazioni"), filtro_lavori, this);
    if (!file.isEmpty()) apri_impostazioni(file);
}

void KTF0STRV::mnu_salva_Click() {
    // The checks first: a refused field is said before a file is asked for.
    const impostazioni_etichette i = impostazioni();
    if (!campi_accettati(i, i.codice.isEmpty(), false)) return;
    const QString file =
        scelta_file->file_da_salvare(QStringLiteral("Salva impostazioni"), filtro_lavori, this);
    if (!file.isEmpty()) salva_impostazioni(file);
}

void KTF0STRV::mnu_elenco_Click() {
    const QString file = scelta_file->file_da_aprire(QStringLiteral("Scegli un elenco di codici"),
                                                     filtro_elenchi, this);
    if (file.isEmpty()) return;
    const impostazioni_etichette i = impostazioni();
    dialogo_elenco d(file, regole_tipo, this, opzioni_di(i), i.copie);
    procedi_dal_dialogo(d);
}

void KTF0STRV::mnu_serie_Click() {
    const impostazioni_etichette i = impostazioni();
    dialogo_elenco d(dialogo_elenco::di_serie{}, regole_tipo, this, opzioni_di(i), i.copie);
    procedi_dal_dialogo(d);
}

void KTF0STRV::procedi_dal_dialogo(dialogo_elenco& d) {
    if (modo_modale_dialoghi()(d) != QDialog::Accepted) return;
    // "Procedi" is there only for a list read whole with every row accepted; "Stampa le N
    // righe valide" leaves the refused ones out.
    const esame_elenco esame = d.da_stampare();
    if (!d.errore().isEmpty() || !esame.primo_rifiuto.isEmpty() || esame.voci.empty()) return;
    procedi_con_elenco(esame);
}

void KTF0STRV::procedi_con_elenco(const esame_elenco& esame) {
    // The codes and copies are the list's (the copies field in the rows without a count);
    // the rest is checked as the fields are.
    richiesta_lavoro r = richiesta();
    r.elenco = &esame;
    esegui(r);
}

void KTF0STRV::mnu_verifica_Click() {
    richiesta_lavoro r = richiesta();
    // The printer's document, read back at the resolution it is drawn at, without printing.
    r.destinazione = &alla_stampante;
    r.verifica = true;
    r.solo_verifica = true;
    esegui(r);
}
