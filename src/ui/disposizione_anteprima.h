#pragma once

#include <QString>

// The preview window's arrangement, in twips: the picture below and right of two bars 255
// twips thick, the horizontal one along the top edge and the vertical one along the left edge.
struct barra_anteprima {
    double Width = 0, Height = 0, Top = 0, Left = 0;
    int Min = 0, Max = 0, SmallChange = 0, LargeChange = 0;
    bool Visible = true;
};
struct disposizione_anteprima {
    double Top = 0, Left = 0;
    QString Caption;
    QString ToolTipText;
    double pic_Top = 0, pic_Left = 0;
    barra_anteprima barra_o; // horizontal, along the top edge
    barra_anteprima barra_v; // vertical, along the left edge
};

// The arrangement for a picture of that size in a window of that inner size.
disposizione_anteprima disponi_anteprima(double scale_width, double scale_height, double pic_width,
                                         double pic_height);

// The preview window's title: the program's titles and its date.
QString titolo_anteprima();
