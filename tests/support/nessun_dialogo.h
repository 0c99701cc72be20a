#pragma once

#include "servizi/dialoghi.h"

#include <optional>

// The window's common dialogs for a test, none of them shown: the font dialog is cancelled,
// the print dialog answers OK (Cancel when annulla) and counts the times it was asked.
class nessun_dialogo : public dialoghi_comuni {
  public:
    std::optional<carattere_font> scegli_font(const carattere_font&, QWidget*) override {
        return std::nullopt;
    }
    bool scegli_stampante(QPrinter&, QWidget*) override {
        ++stampanti_chieste;
        return !annulla;
    }
    int stampanti_chieste = 0;
    bool annulla = false;
};
