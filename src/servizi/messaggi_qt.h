#pragma once

#include "common/messaggi.h"

#include <QMessageBox>

#include <map>
#include <memory>

class QWidget;

// The width a message box takes at least so that a window manager's frame shows all of its
// title.
int larghezza_per_il_titolo(const QString& titolo, const QWidget& finestra);

// The real message box: buttons, icon and default button as the style selects them.
class messaggi_qt : public finestra_messaggi {
  public:
    explicit messaggi_qt(QWidget* padre = nullptr) : genitore(padre) {}
    int mostra(const QString& testo, int stile, const QString& titolo) override;

    // The box for a message, not yet shown, and the answer code of each of its buttons.
    struct scatola {
        std::unique_ptr<QMessageBox> box;
        std::map<QAbstractButton*, int> risposte;
    };
    scatola prepara(const QString& testo, int stile, const QString& titolo) const;

  private:
    QWidget* genitore;
};
