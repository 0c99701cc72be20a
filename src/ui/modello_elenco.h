#pragma once

#include "lavori/elenco.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>

// A list of codes as a table for a view: the file's line, the code as the job takes it, the
// texts, the copies, and whether the row is refused and why. The code, texts and copies can be
// edited: the list changes, and whoever shows it checks it again (quando_cambia).
class modello_elenco : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum colonna { riga, codice, descrizione, varie, libero1, libero2, libero3, copie, esito };
    static constexpr int colonne = esito + 1;

    explicit modello_elenco(QObject* genitore = nullptr) : QAbstractTableModel(genitore) {}

    // The rows of elenco as esame checked them for the job's coding type.
    void imposta(elenco_codici elenco, esame_elenco esame);
    const esame_elenco& esame() const { return esaminato; }
    const elenco_codici& elenco() const { return letto; }
    // Told after a cell was edited.
    std::function<void()> quando_cambia;

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation verso,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;

  private:
    elenco_codici letto;
    esame_elenco esaminato;
};
