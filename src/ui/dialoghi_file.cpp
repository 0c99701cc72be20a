#include "dialoghi_file.h"

#include "correzione/preferenze.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

void colonne_intere(QFileDialog& d) {
    // Qt's widths leave "Dimensione" and "Data di modifica" cut in Italian: every column after
    // the name is at least as wide as its heading.
    auto* dettagli = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!dettagli) return; // the desktop's own dialog
    QHeaderView* intestazione = dettagli->header();
    for (int i = 1; i < intestazione->count(); ++i)
        intestazione->resizeSection(
            i, std::max(intestazione->sectionSize(i), intestazione->sectionSizeHint(i)));
}

dialoghi_file_qt::dialoghi_file_qt(QString file_impostazioni)
    : impostazioni(file_impostazioni.isEmpty() ? archivio_correzioni::file_predefinito()
                                               : std::move(file_impostazioni)) {}

QString dialoghi_file_qt::cartella_iniziale() const {
    const QString ultima = archivio_preferenze(impostazioni).cartella();
    return ultima.isEmpty() ? QDir::homePath() : ultima;
}

QString dialoghi_file_qt::scelto(QFileDialog& d) const {
    colonne_intere(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString file = d.selectedFiles().constFirst();
    // A folder that cannot be kept costs only the next dialog's start.
    archivio_preferenze(impostazioni).salva_cartella(QFileInfo(file).absolutePath());
    return file;
}

QString dialoghi_file_qt::file_da_aprire(const QString& titolo, const QString& filtro,
                                         QWidget* genitore) {
    QFileDialog d(genitore, titolo, cartella_iniziale(), filtro);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return scelto(d);
}

QString dialoghi_file_qt::file_da_salvare(const QString& titolo, const QString& filtro,
                                          QWidget* genitore) {
    QFileDialog d(genitore, titolo, cartella_iniziale(), filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without one gets the first filter's extension.
    d.setDefaultSuffix(QStringLiteral("ini"));
    return scelto(d);
}
