#include "dialoghi_file.h"

#include <QFileDialog>

QString dialoghi_file_qt::file_da_aprire(const QString& titolo, const QString& filtro,
                                         QWidget* genitore) {
    return QFileDialog::getOpenFileName(genitore, titolo, QString(), filtro);
}

QString dialoghi_file_qt::file_da_salvare(const QString& titolo, const QString& filtro,
                                          QWidget* genitore) {
    QFileDialog d(genitore, titolo, QString(), filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without one gets the first filter's extension.
    d.setDefaultSuffix(QStringLiteral("ini"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}
