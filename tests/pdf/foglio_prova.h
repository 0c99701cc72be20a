#pragma once

#include "render/oggetto_grafico.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// What the PDF tests draw, the same on every target.

// One label with its top-left corner at (X, Y) pixels: the bars of Code 39 "ABC1234567" as the
// renderer draws them (one box a bar), its code text below, and two short texts; between
// inizia_gruppo and fine_gruppo when gruppo is true.
void disegna_etichetta_prova(oggetto_grafico& o, double X, double Y, bool gruppo);

// Pages of etichette labels, 20 to a page (2 x 10, 72 x 23 mm, the default sheet) on A4.
void disegna_foglio_etichette(oggetto_grafico& o, int etichette, bool gruppi);

// A sheet of every kind of drawing on a 3 x 2 inch page: filled boxes, the bars of a symbol,
// corner marks of one and three pixels, texts in several styles; the rows
// between bars_da and bars_a hold only boxes and lines.
struct foglio_prova {
    static constexpr int larghezza_pollici = 3;
    static constexpr int altezza_pollici = 2;
    int bars_da = 0;
    int bars_a = 0;
    // Plain texts from bars_a to decorati_da; below, the underlined and struck-out ones.
    int decorati_da = 0;
    struct riquadro {
        int x, y, larghezza, altezza;
    };
    std::vector<riquadro> decorati; // in pixels, as measured on the target
    QStringList testi;              // what the sheet prints, in order
};
foglio_prova disegna_foglio_prova(oggetto_grafico& o, bool gruppi);

// A tool's exit status and everything it wrote; -1 when it could not be run.
struct esito_strumento {
    int stato = -1;
    QString uscita;
};
esito_strumento esegui_strumento(const QString& programma, const QStringList& argomenti);
