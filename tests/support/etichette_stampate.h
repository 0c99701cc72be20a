#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// What a label printer would print, read back from the bytes its driver sent it: one picture a
// label, in the printer's own dots (grey, 0 black and 255 white), top of the label at the top.

struct etichette_lette {
    std::vector<QImage> etichette; // in the order they come out, copies included
    QString errore;                // empty when the bytes were understood to their end
};

// ZPL II, as CUPS's rastertolabel and LPrint send it: graphics stored with ~DG (hexadecimal
// rows in ZPL's compression: G to Y and g to z repeat the next digit 1 to 19 and 20 to 400
// times, "," ends a row with white, "!" with black, ":" repeats the row before), each printed
// by a ^XA ... ^XG ... ^XZ label format, ^PQ times, cut to its ^PW print width.
etichette_lette etichette_zpl(const QByteArray& dati);

// The DYMO LabelWriter's commands, as rastertolabel sends them: ESC L (label length in dots),
// ESC D (bytes a line), ESC f 1 n (n white lines), SYN and a line's bytes, ESC E (the label
// ends); the darkness, roll and reset commands are read past.
etichette_lette etichette_dymo(const QByteArray& dati);

// The widths in dots of the bars and spaces met along row riga of a picture, from the first
// black dot to the last.
std::vector<int> elementi_della_riga(const QImage& etichetta, int riga);

// The row through the middle of the tallest run of rows that hold black dots and are all
// alike: the bars of a one-dimensional symbol; -1 when there is none.
int riga_delle_barre(const QImage& etichetta);
