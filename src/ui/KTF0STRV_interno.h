#pragma once

// What the parts of the main window (KTF0STRV_*.cpp) share: the window's own font, the sheet's
// measures in twips, a field's text put in at its precision.

#include <QFont>
#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QString>

// The window's own font, in place of "MS Sans Serif" 8.25 bold.
QFont font_finestra(bool grassetto);

// The sheet of the designed controls (7365 x 6060 twips) with the new rows below them, one
// line apart; a hidden row leaves no gap.
inline constexpr int larghezza_progetto = 7365;
inline constexpr int alto_nuova_riga = 6135;
inline constexpr int passo_riga = 345;

// The new row a control's designed top lies in, from 0; -1 for the designed controls above
// them.
inline int riga_nuova(int alto) {
    return alto < alto_nuova_riga ? -1 : (alto - alto_nuova_riga) / passo_riga;
}

// A field's typing limit, kept where a longer value it is given needs a longer one.
inline constexpr const char* limite_digitazione = "limite_digitazione";

// A template's or a job file's value at its precision ("138,99" in a five-character field):
// the limit is for typing, and comes back with the next value that fits it.
void metti_testo(QLineEdit& casella, const QString& testo);

// The window with the window manager's frame, and that frame; the window alone, and no frame,
// while Qt does not know the frame.
QRect con_cornice(const QWidget& w);
QMargins cornice_attuale(const QWidget& w);

// How many places in a row outside the screen the window is brought back from.
inline constexpr int massimo_riportate = 20;
