// The window's menu bar, and its commands on stock templates, the printer's correction, the job
// files opened last and the user's own defaults.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "common/messaggi.h"
#include "common/testo.h"
#include "dialoghi_menu.h"
#include "job/campi_del_modello.h"
#include "job/voci_impostazioni.h"
#include "lavori/file_lavoro.h"
#include "modelli/pagina_modello.h"
#include "platform/scrittura_file.h"
#include "platform/stampa_di_prova.h"
#include "servizi/applicazione.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>

#include <algorithm>
#include <iterator>

namespace {

// One command of the menu: the bar's menu it goes in (none: an entry of the bar itself), its
// caption with its access key, its shortcut, its handler and the member that keeps it.
struct voce_menu {
    const char* menu;
    const char* testo;
    const char* scorciatoia;
    void (KTF0STRV::*azione)();
    QAction* KTF0STRV::*membro;
};

} // namespace

void KTF0STRV::crea_menu() {
    // The commands in the bar's order; another command is one more row and its handler.
    using K = KTF0STRV;
    const voce_menu voci[] = {
        {nullptr, "&Modelli…", nullptr, &K::mnu_modelli_Click, nullptr},
        {nullptr, "Co&rrezione stampante…", nullptr, &K::mnu_correzione_Click, nullptr},
        {"&Impostazioni", "&Apri impostazioni…", "Ctrl+O", &K::mnu_apri_Click, &K::mnu_apri},
        {"&Impostazioni", "&Salva impostazioni…", "Ctrl+S", &K::mnu_salva_Click, &K::mnu_salva},
        {"&Impostazioni", "Salva come pre&definite", nullptr, &K::mnu_salva_predefinite_Click,
         &K::mnu_salva_predefinite},
        {"&Impostazioni", "&Ripristina predefinite", nullptr, &K::mnu_ripristina_predefinite_Click,
         &K::mnu_ripristina_predefinite},
        // The two sources of a list job's codes side by side; the bar has no room for both.
        {"Co&dici", "Elenco di co&dici…", nullptr, &K::mnu_elenco_Click, &K::mnu_elenco},
        {"Co&dici", "&Genera codici in serie…", nullptr, &K::mnu_serie_Click, &K::mnu_serie},
        {nullptr, "Veri&fica", "Ctrl+R", &K::mnu_verifica_Click, &K::mnu_verifica},
    };
    // Above the sheet, outside what scrolls: on a small screen the commands stay in view.
    barra_menu = new QMenuBar(this);
    barra_menu->setNativeMenuBar(false);
    layout()->setMenuBar(barra_menu);
    for (const voce_menu& v : voci) {
        QAction* a = nullptr;
        if (v.menu) {
            const QString nome = QString::fromUtf8(v.menu);
            QMenu* m = nullptr;
            for (QAction* b : barra_menu->actions())
                if (b->menu() && b->text() == nome) m = b->menu();
            if (!m) m = barra_menu->addMenu(nome);
            a = m->addAction(QString::fromUtf8(v.testo));
        } else {
            a = barra_menu->addAction(QString::fromUtf8(v.testo));
        }
        if (v.scorciatoia) a->setShortcut(QKeySequence(QString::fromLatin1(v.scorciatoia)));
        if (v.membro) this->*v.membro = a;
        connect(a, &QAction::triggered, this, v.azione);
    }
    // The job files of the last days between the commands on files and those on defaults.
    menu_impostazioni = nullptr;
    for (QAction* b : barra_menu->actions())
        if (b->menu() && b->menu()->actions().contains(mnu_salva)) menu_impostazioni = b->menu();
    menu_impostazioni->insertSeparator(mnu_salva_predefinite);
    separatore_recenti = menu_impostazioni->insertSeparator(mnu_salva_predefinite);
    aggiorna_recenti();
}

void KTF0STRV::mnu_modelli_Click() {
    // Read once; a database that was missing is looked for again, in case it was installed.
    if (!archivio || !archivio->letto()) {
        archivio = archivio_modelli::leggi();
        // The user's own files that could not be read, once, with file and line.
        if (!archivio->avvisi_propri().isEmpty())
            avviso(QStringLiteral("Modelli propri non letti:") + a_capo +
                   archivio->avvisi_propri().join(a_capo));
    }
    if (!archivio->letto()) {
        avviso(archivio->errore());
        return;
    }
    dialogo_modelli d(*archivio, this);
    if (modo_modale_dialoghi()(d) != QDialog::Accepted) return;
    if (const modello_etichette* m = d.scelto()) usa_modello(*m);
}

bool KTF0STRV::usa_modello(const modello_etichette& m) {
    impostazioni_etichette i = impostazioni();
    applica_modello(i, m);
    // The checks of leaving each sheet field, in the window's order; nothing changes on a refusal.
    const rifiuto_campo r = primo_rifiuto(i, [](const voce_impostazione& v) {
        return std::any_of(std::begin(campi_del_modello), std::end(campi_del_modello),
                           [&v](const campo_del_modello& k) { return k.campo == v.testo; });
    });
    if (r) {
        avviso(r.messaggio);
        return false;
    }
    for (const campo_del_modello& k : campi_del_modello)
        metti_testo(*casella_di(k.campo), i.*k.campo);
    stampante.printer.setPageSize(pagina_del_modello(m.carta));
    // A job file saved now says where its sheet came from; it is the user's own sheet.
    modello_aperto = m.marca + u' ' + m.parte;
    foglio_utente.reset();
    aggiorna_stato();
    aggiorna_ruota();
    return true;
}

void KTF0STRV::mnu_correzione_Click() {
    const QString nome = stampante.coda();
    const archivio_correzioni correzioni;
    QStringList non_letti;
    const correzione_stampante salvata = correzioni.leggi(nome, non_letti);
    dialogo_correzione d(nome, salvata, this, non_letti);
    connect(d.prova, &QPushButton::clicked, &d, [this] {
        const QString motivo = stampa_pagina_di_prova(stampante);
        if (!motivo.isEmpty())
            avviso(QStringLiteral("Stampante non disponibile") + a_capo + motivo);
    });
    if (modo_modale_dialoghi()(d) != QDialog::Accepted) return;
    QString rifiuto;
    const std::optional<correzione_stampante> c = d.valori(rifiuto);
    if (!c) return; // OK closes only with values that are admitted
    if (nome.isEmpty()) {
        avviso(QStringLiteral("Nessuna stampante scelta: la correzione non si può conservare"));
        return;
    }
    if (!correzioni.scrivi(nome, *c))
        avviso(QStringLiteral("La correzione non si è potuta conservare nel file ") +
               QDir::toNativeSeparators(correzioni.file()));
}

void KTF0STRV::ricorda_file(const QString& file) {
    preferenze.aggiungi_recente(file);
    aggiorna_recenti();
}

void KTF0STRV::aggiorna_recenti() {
    for (QAction* a : azioni_recenti)
        delete a;
    azioni_recenti.clear();
    const QStringList recenti = preferenze.recenti();
    for (int n = 0; n < int(recenti.size()); ++n) {
        const QString file = recenti[n];
        QString nome = QFileInfo(file).fileName();
        nome.replace(u'&', QStringLiteral("&&"));
        auto* a = new QAction(u'&' + QString::number(n + 1) + u' ' + nome, menu_impostazioni);
        a->setToolTip(QDir::toNativeSeparators(file));
        a->setStatusTip(a->toolTip());
        connect(a, &QAction::triggered, this, [this, file] { apri_recente(file); });
        menu_impostazioni->insertAction(separatore_recenti, a);
        azioni_recenti.push_back(a);
    }
    separatore_recenti->setVisible(!recenti.isEmpty());
}

void KTF0STRV::apri_recente(const QString& file) {
    // A file that is gone leaves the list once its message was shown.
    if (!apri_impostazioni(file) && !QFileInfo::exists(file)) {
        preferenze.togli_recente(file);
        aggiorna_recenti();
    }
}

void KTF0STRV::applica_predefinite() {
    // A settings file over the cap is the user's: not read, never written over, and said.
    if (const QString grande = impostazioni_troppo_grandi(preferenze.file()); !grande.isEmpty())
        barra_stato->di(grande);
    const QByteArray testo = preferenze.predefinite();
    if (testo.isEmpty()) return;
    impostazioni_lavoro l = lavoro();
    // A value refused leaves the designed defaults, with the message naming the file.
    usa_lavoro(leggi_lavoro(preferenze.file(), testo, l), l);
}

void KTF0STRV::mnu_salva_predefinite_Click() {
    impostazioni_lavoro l = lavoro();
    // The code is the day's, not a default.
    l.etichette.codice.clear();
    if (!campi_accettati(l.etichette, true, false)) return;
    if (!preferenze.salva_predefinite(testo_lavoro(l))) {
        avviso(QStringLiteral("Le impostazioni predefinite non si sono potute conservare nel "
                              "file ") +
               QDir::toNativeSeparators(preferenze.file()) + perche_il_file_resta());
        return;
    }
    barra_stato->di(QStringLiteral("Impostazioni predefinite salvate: la finestra partirà da "
                                   "queste"));
}

QString KTF0STRV::perche_il_file_resta() const {
    const QString grande = impostazioni_troppo_grandi(preferenze.file());
    return grande.isEmpty() ? QString() : a_capo + grande;
}

void KTF0STRV::mnu_ripristina_predefinite_Click() {
    // The user's saved values go for good: asked first, No the default.
    if (messaggio(QStringLiteral("Tornare alle impostazioni di fabbrica?") + a_capo + a_capo +
                      QStringLiteral("Le impostazioni predefinite salvate vanno perse."),
                  stile_si_no + stile_domanda + stile_secondo_predefinito) != risposta_si)
        return;
    if (!preferenze.togli_predefinite()) {
        avviso(QStringLiteral("Le impostazioni predefinite non si sono potute togliere dal file ") +
               QDir::toNativeSeparators(preferenze.file()) + perche_il_file_resta());
        return;
    }
    // The window's designed values, as at a first start; the code and the printer stay.
    const QString codice_scritto = codice->text();
    const bool era_attivata = attivato;
    Form_Load();
    attivato = era_attivata;
    stampante.font.Font(font_predefinito());
    cmd.font = stampante.font.Font();
    modello_aperto.clear();
    codice->setText(codice_scritto);
    aggiorna_modulo();
    aggiorna_stato();
    barra_stato->di(QStringLiteral("Impostazioni di fabbrica ripristinate"));
}
