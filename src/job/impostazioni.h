#pragma once

#include "encoding/catalogo.h"
#include "render/oggetto_grafico.h"

#include <QString>

#include <array>

// Every label setting as its control holds it: texts as typed (numbers are read from them with
// valore_numerico when needed), check boxes and option buttons as flags, and the coding type
// with the rules derived from the selected list entry.
struct impostazioni_etichette {
    // The sheet.
    QString et_v, et_o, a_e, l_e, d_alto, d_sinistra, d_e_v, d_e_o;
    // The barcode.
    QString cbo_tipo;
    regole_codifica regole; // tipo_codifica, solo_numeri, lunghezza_fissa, ...
    QString larghezza_barre, altezza_barre;
    bool chk_angoli_etichetta = false;
    bool chk_stampa_cc = false;
    bool opt_cc_sotto = false;
    bool opt_cc_entro = false;
    bool chk_stampa_codifica = false;
    // The module on whole dots of the destination: every narrow bar and space the same number
    // of dots, every wide one exactly the type's ratio of it.
    bool modulo_sui_punti = false;
    // Given (an option, a job file, the window), not a default: a label printer's own default
    // (the module on its dots) does not replace it.
    bool modulo_scelto = false;
    // A label printer's stock: the label's content turned by 90° (ruota_scelta: given, not
    // the default, which turns a one-label template taller than wide whose content is wider
    // than tall), and the length a continuous roll is cut to (empty: the media's own).
    bool ruota = false;
    bool ruota_scelta = false;
    QString lunghezza_rotolo;
    // The QR Code error-correction level ("L", "M", "Q", "H") and the Data Matrix size ("RxC");
    // empty: the encoder's choice.
    QString livello_qr, dimensione_dm;
    // The texts.
    QString codice, des, varie, cl1, cl2, cl3;
    QString xf_des, xf_varie, xf_cl1, xf_cl2, xf_cl3;
    // How many and where: the first sheet starts at its label prima_etichetta (counting along
    // the rows, from 1), so a sheet already partly used is not wasted.
    QString copie;
    QString prima_etichetta;
    bool opt_stampa = false;
    bool opt_video = false;
};

// Every setting of a job: the labels', and what the window holds beside them (a job file
// keeps all of them).
struct impostazioni_lavoro {
    impostazioni_etichette etichette;
    QString coda;  // the printer by its queue's name; empty: the system's
    QString carta; // the paper by Qt's name ("A4"); empty: the printer's own
    carattere_font font = font_predefinito(); // the texts' font
    QString modello; // the label-sheet template the sheet comes from; empty: none
};

// The settings every run starts from, the defaults of the settings' table (voci_impostazioni);
// the two decimal defaults are written with the locale's separator ("2,5" or "2.5", "0,39" or
// "0.39").
impostazioni_etichette impostazioni_predefinite();
impostazioni_lavoro lavoro_predefinito();

// The symbol choices of the settings for the encoder; a text that names no level or size leaves
// that choice to the encoder (the fields' own checks refuse such a text first).
opzioni_simbolo opzioni_di(const impostazioni_etichette& imp);
// The fields' checks: the message, or the empty text when the text is empty or valid.
QString rifiuto_livello_qr(const QString& testo);
QString rifiuto_dimensione_dm(const QString& testo);

// One code of a list job with its own texts and copies; an empty text leaves the job's own.
// The code is the one the list's checks accepted. The six texts are held one after the other
// in one string: a list of 100,000 rows keeps one small allocation a row.
class voce_elenco {
  public:
    voce_elenco() = default;
    voce_elenco(const QString& codice, const QString& des = {}, const QString& varie = {},
                const QString& cl1 = {}, const QString& cl2 = {}, const QString& cl3 = {},
                int copie = 1, qsizetype riga = 0);

    QString codice() const { return testo(0); }
    QString des() const { return testo(1); }
    QString varie() const { return testo(2); }
    QString cl1() const { return testo(3); }
    QString cl2() const { return testo(4); }
    QString cl3() const { return testo(5); }

    int copie = 1;
    qsizetype riga = 0; // the line of the list file it comes from

  private:
    QString testo(int i) const;
    QString testi;
    std::array<qint32, 6> fine{}; // where each text ends in testi
};

// A list row's code and texts into the settings: the row's own texts where they are not empty,
// the job's (propri) elsewhere.
void applica_voce(impostazioni_etichette& imp, const impostazioni_etichette& propri,
                  const voce_elenco& v);
