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

// Every one of them starts in the folder the last one was left in (kept in the settings file),
// the user's home the first time: never the folder the program was started from.
class dialoghi_file_qt : public dialoghi_file {
  public:
    explicit dialoghi_file_qt(QString file_impostazioni = {});
    QString file_da_aprire(const QString& titolo, const QString& filtro,
                           QWidget* genitore) override;
    QString file_da_salvare(const QString& titolo, const QString& filtro,
                            QWidget* genitore) override;

  private:
    QString cartella_iniziale() const;
    // The file chosen, its folder kept for the next dialog.
    QString scelto(QFileDialog& d) const;

    QString impostazioni;
};

// Widens the columns of Qt's own file dialog so that each heading shows whole.
void colonne_intere(QFileDialog& d);
