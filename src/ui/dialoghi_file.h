#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The standard dialogs that choose a file to open or to save, behind an interface a test
// answers. Each returns the file chosen, or the empty text when cancelled.
class dialoghi_file {
  public:
    virtual ~dialoghi_file() = default;
    virtual QString file_da_aprire(const QString& titolo, const QString& filtro,
                                   QWidget* genitore) = 0;
    virtual QString file_da_salvare(const QString& titolo, const QString& filtro,
                                    QWidget* genitore) = 0;
};

class dialoghi_file_qt : public dialoghi_file {
  public:
    QString file_da_aprire(const QString& titolo, const QString& filtro,
                           QWidget* genitore) override;
    QString file_da_salvare(const QString& titolo, const QString& filtro,
                            QWidget* genitore) override;
};

// Widens the columns of Qt's own file dialog so that each heading shows whole.
void colonne_intere(QFileDialog& d);
