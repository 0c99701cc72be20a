/*
 * Shows a message box described by a numeric style and returns the numeric answer of the button
 * pressed. prepara splits the style with scomponi_stile, builds the box and records which answer
 * each button stands for; mostra runs it and looks the clicked button up in that record. Box and
 * record travel together in scatola, because the record's keys are buttons the box owns.
 */
#include "messaggi_qt.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

// Answers without a case of their own become No.
QMessageBox::StandardButton pulsante(int risposta) {
    switch (risposta) {
    case risposta_ok:
        return QMessageBox::Ok;
    case risposta_annulla:
        return QMessageBox::Cancel;
    case risposta_interrompi:
        return QMessageBox::Abort;
    case risposta_riprova:
        return QMessageBox::Retry;
    case risposta_ignora:
        return QMessageBox::Ignore;
    case risposta_si:
        return QMessageBox::Yes;
    default:
        return QMessageBox::No;
    }
}

QMessageBox::Icon icona(icona_messaggio i) {
    switch (i) {
    case icona_messaggio::critica:
        return QMessageBox::Critical;
    case icona_messaggio::domanda:
        return QMessageBox::Question;
    case icona_messaggio::esclamativa:
        return QMessageBox::Warning;
    case icona_messaggio::informativa:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

messaggi_qt::scatola messaggi_qt::prepara(const QString& testo, int stile,
                                          const QString& titolo) const {
    const forma_messaggio forma = scomponi_stile(stile);
    scatola s;
    QString righe = testo;
    righe.replace(a_capo, QStringLiteral("\n"));
    s.box = std::make_unique<QMessageBox>(icona(forma.icona), titolo, righe, QMessageBox::NoButton,
                                          genitore);
    // Plain text keeps Qt from guessing rich text, so a message holding tags or a < sign appears
    // as written.
    s.box->setTextFormat(Qt::PlainText);
    for (std::size_t i = 0; i < forma.pulsanti.size(); ++i) {
        QPushButton* b = s.box->addButton(pulsante(forma.pulsanti[i]));
        // The answer is kept by button pointer, so mostra needs no reverse of pulsante.
        s.risposte[b] = forma.pulsanti[i];
        if (i == forma.predefinito) s.box->setDefaultButton(b);
    }
    // The close box answers as the last button would (No, Cancel or OK).
    s.box->setEscapeButton(s.box->buttons().back());
    return s;
}

int messaggi_qt::mostra(const QString& testo, int stile, const QString& titolo) {
    scatola s = prepara(testo, stile, titolo);
    // exec blocks until the box closes; s must live past it, since clickedButton points into the
    // box.
    s.box->exec();
    const auto r = s.risposte.find(s.box->clickedButton());
    return r != s.risposte.end() ? r->second : s.risposte.rbegin()->second;
}
