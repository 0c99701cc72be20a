#include "convalida.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

convalida_uscita::convalida_uscita(QWidget* f) : QObject(f), finestra(f) {
    // Keys and access keys pass through the application; mouse presses are caught at the
    // window, before Qt moves the focus to the widget under the pointer.
    qApp->installEventFilter(this);
    finestra->winId();
    finestra->windowHandle()->installEventFilter(this);
}

convalida_uscita::~convalida_uscita() {
    qApp->removeEventFilter(this);
}

void convalida_uscita::Validate(QWidget* campo, gestore g) {
    gestori.insert(campo, std::move(g));
}

void convalida_uscita::CausesValidation(QWidget* controllo, bool si) {
    if (si)
        senza_convalida.remove(controllo);
    else
        senza_convalida.insert(controllo);
}

bool convalida_uscita::lascia_verso(QWidget* verso) {
    if (in_corso || !verso) return true;
    QWidget* campo = QApplication::focusWidget();
    const auto g = gestori.constFind(campo);
    if (g == gestori.constEnd()) return true;
    if (verso == campo || campo->isAncestorOf(verso) || senza_convalida.contains(verso))
        return true;
    bool cancel = false;
    in_corso = true;
    (*g)(cancel);
    in_corso = false;
    if (cancel) campo->setFocus(Qt::OtherFocusReason);
    return !cancel;
}

QWidget* convalida_uscita::destinatario_del_clic(QWidget* w) const {
    for (; w && w != finestra; w = w->parentWidget())
        if ((w->focusPolicy() & Qt::ClickFocus) || qobject_cast<QAbstractButton*>(w)) return w;
    return nullptr;
}

QWidget* convalida_uscita::destinatario_della_rotella(QWidget* w) const {
    // As Qt gives the focus on a wheel turn: the first control upwards that takes it, unless
    // one that already has the focus comes first.
    for (; w && w != finestra; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) return w;
        if (w->hasFocus()) return nullptr;
    }
    return nullptr;
}

QWidget* convalida_uscita::prossimo_con_tab(QWidget* da, bool avanti) const {
    for (QWidget* w = avanti ? da->nextInFocusChain() : da->previousInFocusChain(); w && w != da;
         w = avanti ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            finestra->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

bool convalida_uscita::eventFilter(QObject* oggetto, QEvent* evento) {
    if (!finestra) return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (oggetto != finestra->windowHandle()) return false;
        const auto* m = static_cast<QMouseEvent*>(evento);
        QWidget* sotto = finestra->childAt(m->position().toPoint());
        return !lascia_verso(destinatario_del_clic(sotto));
    }
    case QEvent::Wheel: {
        // Turning the wheel over a control moves the focus to it and changes it: a refusal
        // stops both.
        if (oggetto != finestra->windowHandle()) return false;
        const auto* r = static_cast<QWheelEvent*>(evento);
        QWidget* sotto = finestra->childAt(r->position().toPoint());
        return !lascia_verso(destinatario_della_rotella(sotto));
    }
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(oggetto);
        if (!w || w != QApplication::focusWidget() || !gestori.contains(w)) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        const bool tab = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        const bool indietro = k->key() == Qt::Key_Backtab ||
                              (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
        if (!tab && !indietro) return false;
        return !lascia_verso(prossimo_con_tab(w, tab));
    }
    case QEvent::Shortcut: {
        auto* w = qobject_cast<QWidget*>(oggetto);
        if (!w || !finestra->isAncestorOf(w)) return false;
        // An access key on a label takes the focus to its field.
        if (auto* etichetta = qobject_cast<QLabel*>(w); etichetta && etichetta->buddy())
            w = etichetta->buddy();
        return !lascia_verso(w);
    }
    default:
        return false;
    }
}
