/*
 * Carries the program's font and printer choices through Qt's modal dialogs, and sends the alert
 * sound through a replaceable function.
 */
#include "dialoghi.h"

#include <QApplication>
#include <QFontDialog>
#include <QPrintDialog>

std::optional<carattere_font> dialoghi_qt::scegli_font(const carattere_font& iniziale,
                                                       QWidget* genitore) {
    QFont f(iniziale.Name);
    // Qt wants a point size above zero, so a font without one opens the dialog at 10.
    f.setPointSizeF(iniziale.Size > 0 ? iniziale.Size : 10);
    f.setBold(iniziale.Bold);
    f.setItalic(iniziale.Italic);
    f.setUnderline(iniziale.Underline);
    f.setStrikeOut(iniziale.Strikethrough);
    bool ok = false;
    const QFont scelto = QFontDialog::getFont(&ok, f, genitore);
    if (!ok) return std::nullopt;
    // Starting from the initial font keeps whatever the lines below do not set.
    carattere_font r = iniziale;
    r.Name = scelto.family();
    r.Size = scelto.pointSizeF();
    r.Bold = scelto.bold();
    r.Italic = scelto.italic();
    r.Underline = scelto.underline();
    r.Strikethrough = scelto.strikeOut();
    return r;
}

void dialoghi_qt::scegli_stampante(QPrinter& printer, QWidget* genitore) {
    QPrintDialog dialogo(&printer, genitore);
    dialogo.exec();
}

namespace {
void beep_di_sistema() {
    QApplication::beep();
}
void (*segnale_attuale)() = beep_di_sistema;
} // namespace

void segnale_acustico() {
    segnale_attuale();
}
void imposta_segnale_acustico(void (*segnale)()) {
    // Null restores the system beep, so segnale_acustico always has a function to call.
    segnale_attuale = segnale ? segnale : beep_di_sistema;
}
