#pragma once

#include "correzione/correzione.h"
#include "modelli/modelli.h"

#include <QDialog>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dialogs the main window's menu opens: the stock label sheets and the printer's correction.

// How they are shown modally: exec() unless a test puts its own in place; the dialog's result.
std::function<int(QDialog&)>& modo_modale_dialoghi();

// "Modelli": a filter box (brand, part or description, as typed) over the list of templates;
// those the fields cannot hold are listed with their reason and cannot be chosen.
class dialogo_modelli : public QDialog {
  public:
    dialogo_modelli(const archivio_modelli& archivio, QWidget* genitore);

    // The template of the current line when it can be chosen, else nullptr.
    const modello_etichette* scelto() const;

    QLineEdit* filtro;
    QListWidget* elenco;
    QDialogButtonBox* pulsanti;

  private:
    void riempi();

    const archivio_modelli& modelli;
};

// "Correzione stampante": the current printer's offsets and scales, and its calibration page.
class dialogo_correzione : public QDialog {
  public:
    // non_letti: what of the stored correction could not be read, shown above the fields.
    dialogo_correzione(const QString& coda, const correzione_stampante& attuale, QWidget* genitore,
                       const QStringList& non_letti = {});

    // The values as typed; nullopt, with the message in rifiuto, when one is not admitted.
    std::optional<correzione_stampante> valori(QString& rifiuto) const;
    // OK closes only with values that are admitted; otherwise it says why.
    void accept() override;

    QLabel* lbl_stampante;
    QLabel* lbl_non_letti = nullptr; // only when something could not be read
    QLineEdit *spostamento_x, *spostamento_y, *scala_x, *scala_y;
    QPushButton* prova;
    QDialogButtonBox* pulsanti;
};
