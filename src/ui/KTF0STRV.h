#pragma once

#include "ambiente_qt.h"
#include "dialoghi_file.h"
#include "dialoghi_lavoro.h"
#include "riga_di_stato.h"

#include "correzione/preferenze.h"
#include "encoding/catalogo.h"
#include "job/impostazioni.h"
#include "job/lavoro.h"
#include "lavori/file_lavoro.h"
#include "modelli/modelli.h"
#include "platform/stampante_programma.h"
#include "servizi/convalida.h"
#include "servizi/dialoghi.h"
#include "sessione/sessione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

struct voce_impostazione;

// The settings window, the program's only working window: the sheet, the barcode, the texts, the
// number of labels and the destination, with "O&K Procedi" and "&< Fine". A menu bar above the
// designed controls opens the stock templates, the printer's correction, the job files, a list
// of codes and the labels' read-back check; a row below them holds the first free label and
// the module on the printer's dots.
//
// It opens at its designed place when it fits the screen's free area there, frame included;
// otherwise it moves inside that area, and when it is larger than the area its controls scroll.
class KTF0STRV : public QWidget {
    Q_OBJECT
  public:
    // The closing message ends with a contact address and a signature line; both are settings
    // of the program, empty unless given.
    struct impostazioni_chiusura {
        QString indirizzo;
        QString firma;
    };

    KTF0STRV(stampante_programma& stampante, dialoghi_comuni& dialoghi,
             impostazioni_chiusura chiusura = {});
    ~KTF0STRV() override;

    void Form_Load();
    // The text box of a setting held as text, its caption in a row below the designed controls;
    // nullptr when the window has none.
    QLineEdit* casella_di(QString impostazioni_etichette::*campo) const;
    QLabel* didascalia_di(QString impostazioni_etichette::*campo) const;
    void Form_Activate();
    void ok_Click();
    void fine_Click() { close(); }

    // The settings as the controls hold them now, and the coding-type rules.
    impostazioni_etichette impostazioni() const;
    const regole_codifica& regole() const { return regole_tipo; }

    // The window's controls, under their names.
    QGroupBox *frm_etichette, *frm_zona_codice, *frm_destinazione;
    QLineEdit *et_v, *et_o, *a_e, *l_e, *d_alto, *d_sinistra, *d_e_v, *d_e_o;
    QLabel *lbl_et_v, *lbl_et_o, *lbl_dim_e, *lbl_a_e, *lbl_l_e, *lbl_d_alto, *lbl_d_sinistra,
        *lnl_d_e_v, *lbl_d_e_o;
    QComboBox* cbo_tipo;
    QLabel *lbl_cbo_tipo, *lbl_larghezza_barre, *lbl_altezza_barre, *lbl_codice, *lbl_info_codice;
    QLineEdit *larghezza_barre, *altezza_barre, *codice;
    QCheckBox *chk_angoli_etichetta, *chk_stampa_cc, *chk_stampa_codifica;
    QRadioButton *opt_cc_sotto, *opt_cc_entro, *opt_video, *opt_stampa;
    QLineEdit *des, *varie, *cl1, *cl2, *cl3, *xf_des, *xf_varie, *xf_cl1, *xf_cl2, *xf_cl3;
    QLabel *lbl_xf, *lbl_des, *lbl_varie, *lbl_cl1, *lbl_cl2, *lbl_cl3, *lbl_copie;
    QLineEdit* copie;
    QPushButton *btn_printer, *btn_font, *ok, *fine;
    QMenuBar* barra_menu;
    QLabel *lbl_prima_etichetta, *lbl_info_prima;
    QLineEdit* prima_etichetta;
    QCheckBox* chk_modulo_punti;
    QLabel* lbl_modulo_effettivo;
    // A label printer's stock: the roll's length (shown for a printer that takes a roll) and
    // the label's content turned.
    QLabel* lbl_lunghezza_rotolo;
    QLineEdit* lunghezza_rotolo;
    QCheckBox* chk_ruota;
    // The QR Code level and the Data Matrix size, in the same place: shown for those types only.
    QLabel *lbl_livello_qr, *lbl_dimensione_dm, *lbl_info_simbolo;
    QLineEdit *livello_qr, *dimensione_dm;
    // The status line under the designed area: the printer, the sheet, the last job.
    riga_di_stato* barra_stato;
    // The menu's commands that are not the bar's own entries.
    QAction *mnu_apri, *mnu_salva, *mnu_elenco, *mnu_serie, *mnu_verifica, *mnu_salva_predefinite,
        *mnu_ripristina_predefinite;
    // The "Impostazioni" menu, and in it the job files opened or saved last ("&1 lavoro.ini").
    QMenu* menu_impostazioni;
    std::vector<QAction*> azioni_recenti;

    // The menu's commands.
    void mnu_modelli_Click();
    void mnu_correzione_Click();
    void mnu_apri_Click();
    void mnu_salva_Click();
    // The window's settings (but the code) kept as the user's own defaults, which the window
    // starts from from then on; and back to the designed defaults.
    void mnu_salva_predefinite_Click();
    void mnu_ripristina_predefinite_Click();
    void mnu_elenco_Click();
    void mnu_serie_Click();
    void mnu_verifica_Click();
    // Fills the sheet fields and the printer's paper from a template, when every value passes
    // the fields' checks; false, with the message shown, when one does not.
    bool usa_modello(const modello_etichette& m);

    // Fills the window (fields, printer, paper, font) from a job file, each value through its
    // field's check; false, with the message naming file and key shown and nothing changed,
    // when one is refused. The file's name then follows the caption.
    bool apri_impostazioni(const QString& file);
    // Writes the window's settings to a job file, whole or not at all; false with the message.
    bool salva_impostazioni(const QString& file);
    // The window's settings as a job file keeps them.
    impostazioni_lavoro lavoro() const;
    // Runs the list job of a dialog whose list passed its checks, with the window's other
    // settings.
    void procedi_con_elenco(const esame_elenco& esame);
    void procedi_dal_dialogo(dialogo_elenco& d);

    // The file dialogs the menu uses; a test puts its own in place.
    void usa_dialoghi_file(dialoghi_file& d) { scelta_file = &d; }
    // How a long job shows its progress: the progress dialog, unless a test makes its own.
    std::function<std::unique_ptr<avanzamento_in_finestra>(QWidget*)> crea_avanzamento;

    // The printer looked at (its description in the status line, its roll, its stock, its
    // turn): once the window is shown, so that its first frame waits for no print system, or
    // at the first thing that needs it.
    void guarda_la_stampante();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void crea_controlli();
    void crea_menu();
    void aggiorna_info_prima();
    void un_arresto_per_gruppo(std::initializer_list<QRadioButton*> gruppo);
    void aggiorna_modulo();
    // The roll's length shown only for a label printer that takes a roll.
    void aggiorna_rotolo();
    void aggiorna_titolo();
    // The request of the window's settings, to the destination its option buttons choose;
    // the session's run of it, with the window's box, progress and focus.
    richiesta_lavoro richiesta();
    esito_sessione esegui(richiesta_lavoro& r);
    void mostra_impostazioni(const impostazioni_etichette& i);
    void crea_barra_stato();
    // The status line's printer, resolution and sheet, after each change of them.
    void aggiorna_stato();
    // A job file read: its values through the fields' checks into the window; false, with the
    // message, when one is refused.
    bool usa_lavoro(const lettura_lavoro& letto, impostazioni_lavoro& l);
    void ricorda_file(const QString& file);
    void aggiorna_recenti();
    void apri_recente(const QString& file);
    void applica_predefinite();
    // The file the print dialog's "print to file" writes to; empty for a printer.
    QString file_della_stampa() const;
    // The checks of leaving each field, in the window's order, as a press of "O&K Procedi"
    // finds them: false, with the message shown and the focus on the field, at the first
    // refusal. A list job has no code and no copies of its own; a job file may have no code.
    bool campi_accettati(const impostazioni_etichette& i, bool senza_codice,
                         bool senza_copie) const;
    void mostra_lavoro(const impostazioni_lavoro& l, const std::optional<QPageSize>& carta);
    // Every control in place, the new rows packed; al_posto_progettato: the window goes to its
    // designed place too, otherwise it stays where it is (inside the screen).
    void disponi(bool al_posto_progettato = true);
    void adatta_allo_schermo(bool al_posto_progettato = true);
    // The new rows again, after one of them was shown or hidden.
    void ridisponi_righe_nuove();
    // Which of the new rows have a control shown (or to be shown with the window).
    std::vector<bool> righe_mostrate() const;
    double scala_che_basta() const;
    void collega();
    void ricava_tipo_codifica(const QString& des_tipo);
    void limita_codice();
    // The QR level or the Data Matrix size, for the type that has it.
    void mostra_scelte_simbolo();
    void btn_font_Click();
    void btn_printer_Click();
    // A label printer that became the window's printer puts its stock in the sheet fields
    // once, with one message; a sheet printer again gives the user's sheet back.
    void carta_della_stampante();
    // "Ruota di 90°" shows the turn that will print, while the user has not chosen it.
    void aggiorna_ruota();

    void Form_Unload();
    bool codice_KeyPress(QKeyEvent* e);
    // Why the settings file is left as it is, on a line of its own; empty when it is not.
    QString perche_il_file_resta() const;
    // A text put in the code field at once (a paste, a drop) through the same rules as typed
    // keys: each character upper-cased or left out (one beep), the cursor where it was.
    void codice_incollato(const QString& testo);

    // A setting's field, made from its row of the settings' table: the control of the row's
    // kind (two option buttons, for a pair), its caption in the rows below the designed
    // controls, and whether the user gave its value (for a setting whose default depends on the
    // destination: a click, a job file).
    struct campo_legato {
        const voce_impostazione* voce;
        QLineEdit* casella = nullptr;
        QCheckBox* spunta = nullptr;
        QComboBox* lista = nullptr;
        QRadioButton* opzioni[2] = {};
        QLabel* didascalia = nullptr;
        bool scelto = false;
    };
    // The control w (made for a designed place) bound to its setting; a second option button
    // to the first one's.
    void lega(const voce_impostazione& voce, QWidget* w);
    // The fields of the rows below the designed controls, made from the table row by row, and
    // the controls of the window's own that lie in those rows; each focus stop in the Tab order.
    void crea_righe_nuove(std::vector<QWidget*>& ordine);
    const campo_legato* campo_di(QString impostazioni_etichette::*campo) const;
    bool scelto_dall_utente(bool impostazioni_etichette::*campo) const;
    void posto(QWidget* w, int sinistra, int alto, int larghezza, int altezza);

    stampante_programma& stampante;
    dialoghi_comuni& dialoghi;
    impostazioni_chiusura chiusura;
    // The window's two destinations.
    destinazione_stampante alla_stampante;
    anteprima_qt al_video;
    convalida_uscita* convalida;
    regole_codifica regole_tipo;
    bool attivato = false;
    double fattore = 1;
    bool disposta = false; // the controls have been put in place once
    QScrollArea* scorrimento;
    QWidget* contenuto;
    // The frame the window was last fitted with, and whether it has been fitted with one.
    QMargins cornice_usata;
    bool adattata_con_cornice = false;
    // The last place outside the screen it was brought back from, and how many times in a row
    // it was, while it has not been inside since.
    QRect riportata_dentro;
    int riportate = 0;
    QMetaObject::Connection in_vista;
    // The template database, read when the menu first needs it.
    std::optional<archivio_modelli> archivio;
    dialoghi_file_qt file_qt;
    dialoghi_file* scelta_file = &file_qt;
    QString titolo_progettato;
    QString file_aperto;    // the job file opened or saved last; empty: none
    QString modello_aperto; // the template the last job file's sheet came from
    std::vector<campo_legato> campi_legati;
    // How many rows below the designed controls there are room for.
    int righe_nuove = 0;
    // The user's sheet fields and template while a label printer's stock is in them, and the
    // label printer whose stock it is.
    std::optional<std::pair<QStringList, QString>> foglio_utente;
    QString stock_di;
    bool stampante_guardata = false;

    // The common dialog component: its flags and the font values of its last use.
    struct {
        int Flags = 0;
        carattere_font font;
    } cmd;

    struct posizione {
        QWidget* w;
        int sinistra, alto, larghezza, altezza; // twips
    };
    std::vector<posizione> posizioni;
    archivio_preferenze preferenze;
    QAction* separatore_recenti = nullptr;
};
