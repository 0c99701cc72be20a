#include "KTF0STRV.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "common/versione.h"
#include "dialoghi_menu.h"
#include "encoding/controlli_codice.h"
#include "job/campi_del_modello.h"
#include "job/voci_impostazioni.h"
#include "lavori/elenco.h"
#include "modelli/pagina_modello.h"
#include "platform/foglio_etichette.h"
#include "platform/invio_cups.h"
#include "platform/schermo.h"
#include "platform/scrittura_file.h"
#include "platform/stampa_di_prova.h"
#include "servizi/applicazione.h"
#include "sessione/sessione.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

// The window's own font, in place of "MS Sans Serif" 8.25 bold.
QFont font_finestra(bool grassetto) {
    QFont f(famiglia_predefinita);
    f.setPointSizeF(8.25);
    f.setBold(grassetto);
    return f;
}

QString senza_e_commerciale(QString testo) {
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(u'&');
    testo.replace(QChar(1), QChar(u'&'));
    return testo;
}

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

const QString avvertenza_stampante =
    QStringLiteral("ATTENZIONE:") + a_capo + a_capo +
    QStringLiteral("Con sistemi della famiglia NT (NT, 2000, XP) la finestra standard di scelta "
                   "della stampante potrebbe NON tenere conto di alcune informazioni relative al "
                   "modulo selezionato (dimensioni, orientamento, etc.).") +
    a_capo + a_capo +
    QStringLiteral("In tal caso è consigliabile chiudere il progetto, rendere predefinita la "
                   "stampante desiderata e assegnare alla stessa le caratteristiche del modulo, "
                   "quindi riavviare il progetto senza più far uso del bottone <Stampante>");

// The window's icon: the installed icon's pictures, one folder per size, built into the
// program.
QIcon icona_programma() {
    QIcon icona;
    const QDir cartella(QStringLiteral(":/icone"));
    for (const QString& lato : cartella.entryList(QDir::Dirs))
        icona.addFile(cartella.filePath(lato + QStringLiteral("/ktp0strv.png")));
    return icona;
}

// The space a control's style leaves to its text.
QRect spazio_del_testo(const QWidget* w) {
    if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    }
    if (auto* b = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect();
    return w->rect();
}

// The height a check box or option button needs for its whole square or circle; 0 for others.
int altezza_indicatore(const QWidget* w) {
    QStyle::PixelMetric misura;
    if (qobject_cast<const QCheckBox*>(w))
        misura = QStyle::PM_IndicatorHeight;
    else if (qobject_cast<const QRadioButton*>(w))
        misura = QStyle::PM_ExclusiveIndicatorHeight;
    else
        return 0;
    // The style draws it a pixel in from the top.
    return w->style()->pixelMetric(misura, nullptr, w) + 2;
}

} // namespace

KTF0STRV::KTF0STRV(stampante_programma& s, dialoghi_comuni& d, impostazioni_chiusura c)
    : stampante(s), dialoghi(d), chiusura(std::move(c)), alla_stampante(s), al_video(s, this) {
    setFont(font_finestra(true));
    setWindowIcon(icona_programma());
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

KTF0STRV::~KTF0STRV() {
    // The controls go after this body, and the focus may move among them as they go.
    disconnect(in_vista);
    // Nor may a control's signal reach this window's handlers once this body has run: the
    // window is only a QWidget by then.
    for (QObject* figlio : findChildren<QObject*>())
        disconnect(figlio, nullptr, this, nullptr);
}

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

void KTF0STRV::posto(QWidget* w, int sinistra, int alto, int larghezza, int altezza) {
    posizioni.push_back({w, sinistra, alto, larghezza, altezza});
}

namespace {

// The member a row's control is kept in, whatever its class: the row makes one of that class.
class membro_controllo {
  public:
    template <class T>
    membro_controllo(T*& membro) // implicit: a row names its member as it is
        : crea_([&membro](QWidget* genitore) {
              membro = new T(genitore);
              return static_cast<QWidget*>(membro);
          }) {}
    QWidget* crea(QWidget* genitore) const { return crea_(genitore); }

  private:
    std::function<QWidget*(QWidget*)> crea_;
};

// How a control's text is shown: centred (a label), in the regular weight of the font.
constexpr int a_sinistra = 0;
constexpr int centrata = 1;
constexpr int leggero = 2;

// One designed control of the window: where it lies (in twips, in its frame or on the sheet),
// its caption, and the setting it shows, by its job-file key (nullptr: a control of the
// window's own). The rows are in the Tab order: every control that takes the focus is a stop.
// A text box's length limit is its setting's, from the settings' table.
struct riga_controllo {
    membro_controllo controllo;
    QGroupBox* KTF0STRV::*genitore; // nullptr: the sheet
    const char* testo;
    int sinistra, alto, larghezza, altezza;
    int aspetto;
    const char* voce = nullptr;
};

// The sheet of the designed controls (7365 x 6060 twips) with the new rows below them, one
// line apart; a hidden row leaves no gap.
constexpr int larghezza_progetto = 7365;
constexpr int alto_nuova_riga = 6135;
constexpr int passo_riga = 345;
// The top of the new row n, from 1.
constexpr int alto_riga(int n) {
    return alto_nuova_riga + (n - 1) * passo_riga;
}

// The new row a control's designed top lies in, from 0; -1 for the designed controls above
// them.
int riga_nuova(int alto) {
    return alto < alto_nuova_riga ? -1 : (alto - alto_nuova_riga) / passo_riga;
}

// A control's top on the sheet (twips): a new row's goes up by the hidden rows above it.
int alto_disposto(int alto, const std::vector<bool>& mostrate) {
    const int riga = riga_nuova(alto);
    if (riga < 0) return alto;
    const auto nascoste = std::count(mostrate.begin(), mostrate.begin() + riga, false);
    return alto - int(nascoste) * passo_riga;
}

// The sheet's height (twips): the designed controls and the new rows shown.
int altezza_foglio(const std::vector<bool>& mostrate) {
    return alto_nuova_riga + int(std::count(mostrate.begin(), mostrate.end(), true)) * passo_riga;
}

// A control of the window's own in a row below the designed controls, beside the fields of
// that row: what the window says of them.
struct controllo_in_riga {
    QLabel* KTF0STRV::*membro;
    int riga;
    int sinistra, larghezza;
    int aspetto;
};

// The places of the new rows' fields, as the designed controls' columns have them: a caption
// where the designed captions are and its box where the designed fields are, or both in the
// column of the fields; a check box with its caption in its own text.
struct posto_in_riga {
    int sinistra, larghezza, aspetto;
};
constexpr posto_in_riga didascalia_a_sinistra{45, 3120, centrata};
constexpr posto_in_riga casella_a_sinistra{3195, 600, centrata};
constexpr posto_in_riga didascalia_a_destra{3195, 3480, centrata};
constexpr posto_in_riga casella_a_destra{6705, 600, centrata};
constexpr posto_in_riga spunta_a_sinistra{45, 3120, a_sinistra};
constexpr posto_in_riga spunta_a_destra{3195, 4155, a_sinistra};
// A caption or a check box lies a little lower than a box, their texts on one line.
constexpr int scosta_testo = 45;
constexpr int altezza_testo = 195;
constexpr int altezza_casella = 285;

// The row of the settings' table whose job-file key is chiave; a designed row that names none
// is the program's mistake.
const voce_impostazione& voce_di(const char* chiave) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (std::strcmp(v.chiave, chiave) == 0) return v;
    qFatal("nessuna impostazione %s per un controllo della finestra", chiave);
}

// One command of the menu: the bar's menu it goes in (none: an entry of the bar itself), its
// caption with its access key, its shortcut, its handler and the member that keeps it.
struct voce_menu {
    const char* menu;
    const char* testo;
    const char* scorciatoia;
    void (KTF0STRV::*azione)();
    QAction* KTF0STRV::*membro;
};

// The job files and the lists of codes they are chosen among.
const QString filtro_lavori = QStringLiteral("Impostazioni di lavoro (*.ini);;Tutti i file (*)");
const QString filtro_elenchi =
    QStringLiteral("Elenchi di codici (*.csv *.tsv *.txt *.xlsx *.ods);;Tutti i file (*)");

// A field's typing limit, kept where a longer value it is given needs a longer one.
constexpr const char* limite_digitazione = "limite_digitazione";

// A template's or a job file's value at its precision ("138,99" in a five-character field):
// the limit is for typing, and comes back with the next value that fits it.
void metti_testo(QLineEdit& casella, const QString& testo) {
    const QVariant limite = casella.property(limite_digitazione);
    if (limite.isValid()) casella.setMaxLength(std::max(limite.toInt(), int(testo.size())));
    casella.setText(testo);
}

// A control's caption, alignment and weight; a label with an access key becomes the buddy of
// the control made next (in_attesa).
void prepara(QWidget* w, const QString& testo, int aspetto, QLabel*& in_attesa) {
    if (in_attesa) in_attesa->setBuddy(w);
    in_attesa = nullptr;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(testo);
        l->setAlignment(((aspetto & centrata) ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        if (testo.contains(u'&')) in_attesa = l;
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setAlignment(Qt::AlignCenter);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(testo);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(testo);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setEditable(false);
    }
    if (aspetto & leggero) w->setFont(font_finestra(false));
}

} // namespace

void KTF0STRV::crea_controlli() {
    using K = KTF0STRV;
    const riga_controllo righe[] = {
        {frm_etichette, nullptr, "", 0, 0, 7350, 2085, a_sinistra},
        {lbl_dim_e, &K::frm_etichette, "Dimensione di un'etichetta:", 90, 720, 2625, 195,
         a_sinistra},
        {lbl_et_v, &K::frm_etichette, "&Numero delle etichette in verticale (righe) per foglio", 90,
         180, 6360, 195, a_sinistra},
        {et_v, &K::frm_etichette, "", 6705, 135, 600, 285, centrata, "righe"},
        {lbl_et_o, &K::frm_etichette, "N&umero delle etichette in orizzontale (colonne) per foglio",
         90, 450, 6360, 195, a_sinistra},
        {et_o, &K::frm_etichette, "", 6705, 405, 600, 285, centrata, "colonne"},
        {lbl_a_e, &K::frm_etichette, "&Altezza (mm)", 3375, 720, 1185, 195, centrata},
        {a_e, &K::frm_etichette, "", 4590, 675, 600, 285, centrata, "altezza-etichetta"},
        {lbl_l_e, &K::frm_etichette, "&Larghezza (mm)", 5220, 720, 1410, 195, centrata},
        {l_e, &K::frm_etichette, "", 6705, 675, 600, 285, centrata, "larghezza-etichetta"},
        {lbl_d_alto, &K::frm_etichette,
         "Distanza della prima riga di etichette dal bordo sup&eriore del foglio (mm)", 90, 990,
         6360, 195, a_sinistra},
        {d_alto, &K::frm_etichette, "", 6705, 945, 600, 285, centrata, "margine-alto"},
        {lbl_d_sinistra, &K::frm_etichette,
         "Distanza della prima colonna di etichette dal bordo &sinistro del foglio (mm)", 90, 1260,
         6360, 195, a_sinistra},
        {d_sinistra, &K::frm_etichette, "", 6705, 1215, 600, 285, centrata, "margine-sinistro"},
        {lnl_d_e_v, &K::frm_etichette, "Distanza fra un'etichetta e l'altra in &verticale (riga)",
         90, 1530, 6360, 195, a_sinistra},
        {d_e_v, &K::frm_etichette, "", 6705, 1485, 600, 285, centrata, "distanza-verticale"},
        {lbl_d_e_o, &K::frm_etichette,
         "Distanza fra un'etichetta e l'altra in &orizzontale (colonna)", 90, 1800, 6360, 195,
         a_sinistra},
        {d_e_o, &K::frm_etichette, "", 6705, 1755, 600, 285, centrata, "distanza-orizzontale"},

        {lbl_cbo_tipo, nullptr, "Tipo di codifica del Cod.a Barre", 45, 2205, 3120, 195, centrata},
        {cbo_tipo, nullptr, "", 3195, 2160, 4155, 315, a_sinistra, "tipo"},
        {lbl_larghezza_barre, nullptr, "Larghezza barre strette/Modulo(mm)", 45, 2565, 3120, 195,
         centrata},
        {larghezza_barre, nullptr, "", 3195, 2520, 600, 285, centrata, "modulo"},
        {lbl_altezza_barre, nullptr, "Altezza barre(mm)", 3825, 2565, 1545, 195, centrata},
        {altezza_barre, nullptr, "", 5400, 2520, 600, 285, centrata, "altezza-barre"},
        {chk_angoli_etichetta, nullptr, "Angoli etich.", 6075, 2520, 1230, 285, leggero, "angoli"},
        {chk_stampa_cc, nullptr, "Stampa anche il codice in chiaro", 45, 2880, 3120, 195,
         a_sinistra, "codice-in-chiaro"},
        {frm_zona_codice, nullptr, "Il codice in chiaro viene esposto:", 3195, 2880, 4155, 555,
         a_sinistra},
        {opt_cc_sotto, &K::frm_zona_codice, "Sotto alle barre", 90, 270, 1635, 195, a_sinistra,
         "posizione-codice"},
        {opt_cc_entro, &K::frm_zona_codice, "Entro le barre, in basso", 1800, 270, 2310, 195,
         a_sinistra, "posizione-codice"},
        {chk_stampa_codifica, nullptr, "Stampa anche codifica (font/2)", 45, 3150, 3120, 195,
         a_sinistra, "didascalia"},
        {lbl_codice, nullptr, "Codice da stampare in Cod.Barre", 45, 3510, 3120, 195, centrata},
        {codice, nullptr, "", 3195, 3465, 4155, 285, centrata, "codice"},
        {lbl_info_codice, nullptr, "", 3240, 3780, 3480, 195, centrata},

        {lbl_xf, nullptr, "Font x", 6795, 3825, 555, 195, centrata},
        {lbl_des, nullptr, "Descrizione (sotto al cod.barre)", 45, 4095, 3120, 195, centrata},
        {des, nullptr, "", 3195, 4050, 3525, 285, centrata, "descrizione"},
        {xf_des, nullptr, "", 6795, 4050, 555, 285, centrata, "font-descrizione"},
        {lbl_varie, nullptr, "Varie (in fondo all'etichetta)", 45, 4365, 3120, 195, centrata},
        {varie, nullptr, "", 3195, 4320, 3525, 285, centrata, "varie"},
        {xf_varie, nullptr, "", 6795, 4320, 555, 285, centrata, "font-varie"},
        {lbl_cl1, nullptr, "Libero 1 (a destra delle barre)", 45, 4635, 3120, 195, centrata},
        {cl1, nullptr, "", 3195, 4590, 3525, 285, centrata, "libero1"},
        {xf_cl1, nullptr, "", 6795, 4590, 555, 285, centrata, "font-libero1"},
        {lbl_cl2, nullptr, "Libero 2 (a destra delle barre)", 45, 4905, 3120, 195, centrata},
        {cl2, nullptr, "", 3195, 4860, 3525, 285, centrata, "libero2"},
        {xf_cl2, nullptr, "", 6795, 4860, 555, 285, centrata, "font-libero2"},
        {lbl_cl3, nullptr, "Libero 3 (a destra delle barre)", 45, 5175, 3120, 195, centrata},
        {cl3, nullptr, "", 3195, 5130, 3525, 285, centrata, "libero3"},
        {xf_cl3, nullptr, "", 6795, 5130, 555, 285, centrata, "font-libero3"},

        {lbl_copie, nullptr, "Numero delle &copie/etichette", 45, 5535, 2580, 195, centrata},
        {copie, nullptr, "", 2655, 5490, 465, 285, centrata, "copie"},
        {frm_destinazione, nullptr, "", 3195, 5400, 1995, 645, a_sinistra},
        {btn_printer, &K::frm_destinazione, "Stampante", 45, 135, 915, 240, leggero},
        {btn_font, &K::frm_destinazione, "Font", 1035, 135, 915, 240, leggero},
        {opt_video, &K::frm_destinazione, "Video", 45, 405, 825, 195, a_sinistra, "destinazione"},
        {opt_stampa, &K::frm_destinazione, "Stampa", 990, 405, 960, 195, a_sinistra,
         "destinazione"},
        {ok, nullptr, "O&K Procedi", 5265, 5490, 1455, 555, a_sinistra},
        {fine, nullptr, "&< Fine", 6795, 5490, 555, 555, leggero},
    };

    std::vector<QWidget*> ordine;
    QLabel* in_attesa = nullptr;
    for (const riga_controllo& r : righe) {
        QWidget* w =
            r.controllo.crea(r.genitore ? static_cast<QWidget*>(this->*r.genitore) : contenuto);
        prepara(w, QString::fromUtf8(r.testo), r.aspetto, in_attesa);
        posto(w, r.sinistra, r.alto, r.larghezza, r.altezza);
        if (r.voce) lega(voce_di(r.voce), w);
        // Labels and frames take no focus.
        if (w->focusPolicy() != Qt::NoFocus) ordine.push_back(w);
    }
    crea_righe_nuove(ordine);
    for (const campo_legato& c : campi_legati)
        if (c.casella) {
            c.casella->setMaxLength(c.voce->limite);
            c.casella->setProperty(limite_digitazione, c.voce->limite);
        }
    lbl_info_codice->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    lbl_info_prima->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    lbl_modulo_effettivo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    lbl_info_simbolo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    for (QPushButton* b : {btn_printer, btn_font, ok, fine})
        b->setAutoDefault(false);

    // The Tab key visits the controls in the designed order, then the new rows'.
    for (std::size_t i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
}

void KTF0STRV::lega(const voce_impostazione& voce, QWidget* w) {
    if (voce.campo == campo_finestra::opzioni && !campi_legati.empty() &&
        campi_legati.back().voce == &voce && !campi_legati.back().opzioni[1]) {
        campi_legati.back().opzioni[1] = qobject_cast<QRadioButton*>(w);
        if (!campi_legati.back().opzioni[1]) qFatal("%s: non un pulsante di opzione", voce.chiave);
        return;
    }
    campo_legato c{&voce};
    bool del_genere = false;
    switch (voce.campo) {
    case campo_finestra::nessuno:
        break;
    case campo_finestra::casella:
        del_genere = (c.casella = qobject_cast<QLineEdit*>(w));
        break;
    case campo_finestra::spunta:
        del_genere = (c.spunta = qobject_cast<QCheckBox*>(w));
        break;
    case campo_finestra::lista:
        del_genere = (c.lista = qobject_cast<QComboBox*>(w));
        break;
    case campo_finestra::opzioni:
        del_genere = (c.opzioni[0] = qobject_cast<QRadioButton*>(w));
        break;
    }
    if (!del_genere)
        qFatal("%s: il controllo non è del genere della sua impostazione", voce.chiave);
    campi_legati.push_back(c);
}

void KTF0STRV::crea_righe_nuove(std::vector<QWidget*>& ordine) {
    using K = KTF0STRV;
    const controllo_in_riga propri[] = {
        {&K::lbl_info_prima, 1, 3870, 3480, a_sinistra},
        {&K::lbl_modulo_effettivo, 2, 3195, 4155, leggero},
        {&K::lbl_info_simbolo, 3, 3870, 3480, a_sinistra},
    };
    righe_nuove = 0;
    for (const voce_impostazione& v : voci_impostazioni)
        righe_nuove = std::max(righe_nuove, v.riga);
    for (const controllo_in_riga& p : propri)
        righe_nuove = std::max(righe_nuove, p.riga);

    QLabel* in_attesa = nullptr;
    const auto metti = [&](QWidget* w, const QString& testo, const posto_in_riga& p, int alto,
                           int altezza) {
        prepara(w, testo, p.aspetto, in_attesa);
        posto(w, p.sinistra, alto, p.larghezza, altezza);
        if (w->focusPolicy() != Qt::NoFocus) ordine.push_back(w);
    };
    // Row by row, left to right; in one place, the table's order (one of them is shown).
    for (int n = 1; n <= righe_nuove; ++n) {
        const int alto = alto_riga(n);
        for (const colonna_finestra colonna :
             {colonna_finestra::sinistra, colonna_finestra::destra})
            for (const voce_impostazione& v : voci_impostazioni) {
                if (v.riga != n || v.colonna != colonna) continue;
                const bool a_destra = colonna == colonna_finestra::destra;
                const QString testo = QString::fromUtf8(v.didascalia);
                if (v.campo == campo_finestra::spunta) {
                    auto* s = new QCheckBox(contenuto);
                    metti(s, testo, a_destra ? spunta_a_destra : spunta_a_sinistra,
                          alto + scosta_testo, altezza_testo);
                    lega(v, s);
                } else {
                    auto* l = new QLabel(contenuto);
                    metti(l, testo, a_destra ? didascalia_a_destra : didascalia_a_sinistra,
                          alto + scosta_testo, altezza_testo);
                    auto* e = new QLineEdit(contenuto);
                    metti(e, {}, a_destra ? casella_a_destra : casella_a_sinistra, alto,
                          altezza_casella);
                    lega(v, e);
                    campi_legati.back().didascalia = l;
                }
            }
        for (const controllo_in_riga& p : propri)
            if (p.riga == n) {
                this->*p.membro = new QLabel(contenuto);
                metti(this->*p.membro, {}, {p.sinistra, p.larghezza, p.aspetto},
                      alto + scosta_testo, altezza_testo);
            }
    }
    // The window's own handles on the fields its behaviour needs.
    using E = impostazioni_etichette;
    prima_etichetta = casella_di(&E::prima_etichetta);
    lbl_prima_etichetta = didascalia_di(&E::prima_etichetta);
    livello_qr = casella_di(&E::livello_qr);
    lbl_livello_qr = didascalia_di(&E::livello_qr);
    dimensione_dm = casella_di(&E::dimensione_dm);
    lbl_dimensione_dm = didascalia_di(&E::dimensione_dm);
    lunghezza_rotolo = casella_di(&E::lunghezza_rotolo);
    lbl_lunghezza_rotolo = didascalia_di(&E::lunghezza_rotolo);
    for (const campo_legato& c : campi_legati) {
        if (c.voce->scelta == &E::modulo_sui_punti) chk_modulo_punti = c.spunta;
        if (c.voce->scelta == &E::ruota) chk_ruota = c.spunta;
    }
}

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

double KTF0STRV::scala_che_basta() const {
    // The smallest enlargement of the whole window, in steps of 2%, at which every caption,
    // label and check box text fits its control in the fonts this system has.
    const double dpi = dpi_schermo_x();
    for (double s = 1; s < 3; s += 0.02) {
        bool tutto = true;
        for (const posizione& p : posizioni) {
            QString testo;
            if (auto* l = qobject_cast<QLabel*>(p.w))
                testo = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(p.w))
                testo = b->text();
            else
                continue;
            if (testo.isEmpty()) continue;
            QWidget* w = p.w;
            const QSize prima = w->size();
            w->resize(int(std::lround(p.larghezza * s * dpi / twip_per_pollice)),
                      int(std::lround(p.altezza * s * dpi / twip_per_pollice)));
            const QRect spazio = spazio_del_testo(w);
            const QFontMetrics fm(w->font());
            const bool entra = fm.horizontalAdvance(senza_e_commerciale(testo)) <= spazio.width() &&
                               fm.height() <= spazio.height();
            w->resize(prima);
            if (!entra) {
                tutto = false;
                break;
            }
        }
        if (tutto) return s;
    }
    return 3;
}

std::vector<bool> KTF0STRV::righe_mostrate() const {
    std::vector<bool> mostrate(std::size_t(righe_nuove), false);
    for (const posizione& p : posizioni)
        if (const int r = riga_nuova(p.alto);
            r >= 0 && p.w->parentWidget() == contenuto && p.w->isVisibleTo(contenuto))
            mostrate[std::size_t(r)] = true;
    return mostrate;
}

void KTF0STRV::ridisponi_righe_nuove() {
    if (disposta) disponi(false);
}

void KTF0STRV::disponi(bool al_posto_progettato) {
    disposta = true;
    const double px = fattore * dpi_schermo_x() / twip_per_pollice;
    const double py = fattore * dpi_schermo_y() / twip_per_pollice;
    const auto a_pixel = [](double v) { return int(std::lround(v)); };
    // The designed controls lie on the sheet as they were below the window's top; the menu bar
    // is above the sheet.
    const int menu = 0;
    const std::vector<bool> mostrate = righe_mostrate();
    for (const posizione& p : posizioni) {
        const bool sul_foglio = p.w->parentWidget() == contenuto;
        int alto = sul_foglio ? a_pixel(alto_disposto(p.alto, mostrate) * py) + menu
                              : a_pixel(p.alto * py);
        int altezza = a_pixel(p.altezza * py);
        // A square lower than its control's designed height grows it about its middle, so the
        // square is whole.
        if (const int minima = altezza_indicatore(p.w); altezza < minima) {
            alto -= (minima - altezza + 1) / 2;
            altezza = minima;
        }
        p.w->setGeometry(a_pixel(p.sinistra * px), alto, a_pixel(p.larghezza * px), altezza);
    }
    contenuto->resize(a_pixel(larghezza_progetto * px),
                      a_pixel(altezza_foglio(mostrate) * py) + menu);
    adatta_allo_schermo(al_posto_progettato);
}

// The window with the window manager's frame; the window alone while Qt does not know the frame
// (while the window manager puts it there, Qt can give one smaller than the window).
namespace {
QRect con_cornice(const QWidget& w) {
    const QRect f = w.frameGeometry();
    return f.contains(w.geometry()) ? f : w.geometry();
}

// How many places in a row outside the screen the window is brought back from.
constexpr int massimo_riportate = 20;

QMargins cornice_attuale(const QWidget& w) {
    const QRect esterno = con_cornice(w);
    const QRect interno = w.geometry();
    return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                    esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
}
} // namespace

void KTF0STRV::adatta_allo_schermo(bool al_posto_progettato) {
    const QScreen* schermo = screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame is known once the window manager has put it around the window; before, none.
    const QMargins cornice = cornice_attuale(*this);
    cornice_usata = cornice;
    // The menu bar above the sheet and the status line below it stay outside what scrolls.
    const int stato = barra_stato->sizeHint().height() + barra_menu->sizeHint().height();
    const QSize spazio(area.width() - cornice.left() - cornice.right(),
                       area.height() - cornice.top() - cornice.bottom() - stato);
    // The whole sheet when it fits; otherwise the room there is, with a bar for what is left
    // out (and room for that bar across, where there is some).
    const QSize progetto = contenuto->size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize dimensione = progetto.boundedTo(spazio);
    if (progetto.width() > spazio.width())
        dimensione.setHeight(std::min(progetto.height() + barra, spazio.height()));
    if (progetto.height() > spazio.height())
        dimensione.setWidth(std::min(progetto.width() + barra, spazio.width()));
    dimensione.rheight() += stato;
    resize(dimensione);
    // The designed place when the window lies inside the free area there; otherwise the
    // nearest place inside it.
    // A pixel in hand: at a fractional scale a logical pixel rounds to a device pixel more or
    // less, and a window manager may put the frame a pixel off the place asked for.
    const QSize fuori = dimensione.grownBy(cornice) + QSize(1, 1);
    QPoint angolo = al_posto_progettato
                        ? QPoint(int(std::lround(2445 * dpi_schermo_x() / twip_per_pollice)),
                                 int(std::lround(2175 * dpi_schermo_y() / twip_per_pollice)))
                        : pos();
    angolo.setX(std::clamp(angolo.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - fuori.width())));
    angolo.setY(std::clamp(angolo.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - fuori.height())));
    move(angolo);
}

void KTF0STRV::collega() {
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
    connect(ok, &QPushButton::clicked, this, &KTF0STRV::ok_Click);
    connect(fine, &QPushButton::clicked, this, &KTF0STRV::fine_Click);
    connect(btn_font, &QPushButton::clicked, this, &KTF0STRV::btn_font_Click);
    connect(btn_printer, &QPushButton::clicked, this, &KTF0STRV::btn_printer_Click);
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
    for (QLineEdit* campo : {et_v, et_o})
        connect(campo, &QLineEdit::textChanged, this, [this] { aggiorna_info_prima(); });
    // "&< Fine" always lets the user leave. Opening a menu is not leaving a field for another,
    // by keyboard as by mouse: the commands that need checked fields check them themselves.
    convalida->CausesValidation(fine, false);
    convalida->CausesValidation(barra_menu, false);
    codice->installEventFilter(this);
    connect(codice, &QLineEdit::textChanged, this, [this] { limita_codice(); });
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

void KTF0STRV::aggiorna_info_prima() {
    const double per_foglio = std::max(1.0, numero(et_v->text()) * numero(et_o->text()));
    lbl_info_prima->setText(QStringLiteral("da 1 a ") + QString::number(per_foglio) +
                            QStringLiteral(", contando lungo le righe"));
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

void KTF0STRV::aggiorna_titolo() {
    setWindowTitle(file_aperto.isEmpty() ? titolo_progettato
                                         : titolo_progettato + QStringLiteral(" - ") + file_aperto);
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

void KTF0STRV::aggiorna_ruota() {
    if (scelto_dall_utente(&impostazioni_etichette::ruota) || !stampante_guardata) return;
    impostazioni_lavoro l = lavoro();
    const carta_lavoro c = decidi_carta(l, alla_stampante.richiesta_di_carta(), {});
    chk_ruota->setChecked(c.errore.isEmpty() && c.etichette && c.girata);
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
