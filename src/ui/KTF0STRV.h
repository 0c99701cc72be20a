#pragma once

#include "ambiente_qt.h"

#include "encoding/catalogo.h"
#include "job/impostazioni.h"
#include "job/lavoro.h"
#include "modelli/modelli.h"
#include "platform/convalida.h"
#include "platform/dialoghi.h"
#include "platform/stampante_programma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>

#include <optional>
#include <vector>

// The settings window, the program's only working window: the sheet, the barcode, the texts, the
// number of labels and the destination, with "O&K Procedi" and "&< Fine". A menu bar above the
// designed controls opens the stock templates and the printer's correction; a row below them
// holds the first free label.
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

    // The menu's commands.
    void mnu_modelli_Click();
    void mnu_correzione_Click();
    // Fills the sheet fields and the printer's paper from a template, when every value passes
    // the fields' checks; false, with the message shown, when one does not.
    bool usa_modello(const modello_etichette& m);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void crea_controlli();
    void crea_menu();
    void aggiorna_info_prima();
    void disponi();
    void adatta_allo_schermo();
    double scala_che_basta() const;
    void collega();
    void ricava_tipo_codifica(const QString& des_tipo);
    void limita_codice();
    void btn_font_Click();
    void btn_printer_Click();
    void Form_Unload();
    bool codice_KeyPress(QKeyEvent* e);

    // The text boxes and the settings they hold.
    std::vector<std::pair<QString impostazioni_etichette::*, QLineEdit*>> caselle() const;
    QLineEdit* casella_di(QString impostazioni_etichette::*campo) const;
    void posto(QWidget* w, int sinistra, int alto, int larghezza, int altezza);

    stampante_programma& stampa;
    dialoghi_comuni& dialoghi;
    impostazioni_chiusura chiusura;
    ambiente_qt amb;
    convalida_uscita* convalida;
    regole_codifica regole_tipo;
    bool attivato = false;
    double fattore = 1;
    QScrollArea* scorrimento;
    QWidget* contenuto;
    bool adattata_con_cornice = false;
    QMetaObject::Connection in_vista;
    // The template database, read when the menu first needs it.
    std::optional<archivio_modelli> archivio;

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
};
