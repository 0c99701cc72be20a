#include "KTF0STRV.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/versione.h"
#include "encoding/controlli_codice.h"
#include "job/controlli_campi.h"
#include "platform/applicazione.h"
#include "platform/schermo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
    return QStringLiteral("Grazie per aver usato questa procedura.") + a_capo + a_capo +
           QStringLiteral("L'autore, nel caso si siano riscontrate anomalie,") + a_capo +
           QStringLiteral("è particolarmente interessato ad ogni segnalazione.") + a_capo +
           QStringLiteral("Queste possono essere inviate a ") + indirizzo + a_capo + a_capo + firma;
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

} // namespace

KTF0STRV::KTF0STRV(stampante_programma& stampante, dialoghi_comuni& d, impostazioni_chiusura c)
    : stampa(stampante), dialoghi(d), chiusura(std::move(c)),
      amb(stampante, this, [this] { codice->setFocus(Qt::OtherFocusReason); }) {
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
    disposizione->addWidget(scorrimento);
    // The control that takes the focus comes into view, however it took it.
    in_vista = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nuovo) {
        // The whole control, not only its text cursor as ensureWidgetVisible would.
        if (!nuovo || !contenuto->isAncestorOf(nuovo)) return;
        const QRect r(nuovo->mapTo(contenuto, QPoint(0, 0)), nuovo->size());
        scorrimento->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1,
                                   r.height() / 2 + 1);
    });
    crea_controlli();
    convalida = new convalida_uscita(this);
    collega();
    fattore = scala_che_basta();
    disponi();
    // Before its first use the dialog starts from the printer's own font.
    cmd.font = stampa.bersaglio.Font();
    Form_Load();
}

KTF0STRV::~KTF0STRV() {
    // The controls go after this body, and the focus may move among them as they go.
    disconnect(in_vista);
}

QLineEdit* KTF0STRV::casella(QWidget* genitore, int limite) {
    auto* e = new QLineEdit(genitore);
    e->setMaxLength(limite);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

QLabel* KTF0STRV::etichetta(QWidget* genitore, const QString& testo, bool centrata) {
    auto* l = new QLabel(testo, genitore);
    l->setAlignment((centrata ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

void KTF0STRV::posto(QWidget* w, int sinistra, int alto, int larghezza, int altezza) {
    posizioni.push_back({w, sinistra, alto, larghezza, altezza});
}

void KTF0STRV::crea_controlli() {
    frm_etichette = new QGroupBox(contenuto);
    posto(frm_etichette, 0, 0, 7350, 2085);
    const struct {
        QLineEdit*& campo;
        QLabel*& lbl;
        const char* testo;
        int limite, sinistra, alto, l_sinistra, l_alto, l_larghezza;
        bool centrata;
    } righe[] = {
        {et_v, lbl_et_v, "&Numero delle etichette in verticale (righe) per foglio", 2, 6705, 135,
         90, 180, 6360, false},
        {et_o, lbl_et_o, "N&umero delle etichette in orizzontale (colonne) per foglio", 2, 6705,
         405, 90, 450, 6360, false},
        {a_e, lbl_a_e, "&Altezza (mm)", 5, 4590, 675, 3375, 720, 1185, true},
        {l_e, lbl_l_e, "&Larghezza (mm)", 5, 6705, 675, 5220, 720, 1410, true},
        {d_alto, lbl_d_alto,
         "Distanza della prima riga di etichette dal bordo sup&eriore del foglio (mm)", 5, 6705,
         945, 90, 990, 6360, false},
        {d_sinistra, lbl_d_sinistra,
         "Distanza della prima colonna di etichette dal bordo &sinistro del foglio (mm)", 5, 6705,
         1215, 90, 1260, 6360, false},
        {d_e_v, lnl_d_e_v, "Distanza fra un'etichetta e l'altra in &verticale (riga)", 5, 6705,
         1485, 90, 1530, 6360, false},
        {d_e_o, lbl_d_e_o, "Distanza fra un'etichetta e l'altra in &orizzontale (colonna)", 5, 6705,
         1755, 90, 1800, 6360, false},
    };
    lbl_dim_e = etichetta(frm_etichette, QStringLiteral("Dimensione di un'etichetta:"), false);
    posto(lbl_dim_e, 90, 720, 2625, 195);
    for (const auto& r : righe) {
        r.lbl = etichetta(frm_etichette, QString::fromUtf8(r.testo), r.centrata);
        r.campo = casella(frm_etichette, r.limite);
        r.lbl->setBuddy(r.campo);
        posto(r.lbl, r.l_sinistra, r.l_alto, r.l_larghezza, 195);
        posto(r.campo, r.sinistra, r.alto, 600, 285);
    }

    lbl_cbo_tipo = etichetta(contenuto, QStringLiteral("Tipo di codifica del Cod.a Barre"), true);
    posto(lbl_cbo_tipo, 45, 2205, 3120, 195);
    cbo_tipo = new QComboBox(contenuto);
    cbo_tipo->setEditable(false);
    posto(cbo_tipo, 3195, 2160, 4155, 315);
    lbl_larghezza_barre =
        etichetta(contenuto, QStringLiteral("Larghezza barre strette/Modulo(mm)"), true);
    posto(lbl_larghezza_barre, 45, 2565, 3120, 195);
    larghezza_barre = casella(contenuto, 5);
    posto(larghezza_barre, 3195, 2520, 600, 285);
    lbl_altezza_barre = etichetta(contenuto, QStringLiteral("Altezza barre(mm)"), true);
    posto(lbl_altezza_barre, 3825, 2565, 1545, 195);
    altezza_barre = casella(contenuto, 5);
    posto(altezza_barre, 5400, 2520, 600, 285);
    chk_angoli_etichetta = new QCheckBox(QStringLiteral("Angoli etich."), contenuto);
    chk_angoli_etichetta->setFont(font_finestra(false));
    posto(chk_angoli_etichetta, 6075, 2520, 1230, 285);
    chk_stampa_cc = new QCheckBox(QStringLiteral("Stampa anche il codice in chiaro"), contenuto);
    posto(chk_stampa_cc, 45, 2880, 3120, 195);
    frm_zona_codice =
        new QGroupBox(QStringLiteral("Il codice in chiaro viene esposto:"), contenuto);
    posto(frm_zona_codice, 3195, 2880, 4155, 555);
    opt_cc_sotto = new QRadioButton(QStringLiteral("Sotto alle barre"), frm_zona_codice);
    posto(opt_cc_sotto, 90, 270, 1635, 195);
    opt_cc_entro = new QRadioButton(QStringLiteral("Entro le barre, in basso"), frm_zona_codice);
    posto(opt_cc_entro, 1800, 270, 2310, 195);
    chk_stampa_codifica =
        new QCheckBox(QStringLiteral("Stampa anche codifica (font/2)"), contenuto);
    posto(chk_stampa_codifica, 45, 3150, 3120, 195);
    lbl_codice = etichetta(contenuto, QStringLiteral("Codice da stampare in Cod.Barre"), true);
    posto(lbl_codice, 45, 3510, 3120, 195);
    codice = casella(contenuto, 99);
    posto(codice, 3195, 3465, 4155, 285);
    lbl_info_codice = etichetta(contenuto, QString(), true);
    lbl_info_codice->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    posto(lbl_info_codice, 3240, 3780, 3480, 195);

    lbl_xf = etichetta(contenuto, QStringLiteral("Font x"), true);
    posto(lbl_xf, 6795, 3825, 555, 195);
    const struct {
        QLineEdit*& testo;
        QLineEdit*& moltiplicatore;
        QLabel*& lbl;
        const char* didascalia;
        int alto;
    } testi[] = {
        {des, xf_des, lbl_des, "Descrizione (sotto al cod.barre)", 4050},
        {varie, xf_varie, lbl_varie, "Varie (in fondo all'etichetta)", 4320},
        {cl1, xf_cl1, lbl_cl1, "Libero 1 (a destra delle barre)", 4590},
        {cl2, xf_cl2, lbl_cl2, "Libero 2 (a destra delle barre)", 4860},
        {cl3, xf_cl3, lbl_cl3, "Libero 3 (a destra delle barre)", 5130},
    };
    for (const auto& t : testi) {
        t.lbl = etichetta(contenuto, QString::fromUtf8(t.didascalia), true);
        posto(t.lbl, 45, t.alto + 45, 3120, 195);
        t.testo = casella(contenuto, 99);
        posto(t.testo, 3195, t.alto, 3525, 285);
        t.moltiplicatore = casella(contenuto, 3);
        posto(t.moltiplicatore, 6795, t.alto, 555, 285);
    }

    lbl_copie = etichetta(contenuto, QStringLiteral("Numero delle &copie/etichette"), true);
    posto(lbl_copie, 45, 5535, 2580, 195);
    copie = casella(contenuto, 3);
    posto(copie, 2655, 5490, 465, 285);
    lbl_copie->setBuddy(copie);
    frm_destinazione = new QGroupBox(contenuto);
    posto(frm_destinazione, 3195, 5400, 1995, 645);
    btn_printer = new QPushButton(QStringLiteral("Stampante"), frm_destinazione);
    btn_printer->setFont(font_finestra(false));
    posto(btn_printer, 45, 135, 915, 240);
    btn_font = new QPushButton(QStringLiteral("Font"), frm_destinazione);
    btn_font->setFont(font_finestra(false));
    posto(btn_font, 1035, 135, 915, 240);
    opt_video = new QRadioButton(QStringLiteral("Video"), frm_destinazione);
    posto(opt_video, 45, 405, 825, 195);
    opt_stampa = new QRadioButton(QStringLiteral("Stampa"), frm_destinazione);
    posto(opt_stampa, 990, 405, 960, 195);
    ok = new QPushButton(QStringLiteral("O&K Procedi"), contenuto);
    posto(ok, 5265, 5490, 1455, 555);
    fine = new QPushButton(QStringLiteral("&< Fine"), contenuto);
    fine->setFont(font_finestra(false));
    posto(fine, 6795, 5490, 555, 555);
    for (QPushButton* b : {btn_printer, btn_font, ok, fine})
        b->setAutoDefault(false);

    // Labels take no focus; the Tab key visits the controls in this order.
    QWidget* ordine[] = {et_v,
                         et_o,
                         a_e,
                         l_e,
                         d_alto,
                         d_sinistra,
                         d_e_v,
                         d_e_o,
                         cbo_tipo,
                         larghezza_barre,
                         altezza_barre,
                         chk_angoli_etichetta,
                         chk_stampa_cc,
                         opt_cc_sotto,
                         opt_cc_entro,
                         chk_stampa_codifica,
                         codice,
                         des,
                         xf_des,
                         varie,
                         xf_varie,
                         cl1,
                         xf_cl1,
                         cl2,
                         xf_cl2,
                         cl3,
                         xf_cl3,
                         copie,
                         btn_printer,
                         btn_font,
                         opt_video,
                         opt_stampa,
                         ok,
                         fine};
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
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

void KTF0STRV::disponi() {
    const double px = fattore * dpi_schermo_x() / twip_per_pollice;
    const double py = fattore * dpi_schermo_y() / twip_per_pollice;
    const auto a_pixel = [](double v) { return int(std::lround(v)); };
    for (const posizione& p : posizioni)
        p.w->setGeometry(a_pixel(p.sinistra * px), a_pixel(p.alto * py), a_pixel(p.larghezza * px),
                         a_pixel(p.altezza * py));
    contenuto->resize(a_pixel(7365 * px), a_pixel(6060 * py));
    adatta_allo_schermo();
}

void KTF0STRV::adatta_allo_schermo() {
    const QScreen* schermo = screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame is known once the window manager has put it around the window; before, none.
    const QRect esterno = frameGeometry();
    const QRect interno = geometry();
    const QMargins cornice(interno.left() - esterno.left(), interno.top() - esterno.top(),
                           esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
    const QSize spazio(area.width() - cornice.left() - cornice.right(),
                       area.height() - cornice.top() - cornice.bottom());
    // The whole sheet when it fits; otherwise the room there is, with a bar for what is left
    // out (and room for that bar across, where there is some).
    const QSize progetto = contenuto->size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize dimensione = progetto.boundedTo(spazio);
    if (progetto.width() > spazio.width())
        dimensione.setHeight(std::min(progetto.height() + barra, spazio.height()));
    if (progetto.height() > spazio.height())
        dimensione.setWidth(std::min(progetto.width() + barra, spazio.width()));
    resize(dimensione);
    // The designed place when the window lies inside the free area there; otherwise the
    // nearest place inside it.
    const QSize fuori = dimensione.grownBy(cornice);
    QPoint angolo(int(std::lround(2445 * dpi_schermo_x() / twip_per_pollice)),
                  int(std::lround(2175 * dpi_schermo_y() / twip_per_pollice)));
    angolo.setX(std::clamp(angolo.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - fuori.width())));
    angolo.setY(std::clamp(angolo.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - fuori.height())));
    move(angolo);
}

void KTF0STRV::collega() {
    // The change handlers run for the program's own changes as for the user's.
    const auto mostra_moltiplicatore = [](QLineEdit* testo, QLineEdit* moltiplicatore) {
        connect(testo, &QLineEdit::textChanged, moltiplicatore,
                [moltiplicatore](const QString& t) { moltiplicatore->setVisible(!t.isEmpty()); });
    };
    mostra_moltiplicatore(des, xf_des);
    mostra_moltiplicatore(varie, xf_varie);
    mostra_moltiplicatore(cl1, xf_cl1);
    mostra_moltiplicatore(cl2, xf_cl2);
    mostra_moltiplicatore(cl3, xf_cl3);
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

    // The checks on leaving a field: a value that reads 0 is refused; a multiplier box only
    // while it is shown.
    for (const controllo_campo& c : controlli_campi) {
        QLineEdit* campo = casella_di(c.campo);
        if (!c.messaggio) continue;
        convalida->Validate(campo, [campo, &c](bool& cancel) {
            if (c.testo_del_moltiplicatore && campo->isHidden()) return;
            const QString rifiuto = rifiuto_del_campo(c, campo->text());
            if (!rifiuto.isEmpty()) {
                cancel = true;
                avviso(rifiuto);
            }
        });
    }
    convalida->Validate(codice, [this](bool& cancel) {
        const QString problema = codice_Validate(codice->text(), regole_tipo);
        if (!problema.isEmpty()) {
            cancel = true;
            avviso(problema);
        }
    });
    // "&< Fine" always lets the user leave.
    convalida->CausesValidation(fine, false);
    codice->installEventFilter(this);
    connect(codice, &QLineEdit::textChanged, this, [this] { limita_codice(); });
}

void KTF0STRV::ricava_tipo_codifica(const QString& des_tipo) {
    regole_tipo = ::ricava_tipo_codifica(des_tipo);
    limita_codice();
    lbl_info_codice->setText(regole_tipo.info_codice);
}

void KTF0STRV::limita_codice() {
    // The limit governs further typing: a text already longer stays as it is, and the limit
    // comes back down as the user shortens it.
    codice->setMaxLength(std::max<int>(regole_tipo.limite_lunghezza, int(codice->text().size())));
}

bool KTF0STRV::codice_KeyPress(QKeyEvent* e) {
    const QString t = e->text();
    // Keys that type no character (arrows, Home, Delete) and those that move the focus pass.
    if (t.isEmpty() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const char32_t tasto = t.toUcs4().value(0);
    if (tasto == 127) return false; // the Delete key's character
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
    return QWidget::eventFilter(oggetto, evento);
}

void KTF0STRV::Form_Load() {
    for (QLineEdit* m : {xf_des, xf_varie, xf_cl1, xf_cl2, xf_cl3})
        m->hide();
    imposta_titoli();
    setWindowTitle(titolo_versione + QStringLiteral(" (") +
                   QLatin1String(versione_programma::data) + u')');
    attivato = false;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    lbl_info_codice->clear();
    cbo_tipo->clear();
    for (const QString& voce : voci_tipo_codifica)
        cbo_tipo->addItem(voce);

    const impostazioni_etichette predefinite = impostazioni_predefinite();
    et_v->setText(QStringLiteral("10"));
    et_o->setText(QStringLiteral("2"));
    a_e->setText(QStringLiteral("23"));
    l_e->setText(QStringLiteral("72"));
    d_alto->setText(QStringLiteral("1"));
    d_sinistra->setText(QStringLiteral("1"));
    d_e_v->setText(QStringLiteral("2"));
    d_e_o->setText(predefinite.d_e_o);
    chk_angoli_etichetta->setChecked(true);
    chk_stampa_cc->setChecked(true);
    frm_zona_codice->setVisible(chk_stampa_cc->isChecked());
    opt_cc_entro->setChecked(true);
    chk_stampa_codifica->setChecked(true);
    larghezza_barre->setText(predefinite.larghezza_barre);
    altezza_barre->setText(QStringLiteral("12"));
    for (QLineEdit* m : {xf_des, xf_varie, xf_cl1, xf_cl2, xf_cl3})
        m->setText(QStringLiteral("1"));
    copie->setText(QStringLiteral("3"));
    opt_video->setChecked(true);
    cbo_tipo->setCurrentIndex(voce_predefinita);
}

void KTF0STRV::Form_Activate() {
    if (attivato) return;
    attivato = true;
    codice->setFocus(Qt::OtherFocusReason);
}

bool KTF0STRV::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    // Once the window manager's frame is there, the window is fitted again with it.
    // Qt learns of the frame late (on X11 by the first activation, with no move).
    const bool forse_cornice = e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                               e->type() == QEvent::WindowActivate;
    if (forse_cornice && isVisible() && !adattata_con_cornice && frameGeometry() != geometry()) {
        adattata_con_cornice = true;
        adatta_allo_schermo();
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

std::vector<std::pair<QString impostazioni_etichette::*, QLineEdit*>> KTF0STRV::caselle() const {
    using i = impostazioni_etichette;
    return {{&i::et_v, et_v},
            {&i::et_o, et_o},
            {&i::a_e, a_e},
            {&i::l_e, l_e},
            {&i::d_alto, d_alto},
            {&i::d_sinistra, d_sinistra},
            {&i::d_e_v, d_e_v},
            {&i::d_e_o, d_e_o},
            {&i::larghezza_barre, larghezza_barre},
            {&i::altezza_barre, altezza_barre},
            {&i::codice, codice},
            {&i::des, des},
            {&i::varie, varie},
            {&i::cl1, cl1},
            {&i::cl2, cl2},
            {&i::cl3, cl3},
            {&i::xf_des, xf_des},
            {&i::xf_varie, xf_varie},
            {&i::xf_cl1, xf_cl1},
            {&i::xf_cl2, xf_cl2},
            {&i::xf_cl3, xf_cl3},
            {&i::copie, copie}};
}

QLineEdit* KTF0STRV::casella_di(QString impostazioni_etichette::*campo) const {
    for (const auto& [membro, casella] : caselle())
        if (membro == campo) return casella;
    return nullptr;
}

impostazioni_etichette KTF0STRV::impostazioni() const {
    impostazioni_etichette i;
    for (const auto& [membro, casella] : caselle())
        i.*membro = casella->text();
    i.cbo_tipo = cbo_tipo->currentText();
    i.regole = regole_tipo;
    i.chk_angoli_etichetta = chk_angoli_etichetta->isChecked();
    i.chk_stampa_cc = chk_stampa_cc->isChecked();
    i.opt_cc_sotto = opt_cc_sotto->isChecked();
    i.opt_cc_entro = opt_cc_entro->isChecked();
    i.chk_stampa_codifica = chk_stampa_codifica->isChecked();
    i.opt_stampa = opt_stampa->isChecked();
    i.opt_video = opt_video->isChecked();
    return i;
}

void KTF0STRV::ok_Click() {
    impostazioni_etichette i = impostazioni();
    ::ok_Click(i, amb);
    if (des->text() != i.des) des->setText(i.des);
    codice->setFocus(Qt::OtherFocusReason);
}

void KTF0STRV::btn_font_Click() {
    cmd.Flags = 3; // screen and printer fonts
    // Cancel leaves the dialog's values as they were: those of the last confirmed choice.
    if (const auto scelto = dialoghi.scegli_font(cmd.font, this)) cmd.font = *scelto;
    carattere_font f = stampa.bersaglio.Font();
    f.Name = cmd.font.Name;
    f.Size = float(cmd.font.Size);
    f.Bold = cmd.font.Bold;
    f.Italic = cmd.font.Italic;
    f.Underline = cmd.font.Underline;
    f.Strikethrough = cmd.font.Strikethrough;
    stampa.bersaglio.Font(f);
}

void KTF0STRV::btn_printer_Click() {
    dialoghi.scegli_stampante(stampa.printer, this);
    messaggio(avvertenza_stampante, stile_ok + stile_esclamativo);
}
