#pragma once

#include "render/oggetto_grafico.h"

#include <optional>

class QFont;
class QFontDialog;
class QPrinter;
class QWidget;

// The standard font and print dialogs, behind an interface a test answers.
class dialoghi_comuni {
  public:
    virtual ~dialoghi_comuni() = default;
    // The font dialog, opened on iniziale; the font chosen, or nothing when cancelled.
    virtual std::optional<carattere_font> scegli_font(const carattere_font& iniziale,
                                                      QWidget* genitore) = 0;
    // The print dialog on the program's printer; what it changes stays in the printer.
    // True when the user confirmed a choice (OK), false when the dialog was cancelled.
    virtual bool scegli_stampante(QPrinter& printer, QWidget* genitore) = 0;
};

class dialoghi_qt : public dialoghi_comuni {
  public:
    std::optional<carattere_font> scegli_font(const carattere_font& iniziale,
                                              QWidget* genitore) override;
    bool scegli_stampante(QPrinter& printer, QWidget* genitore) override;
};

// The font as the font dialog finds it in its lists: with the style name of the family's own
// font files ("Regular", "Bold"), so the dialog opens on that style and OK unchanged gives the
// same font back.
QFont font_per_dialogo(const carattere_font& f);
// The style names the font files give (in English) shown through Qt's Italian translations
// where they have them ("Grassetto Corsivo"); the dialog still works with the files' names.
QString stile_in_italiano(const QString& stile);
void stili_in_italiano(QFontDialog& dialogo);

// The system beep; a test may put its own in place.
void segnale_acustico();
void imposta_segnale_acustico(void (*segnale)());
