#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

// The check a field makes when the focus is about to leave it. A field's Validate handler runs
// before the focus moves to a control that causes validation, whether by mouse click, mouse
// wheel, Tab, Shift+Tab or an access key; setting cancel keeps the focus in the field, and the
// control the user was going to does not act (a click on a button does not press it). Moving the
// focus from code, and going to a control marked not to cause validation, run no check.
class convalida_uscita : public QObject {
  public:
    using gestore = std::function<void(bool& cancel)>;

    // Watches the controls of this window.
    explicit convalida_uscita(QWidget* finestra);
    ~convalida_uscita() override;

    void Validate(QWidget* campo, gestore g);
    void CausesValidation(QWidget* controllo, bool si);

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // False when the field with the focus refuses to let it go towards verso.
    bool lascia_verso(QWidget* verso);
    QWidget* destinatario_del_clic(QWidget* sotto) const;
    QWidget* destinatario_della_rotella(QWidget* sotto) const;
    QWidget* prossimo_con_tab(QWidget* da, bool avanti) const;

    QPointer<QWidget> finestra;
    QHash<QWidget*, gestore> gestori;
    QSet<QWidget*> senza_convalida;
    bool in_corso = false;
};
