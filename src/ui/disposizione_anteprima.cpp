#include "disposizione_anteprima.h"

#include "common/messaggi.h"
#include "common/versione.h"

#include <cmath>

QString titolo_anteprima() {
    return titolo_versione + QStringLiteral(" (") + QLatin1String(versione_programma::data) + u')';
}


disposizione_anteprima disponi_anteprima(double scale_width, double scale_height, double pic_width,
                                         double pic_height) {
    disposizione_anteprima d;
    d.Top = 0;
    d.Left = 0;
    d.Caption = titolo_anteprima();
    d.ToolTipText =
        QStringLiteral("Per procedere, chiudi cliccando qui o sulla X in alto a destra.");
    d.barra_v.Width = 255;
    d.barra_o.Height = 255;
    d.pic_Top = d.barra_o.Height;
    d.pic_Left = d.barra_v.Width;
    d.barra_v.Height = scale_height - d.barra_o.Height;
    d.barra_v.Top = d.barra_o.Height;
    d.barra_v.Left = 0;
    d.barra_o.Width = scale_width - d.barra_v.Width;
    d.barra_o.Top = 0;
    d.barra_o.Left = d.barra_v.Width;
    // Halves to the even neighbour. The ranges are whole twips; a page of more than 32767
    // twips still scrolls all the way, since our bars are not limited to 16 bits.
    const auto intero = [](double v) { return int(std::nearbyint(v)); };
    // A bar shows when the picture is larger than the room left to it beside the other bar.
    const auto imposta = [&](barra_anteprima& b, double dimensione, double spazio) {
        b.Min = 0;
        b.Max = intero(dimensione);
        b.SmallChange = intero(b.Max / 100.0);
        b.LargeChange = intero(b.Max / 10.0);
        b.Visible = dimensione > spazio;
    };
    imposta(d.barra_v, pic_height, scale_height - d.pic_Top);
    imposta(d.barra_o, pic_width, scale_width - d.pic_Left);
    return d;
}

