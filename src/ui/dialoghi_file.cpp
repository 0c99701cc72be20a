#include "dialoghi_file.h"

#include <QFileDialog>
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

namespace {

// The file chosen in the dialog, or the empty text when cancelled.
QString scelto(QFileDialog& d) {
    colonne_intere(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

} // namespace

QString dialoghi_file_qt::file_da_aprire(const QString& titolo, const QString& filtro,
                                         QWidget* genitore) {
    QFileDialog d(genitore, titolo, QString(), filtro);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return scelto(d);
}

QString dialoghi_file_qt::file_da_salvare(const QString& titolo, const QString& filtro,
                                          QWidget* genitore) {
    QFileDialog d(genitore, titolo, QString(), filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without one gets the first filter's extension.
    d.setDefaultSuffix(QStringLiteral("ini"));
    return scelto(d);
}
