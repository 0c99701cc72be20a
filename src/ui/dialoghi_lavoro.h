#pragma once

#include "job/avanzamento.h"
#include "modello_elenco.h"

#include <QDialog>
#include <QProgressDialog>

class QComboBox;
class QLabel;
class QShowEvent;
class QLineEdit;
class QPushButton;
class QTableView;

// "Elenco di codici…": the rows of a list file in a table, with the ones refused and why, each
// cell of them to correct in place; a spreadsheet of several sheets offers them in "Foglio";
// "Procedi" runs the list job with the window's other settings, "Annulla" closes the dialog.
// "Genera codici in serie…" shows the same table for a series typed in its schema field.
class dialogo_elenco : public QDialog {
    Q_OBJECT
  public:
    // The rows are encoded with the window's symbol choices (QR level, Data Matrix size); a
    // row without a copie cell of its own takes copie (the copies field), as on the command
    // line.
    dialogo_elenco(const QString& file, const regole_codifica& regole, QWidget* genitore,
                   const opzioni_simbolo& opzioni = {}, const QString& copie = {});
    struct di_serie {};
    dialogo_elenco(di_serie, const regole_codifica& regole, QWidget* genitore,
                   const opzioni_simbolo& opzioni = {}, const QString& copie = {});

    // Why the file could not be read; empty when it was.
    const QString& errore() const { return errore_file; }
    const esame_elenco& esame() const { return modello.esame(); }
    // The rows the job is to print once the dialog was accepted: all of them after "Procedi",
    // the accepted ones alone after "Stampa le N righe valide".
    esame_elenco da_stampare() const;

    QTableView* tabella;
    QLabel* nota;
    QLabel* tipo; // the coding type the rows were checked against
    QPushButton* procedi;
    QPushButton* stampa_valide; // shown when some rows are refused and some are not
    QPushButton* annulla;
    QLineEdit* schema = nullptr; // a series' field, and its "Genera" button
    QPushButton* genera = nullptr;
    QComboBox* fogli = nullptr; // a spreadsheet's sheets, when it has more than one

  private:
    explicit dialogo_elenco(QWidget* genitore);
    // The rows of a list or a series, checked for the type, into the table and the note.
    void mostra(const elenco_codici& elenco, const regole_codifica& regole);

    // "Stampa le N righe valide": the button says it all; the job runs with them alone.
    void stampa_righe_valide();
    // Shown with no default button: Enter anywhere (the schema, the table) never runs the job,
    // only the job's own buttons do.
    void showEvent(QShowEvent* evento) override;
    // The list as corrected in the table, checked again for the same type.
    void ricontrolla();

    modello_elenco modello;
    QString errore_file;
    bool solo_valide = false;
    regole_codifica regole_esame;
    opzioni_simbolo scelte;
    QString copie_del_lavoro;
};

// The progress of a long job in the window: the sheets and labels done, and "Annulla", which
// stops the job with nothing printed and no file written. Shown only when the job lasts.
class avanzamento_in_finestra : public avanzamento_lavoro {
  public:
    explicit avanzamento_in_finestra(QWidget* genitore);
    void inizio(qint64 etichette, qint64 fogli) override;
    bool avanza(qint64 fogli, qint64 etichette) override;

    QProgressDialog dialogo;

  private:
    qint64 etichette_totali = 0, fogli_totali = 0;
};
