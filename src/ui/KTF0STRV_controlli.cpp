// The window's controls made: the designed ones at their places (twips, from one table), each
// setting's field from its row of the settings table (a designed place, or a row below), the
// window's own controls in those rows, the Tab order.

#include "KTF0STRV.h"
#include "KTF0STRV_interno.h"

#include "job/voci_impostazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>
#include <functional>

void KTF0STRV::posto(QWidget* w, int sinistra, int alto, int larghezza, int altezza) {
    posizioni.push_back({w, sinistra, alto, larghezza, altezza});
}

namespace {

// The member a row's control is kept in, whatever its class: the row makes one of that class.
class membro_controllo {
  public:
    template <class T>
    membro_controllo(T* KTF0STRV::*membro) // implicit: a row names its member
        : crea_([membro](KTF0STRV& finestra, QWidget* genitore) {
              finestra.*membro = new T(genitore);
              return static_cast<QWidget*>(finestra.*membro);
          }) {}
    QWidget* crea(KTF0STRV& finestra, QWidget* genitore) const { return crea_(finestra, genitore); }

  private:
    std::function<QWidget*(KTF0STRV&, QWidget*)> crea_;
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

// The top of the new row n, from 1.
constexpr int alto_riga(int n) {
    return alto_nuova_riga + (n - 1) * passo_riga;
}

// A control of the window's own in a row below the designed controls, beside the fields of
// that row: what the window says of them.
struct controllo_in_riga {
    QLabel* KTF0STRV::*membro;
    int riga;
    int sinistra, larghezza;
    int aspetto;
};

// The window's own controls in the rows below.
const controllo_in_riga propri_nelle_righe[] = {
    {&KTF0STRV::lbl_info_prima, 1, 3870, 3480, a_sinistra},
    {&KTF0STRV::lbl_modulo_effettivo, 2, 3195, 4155, leggero},
    {&KTF0STRV::lbl_info_simbolo, 3, 3870, 3480, a_sinistra},
};

// The rows below the designed controls: as many as the settings' fields and the window's own
// controls take.
int conta_righe_nuove() {
    int righe = 0;
    for (const voce_impostazione& v : voci_impostazioni)
        righe = std::max(righe, v.riga);
    for (const controllo_in_riga& p : propri_nelle_righe)
        righe = std::max(righe, p.riga);
    return righe;
}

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

// The designed controls, in the Tab order.
using K = KTF0STRV;
const riga_controllo posti_progettati[] = {
    {&K::frm_etichette, nullptr, "", 0, 0, 7350, 2085, a_sinistra},
    {&K::lbl_dim_e, &K::frm_etichette, "Dimensione di un'etichetta:", 90, 720, 2625, 195,
     a_sinistra},
    {&K::lbl_et_v, &K::frm_etichette, "&Numero delle etichette in verticale (righe) per foglio", 90,
     180, 6360, 195, a_sinistra},
    {&K::et_v, &K::frm_etichette, "", 6705, 135, 600, 285, centrata, "righe"},
    {&K::lbl_et_o, &K::frm_etichette, "N&umero delle etichette in orizzontale (colonne) per foglio",
     90, 450, 6360, 195, a_sinistra},
    {&K::et_o, &K::frm_etichette, "", 6705, 405, 600, 285, centrata, "colonne"},
    {&K::lbl_a_e, &K::frm_etichette, "&Altezza (mm)", 3375, 720, 1185, 195, centrata},
    {&K::a_e, &K::frm_etichette, "", 4590, 675, 600, 285, centrata, "altezza-etichetta"},
    {&K::lbl_l_e, &K::frm_etichette, "&Larghezza (mm)", 5220, 720, 1410, 195, centrata},
    {&K::l_e, &K::frm_etichette, "", 6705, 675, 600, 285, centrata, "larghezza-etichetta"},
    {&K::lbl_d_alto, &K::frm_etichette,
     "Distanza della prima riga di etichette dal bordo sup&eriore del foglio (mm)", 90, 990, 6360,
     195, a_sinistra},
    {&K::d_alto, &K::frm_etichette, "", 6705, 945, 600, 285, centrata, "margine-alto"},
    {&K::lbl_d_sinistra, &K::frm_etichette,
     "Distanza della prima colonna di etichette dal bordo &sinistro del foglio (mm)", 90, 1260,
     6360, 195, a_sinistra},
    {&K::d_sinistra, &K::frm_etichette, "", 6705, 1215, 600, 285, centrata, "margine-sinistro"},
    {&K::lnl_d_e_v, &K::frm_etichette, "Distanza fra un'etichetta e l'altra in &verticale (riga)",
     90, 1530, 6360, 195, a_sinistra},
    {&K::d_e_v, &K::frm_etichette, "", 6705, 1485, 600, 285, centrata, "distanza-verticale"},
    {&K::lbl_d_e_o, &K::frm_etichette,
     "Distanza fra un'etichetta e l'altra in &orizzontale (colonna)", 90, 1800, 6360, 195,
     a_sinistra},
    {&K::d_e_o, &K::frm_etichette, "", 6705, 1755, 600, 285, centrata, "distanza-orizzontale"},

    {&K::lbl_cbo_tipo, nullptr, "Tipo di codifica del Cod.a Barre", 45, 2205, 3120, 195, centrata},
    {&K::cbo_tipo, nullptr, "", 3195, 2160, 4155, 315, a_sinistra, "tipo"},
    {&K::lbl_larghezza_barre, nullptr, "Larghezza barre strette/Modulo(mm)", 45, 2565, 3120, 195,
     centrata},
    {&K::larghezza_barre, nullptr, "", 3195, 2520, 600, 285, centrata, "modulo"},
    {&K::lbl_altezza_barre, nullptr, "Altezza barre(mm)", 3825, 2565, 1545, 195, centrata},
    {&K::altezza_barre, nullptr, "", 5400, 2520, 600, 285, centrata, "altezza-barre"},
    {&K::chk_angoli_etichetta, nullptr, "Angoli etich.", 6075, 2520, 1230, 285, leggero, "angoli"},
    {&K::chk_stampa_cc, nullptr, "Stampa anche il codice in chiaro", 45, 2880, 3120, 195,
     a_sinistra, "codice-in-chiaro"},
    {&K::frm_zona_codice, nullptr, "Il codice in chiaro viene esposto:", 3195, 2880, 4155, 555,
     a_sinistra},
    {&K::opt_cc_sotto, &K::frm_zona_codice, "Sotto alle barre", 90, 270, 1635, 195, a_sinistra,
     "posizione-codice"},
    {&K::opt_cc_entro, &K::frm_zona_codice, "Entro le barre, in basso", 1800, 270, 2310, 195,
     a_sinistra, "posizione-codice"},
    {&K::chk_stampa_codifica, nullptr, "Stampa anche codifica (font/2)", 45, 3150, 3120, 195,
     a_sinistra, "didascalia"},
    {&K::lbl_codice, nullptr, "Codice da stampare in Cod.Barre", 45, 3510, 3120, 195, centrata},
    {&K::codice, nullptr, "", 3195, 3465, 4155, 285, centrata, "codice"},
    {&K::lbl_info_codice, nullptr, "", 3240, 3780, 3480, 195, centrata},

    {&K::lbl_xf, nullptr, "Font x", 6795, 3825, 555, 195, centrata},
    {&K::lbl_des, nullptr, "Descrizione (sotto al cod.barre)", 45, 4095, 3120, 195, centrata},
    {&K::des, nullptr, "", 3195, 4050, 3525, 285, centrata, "descrizione"},
    {&K::xf_des, nullptr, "", 6795, 4050, 555, 285, centrata, "font-descrizione"},
    {&K::lbl_varie, nullptr, "Varie (in fondo all'etichetta)", 45, 4365, 3120, 195, centrata},
    {&K::varie, nullptr, "", 3195, 4320, 3525, 285, centrata, "varie"},
    {&K::xf_varie, nullptr, "", 6795, 4320, 555, 285, centrata, "font-varie"},
    {&K::lbl_cl1, nullptr, "Libero 1 (a destra delle barre)", 45, 4635, 3120, 195, centrata},
    {&K::cl1, nullptr, "", 3195, 4590, 3525, 285, centrata, "libero1"},
    {&K::xf_cl1, nullptr, "", 6795, 4590, 555, 285, centrata, "font-libero1"},
    {&K::lbl_cl2, nullptr, "Libero 2 (a destra delle barre)", 45, 4905, 3120, 195, centrata},
    {&K::cl2, nullptr, "", 3195, 4860, 3525, 285, centrata, "libero2"},
    {&K::xf_cl2, nullptr, "", 6795, 4860, 555, 285, centrata, "font-libero2"},
    {&K::lbl_cl3, nullptr, "Libero 3 (a destra delle barre)", 45, 5175, 3120, 195, centrata},
    {&K::cl3, nullptr, "", 3195, 5130, 3525, 285, centrata, "libero3"},
    {&K::xf_cl3, nullptr, "", 6795, 5130, 555, 285, centrata, "font-libero3"},

    {&K::lbl_copie, nullptr, "Numero delle &copie/etichette", 45, 5535, 2580, 195, centrata},
    {&K::copie, nullptr, "", 2655, 5490, 465, 285, centrata, "copie"},
    {&K::frm_destinazione, nullptr, "", 3195, 5400, 1995, 645, a_sinistra},
    {&K::btn_printer, &K::frm_destinazione, "Stampante", 45, 135, 915, 240, leggero},
    {&K::btn_font, &K::frm_destinazione, "Font", 1035, 135, 915, 240, leggero},
    {&K::opt_video, &K::frm_destinazione, "Video", 45, 405, 825, 195, a_sinistra, "destinazione"},
    {&K::opt_stampa, &K::frm_destinazione, "Stampa", 990, 405, 960, 195, a_sinistra,
     "destinazione"},
    {&K::ok, nullptr, "O&K Procedi", 5265, 5490, 1455, 555, a_sinistra},
    {&K::fine, nullptr, "&< Fine", 6795, 5490, 555, 555, leggero},
};

} // namespace

void KTF0STRV::crea_controlli() {
    std::vector<QWidget*> ordine;
    QLabel* in_attesa = nullptr;
    for (const riga_controllo& r : posti_progettati) {
        QWidget* w = r.controllo.crea(*this, r.genitore ? static_cast<QWidget*>(this->*r.genitore)
                                                        : contenuto);
        prepara(w, QString::fromUtf8(r.testo), r.aspetto, in_attesa);
        posto(w, r.sinistra, r.alto, r.larghezza, r.altezza);
        if (r.voce) lega(voce_di(r.voce), w);
        // Labels and frames take no focus.
        if (w->focusPolicy() != Qt::NoFocus) ordine.push_back(w);
    }
    crea_righe_nuove(ordine);
    rifinisci_controlli(ordine);
}

void KTF0STRV::rifinisci_controlli(const std::vector<QWidget*>& ordine) {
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
    righe_nuove = conta_righe_nuove();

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
        for (const controllo_in_riga& p : propri_nelle_righe)
            if (p.riga == n) {
                this->*p.membro = new QLabel(contenuto);
                metti(this->*p.membro, {}, {p.sinistra, p.larghezza, p.aspetto},
                      alto + scosta_testo, altezza_testo);
            }
    }
    prendi_campi_propri();
}

void KTF0STRV::prendi_campi_propri() {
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
