#include "modello_elenco.h"

void modello_elenco::imposta(elenco_codici elenco, esame_elenco esame) {
    beginResetModel();
    letto = std::move(elenco);
    esaminato = std::move(esame);
    endResetModel();
}

int modello_elenco::rowCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : int(letto.righe.size());
}

int modello_elenco::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : colonne;
}

namespace {

// The list's column a table column edits; none for the line and the refusal.
std::optional<colonna_elenco> colonna_della_cella(int colonna) {
    switch (colonna) {
    case modello_elenco::codice:
        return colonna_elenco::codice;
    case modello_elenco::descrizione:
        return colonna_elenco::descrizione;
    case modello_elenco::varie:
        return colonna_elenco::varie;
    case modello_elenco::libero1:
        return colonna_elenco::libero1;
    case modello_elenco::libero2:
        return colonna_elenco::libero2;
    case modello_elenco::libero3:
        return colonna_elenco::libero3;
    case modello_elenco::copie:
        return colonna_elenco::copie;
    default:
        return std::nullopt;
    }
}

} // namespace

Qt::ItemFlags modello_elenco::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && colonna_della_cella(indice.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool modello_elenco::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    if (ruolo != Qt::EditRole || !indice.isValid() ||
        std::size_t(indice.row()) >= letto.righe.size())
        return false;
    const auto del_file = colonna_della_cella(indice.column());
    if (!del_file) return false;
    riga_elenco& modificata = letto.righe[std::size_t(indice.row())];
    QString& cella = modificata.celle[std::size_t(*del_file)];
    if (cella == valore.toString()) return false;
    cella = valore.toString();
    // A spreadsheet's cell that could not be read, now corrected.
    if (modificata.colonna_illeggibile == int(*del_file)) modificata.illeggibile.clear();
    // A column the file had no header for now has a value.
    letto.colonne[std::size_t(*del_file)] = true;
    emit dataChanged(indice, indice);
    if (quando_cambia) quando_cambia();
    return true;
}

QVariant modello_elenco::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || std::size_t(indice.row()) >= letto.righe.size()) return {};
    const std::size_t n = std::size_t(indice.row());
    const riga_elenco& r = letto.righe[n];
    // What the file holds, for the editor.
    if (ruolo == Qt::EditRole) {
        const auto del_file = colonna_della_cella(indice.column());
        return del_file ? QVariant(r.cella(*del_file)) : QVariant();
    }
    const bool esaminata = n < esaminato.rifiuti.size();
    const bool rifiutata = esaminata && !esaminato.rifiuti[n].isEmpty();
    if (ruolo == Qt::UserRole) return rifiutata;
    if (ruolo != Qt::DisplayRole && ruolo != Qt::ToolTipRole) return {};
    switch (indice.column()) {
    case riga:
        return qlonglong(r.riga);
    case codice:
        // As the job takes it (upper-cased), once checked.
        return n < esaminato.voci.size() ? esaminato.voci[n].codice()
                                         : r.cella(colonna_elenco::codice);
    case descrizione:
        return r.cella(colonna_elenco::descrizione);
    case varie:
        return r.cella(colonna_elenco::varie);
    case libero1:
        return r.cella(colonna_elenco::libero1);
    case libero2:
        return r.cella(colonna_elenco::libero2);
    case libero3:
        return r.cella(colonna_elenco::libero3);
    case copie:
        return r.cella(colonna_elenco::copie).isEmpty() ? QStringLiteral("1")
                                                        : r.cella(colonna_elenco::copie);
    case esito:
        return rifiutata ? esaminato.rifiuti[n] : QString();
    }
    return {};
}

QVariant modello_elenco::headerData(int sezione, Qt::Orientation verso, int ruolo) const {
    if (verso != Qt::Horizontal || ruolo != Qt::DisplayRole) return {};
    static const char* const nomi[colonne] = {"Riga",     "Codice",   "Descrizione",
                                              "Varie",    "Libero 1", "Libero 2",
                                              "Libero 3", "Copie",    "Rifiutata perché"};
    return sezione >= 0 && sezione < colonne ? QString::fromUtf8(nomi[sezione]) : QVariant();
}
