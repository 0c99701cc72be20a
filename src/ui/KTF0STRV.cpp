// The main window: made, its events (shown, activated, closed, its frame), its controls linked
// to each other and to its handlers.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "common/versione.h"
#include "encoding/catalogo.h"
#include "job/impostazioni.h"
#include "job/voci_impostazioni.h"
#include "servizi/applicazione.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

QFont font_finestra(bool grassetto) {
    QFont f(famiglia_predefinita);
    f.setPointSizeF(8.25);
    f.setBold(grassetto);
    return f;
}

namespace {

QString chiusura_testo(const QString& indirizzo, const QString& firma) {
    QString testo = QStringLiteral("Grazie per aver usato questa procedura.") + a_capo + a_capo +
                    QStringLiteral("L'autore, nel caso si siano riscontrate anomalie,") + a_capo +
                    QStringLiteral("è particolarmente interessato ad ogni segnalazione.");
    // A build without a contact address says nowhere to send them, not "inviate a" nothing.
    if (!indirizzo.isEmpty())
        testo += a_capo + QStringLiteral("Queste possono essere inviate a ") + indirizzo;
    if (!firma.isEmpty()) testo += a_capo + a_capo + firma;
    return testo;
}

// The window's icon: the installed icon's pictures, one folder per size, built into the
// program.
QIcon icona_programma() {
    QIcon icona;
    const QDir cartella(QStringLiteral(":/icone"));
    for (const QString& lato : cartella.entryList(QDir::Dirs))
        icona.addFile(cartella.filePath(lato + QStringLiteral("/ktp0strv.png")));
    return icona;
}

} // namespace

KTF0STRV::KTF0STRV(stampante_programma& s, dialoghi_comuni& d, impostazioni_chiusura c)
    : stampante(s), dialoghi(d), chiusura(std::move(c)), alla_stampante(s), al_video(s, this) {
    setFont(font_finestra(true));
    setWindowIcon(icona_programma());
    crea_foglio();
    crea_controlli();
    crea_menu();
    crea_avanzamento = [](QWidget* genitore) {
        return std::make_unique<avanzamento_in_finestra>(genitore);
    };
    convalida = new convalida_uscita(this);
    collega();
    fattore = scala_che_basta();
    disponi();
    // Before its first use the dialog starts from the printer's own font.
    cmd.font = stampante.font.Font();
    Form_Load();
    // The user's own defaults, once saved, in place of the designed ones.
    applica_predefinite();
}

void KTF0STRV::crea_foglio() {
    // The controls lie on a sheet that scrolls when the window is larger than the screen.
    scorrimento = new QScrollArea(this);
    scorrimento->setFrameShape(QFrame::NoFrame);
    scorrimento->setFocusPolicy(Qt::NoFocus);
    scorrimento->viewport()->setBackgroundRole(QPalette::Window);
    contenuto = new QWidget(scorrimento);
    scorrimento->setWidget(contenuto);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    disposizione->addWidget(scorrimento);
    crea_barra_stato();
    disposizione->addWidget(barra_stato);
    // The control that takes the focus comes into view, however it took it.
    in_vista = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nuovo) {
        // The whole control, not only its text cursor as ensureWidgetVisible would.
        if (!nuovo || !contenuto->isAncestorOf(nuovo)) return;
        const QRect r(nuovo->mapTo(contenuto, QPoint(0, 0)), nuovo->size());
        scorrimento->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1,
                                   r.height() / 2 + 1);
    });
}

KTF0STRV::~KTF0STRV() {
    // The controls go after this body, and the focus may move among them as they go.
    disconnect(in_vista);
    // Nor may a control's signal reach this window's handlers once this body has run: the
    // window is only a QWidget by then.
    for (QObject* figlio : findChildren<QObject*>())
        disconnect(figlio, nullptr, this, nullptr);
}

void KTF0STRV::collega() {
    collega_campi();
    collega_comandi();
    collega_controlli();
}

void KTF0STRV::collega_campi() {
    // The change handlers run for the program's own changes as for the user's. A multiplier
    // is shown while its text has content.
    for (const campo_legato& c : campi_legati) {
        if (!c.voce->del_testo) continue;
        QLineEdit* moltiplicatore = c.casella;
        connect(casella_di(c.voce->del_testo), &QLineEdit::textChanged, moltiplicatore,
                [moltiplicatore](const QString& t) { moltiplicatore->setVisible(!t.isEmpty()); });
    }
    connect(et_o, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool piu_colonne = numero(t) > 1;
        d_e_o->setVisible(piu_colonne);
        lbl_d_e_o->setVisible(piu_colonne);
    });
    connect(chk_stampa_cc, &QCheckBox::toggled, frm_zona_codice, &QWidget::setVisible);
    connect(cbo_tipo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (cbo_tipo->currentIndex() >= 0) ricava_tipo_codifica(cbo_tipo->currentText());
    });
    connect(chk_modulo_punti, &QCheckBox::toggled, this, [this] { aggiorna_modulo(); });
    // A click is a choice: a label printer's own default no longer replaces it.
    for (std::size_t n = 0; n < campi_legati.size(); ++n)
        if (campi_legati[n].spunta && campi_legati[n].voce->scelto)
            connect(campi_legati[n].spunta, &QCheckBox::clicked, this,
                    [this, n] { campi_legati[n].scelto = true; });
    aggiorna_rotolo();
    connect(larghezza_barre, &QLineEdit::textChanged, this, [this] { aggiorna_modulo(); });
    // What the turn depends on: the label, the code and its texts.
    for (const campo_legato& c : campi_legati)
        if (c.casella)
            connect(c.casella, &QLineEdit::editingFinished, this, [this] { aggiorna_ruota(); });
    connect(cbo_tipo, &QComboBox::currentIndexChanged, this, [this] { aggiorna_ruota(); });
    for (QLineEdit* campo : {et_v, et_o})
        connect(campo, &QLineEdit::textChanged, this, [this] { aggiorna_info_prima(); });
    connect(codice, &QLineEdit::textChanged, this, [this] { limita_codice(); });
}

void KTF0STRV::collega_comandi() {
    connect(ok, &QPushButton::clicked, this, &KTF0STRV::ok_Click);
    connect(fine, &QPushButton::clicked, this, &KTF0STRV::fine_Click);
    connect(btn_font, &QPushButton::clicked, this, &KTF0STRV::btn_font_Click);
    connect(btn_printer, &QPushButton::clicked, this, &KTF0STRV::btn_printer_Click);
}

void KTF0STRV::collega_controlli() {
    // The checks on leaving a field, the settings' own: a value that reads 0 is refused, a
    // multiplier box only while it is shown (while its text has content).
    for (const voce_impostazione& v : voci_impostazioni) {
        if (v.controllo == controllo_impostazione::nessuno) continue;
        convalida->Validate(casella_di(v.testo), [this, &v](bool& cancel) {
            const QString rifiuto = rifiuto_della_voce(v, impostazioni());
            if (!rifiuto.isEmpty()) {
                cancel = true;
                avviso(rifiuto);
            }
        });
    }
    // "&< Fine" always lets the user leave. Opening a menu is not leaving a field for another,
    // by keyboard as by mouse: the commands that need checked fields check them themselves.
    convalida->CausesValidation(fine, false);
    convalida->CausesValidation(barra_menu, false);
    codice->installEventFilter(this);
    // Typed keys come through the filter already; a paste or a drop does not.
    connect(codice, &QLineEdit::textEdited, this, &KTF0STRV::codice_incollato);
    // Wheel turns over the list do not take the focus to it either.
    cbo_tipo->setFocusPolicy(Qt::StrongFocus);
    cbo_tipo->installEventFilter(this);
    un_arresto_per_gruppo({opt_cc_sotto, opt_cc_entro});
    un_arresto_per_gruppo({opt_video, opt_stampa});
}

void KTF0STRV::un_arresto_per_gruppo(std::initializer_list<QRadioButton*> gruppo) {
    // Tab enters a group of option buttons on the chosen one (so Space does not flip the
    // choice) and leaves it from there; the arrows move within it, a click reaches any.
    const std::vector<QRadioButton*> pulsanti(gruppo);
    const auto aggiorna = [pulsanti] {
        for (QRadioButton* b : pulsanti)
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* b : pulsanti)
        connect(b, &QRadioButton::toggled, this, aggiorna);
    aggiorna();
}

void KTF0STRV::aggiorna_titolo() {
    setWindowTitle(file_aperto.isEmpty() ? titolo_progettato
                                         : titolo_progettato + QStringLiteral(" - ") + file_aperto);
}

bool KTF0STRV::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == codice && evento->type() == QEvent::KeyPress)
        return codice_KeyPress(static_cast<QKeyEvent*>(evento));
    // A list without the focus leaves the wheel to the window, which scrolls.
    if (oggetto == cbo_tipo && evento->type() == QEvent::Wheel && !cbo_tipo->hasFocus()) {
        QCoreApplication::sendEvent(scorrimento->viewport(), evento);
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void KTF0STRV::Form_Load() {
    for (const campo_legato& c : campi_legati)
        if (c.voce->del_testo) c.casella->hide();
    imposta_titoli();
    titolo_progettato =
        titolo_versione + QStringLiteral(" (") + QLatin1String(versione_programma::data) + u')';
    aggiorna_titolo();
    attivato = false;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    lbl_info_codice->clear();
    cbo_tipo->clear();
    for (const QString& voce : voci_tipo_codifica)
        cbo_tipo->addItem(voce);

    // The settings' defaults, the type last: its rules set the code field's length limit.
    mostra_impostazioni(impostazioni_predefinite());
    cbo_tipo->setCurrentIndex(voce_predefinita);
    aggiorna_stato();
}

void KTF0STRV::Form_Activate() {
    if (attivato) return;
    attivato = true;
    codice->setFocus(Qt::OtherFocusReason);
}

bool KTF0STRV::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    // The printer is looked at once the window is there: its first frame asks nothing of it.
    if (e->type() == QEvent::Show && !stampante_guardata)
        QTimer::singleShot(0, this, [this] { guarda_la_stampante(); });
    // Whenever the window manager's frame is other than the one the window was fitted with, the
    // window is fitted again with it: Qt learns of the frame late (on X11 by the first
    // activation, with no move), and a frame can change. The first time it goes to its designed
    // place, later it stays where it is. And whatever the window manager does (its own
    // placement, a request of ours it applies late, a frame that grows), a window that is
    // outside the screen's free area is brought back: once for each place it is put in while it
    // has not been inside since, so a window manager that keeps it out is not fought forever.
    const bool forse_cornice = e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                               e->type() == QEvent::WindowActivate;
    if (forse_cornice && isVisible()) {
        const QRect fuori = con_cornice(*this);
        const bool dentro = !screen() || screen()->availableGeometry().contains(fuori);
        if (dentro) {
            riportata_dentro = QRect();
            riportate = 0;
        }
        if (fuori != geometry() && cornice_attuale(*this) != cornice_usata) {
            adatta_allo_schermo(!adattata_con_cornice);
            adattata_con_cornice = true;
        } else if (!dentro && fuori != riportata_dentro && riportate < massimo_riportate) {
            riportata_dentro = fuori;
            ++riportate;
            adatta_allo_schermo(false);
        }
    }
    return QWidget::event(e);
}

void KTF0STRV::Form_Unload() {
    if (attivato)
        messaggio(chiusura_testo(chiusura.indirizzo, chiusura.firma), stile_ok + stile_informativo);
}

void KTF0STRV::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}
