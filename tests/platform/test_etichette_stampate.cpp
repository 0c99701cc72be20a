// The tests' reader of what a label printer gets: ZPL graphics and DYMO lines back into pictures.
#include "support/etichette_stampate.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

namespace {

// A picture as rows of '#' (black) and '.' (white).
QStringList righe(const QImage& immagine) {
    QStringList r;
    for (int y = 0; y < immagine.height(); ++y) {
        QString riga;
        for (int x = 0; x < immagine.width(); ++x)
            riga += qGray(immagine.pixel(x, y)) < 128 ? u'#' : u'.';
        r << riga;
    }
    return r;
}

QByteArray formato(const char* grafica) {
    return QByteArray(grafica) + "^XA\n^FO0,0^XGR:A.GRF,1,1^FS\n^XZ\n";
}

struct caso_zpl {
    const char* nota;
    QByteArray zpl;
    QStringList attese; // the rows of the one label
};

// A case as gtest names it in its output: its note.
void PrintTo(const caso_zpl& c, std::ostream* os) {
    *os << c.nota;
}

class grafica_zpl : public ::testing::TestWithParam<caso_zpl> {};

TEST_P(grafica_zpl, diventa_le_sue_righe) {
    const etichette_lette lette = etichette_zpl(GetParam().zpl);
    ASSERT_TRUE(lette.errore.isEmpty()) << lette.errore.toStdString();
    ASSERT_EQ(lette.etichette.size(), 1u);
    EXPECT_EQ(righe(lette.etichette.front()), GetParam().attese);
}

// The counts and fills as ZPL II's compression scheme defines them (G-Y 1-19, g-z 20-400, ","
// white to the row's end, "!" black to the row's end, ":" the row before again).
INSTANTIATE_TEST_SUITE_P(
    compressione, grafica_zpl,
    ::testing::Values(
        caso_zpl{"plain digits", formato("~DGR:A.GRF,2,1,\nF0\n0F\n"), {"####....", "....####"}},
        caso_zpl{"I = three of the next digit",
                 formato("~DGR:A.GRF,4,2,IF0HF00"),
                 {"############....", "########........"}},
        caso_zpl{"',' ends a row white, '!' black",
                 formato("~DGR:A.GRF,4,2,F,G0!"),
                 {"####............", "....############"}},
        caso_zpl{"':' repeats the row before",
                 formato("~DGR:A.GRF,6,2,0F0F::"),
                 {"....####....####", "....####....####", "....####....####"}},
        caso_zpl{"g = 20, gI = 23",
                 formato("~DGR:A.GRF,12,12,gIF8"),
                 {QString(92, u'#') + QStringLiteral("#...")}},
        caso_zpl{"^PW cuts the row's padding",
                 "~DGR:A.GRF,2,2,FFFF^XA^PW10^FO0,0^XGR:A.GRF,1,1^FS^XZ",
                 {"##########"}}),
    [](const ::testing::TestParamInfo<caso_zpl>& i) { return std::to_string(i.index); });

TEST(etichette_zpl, pq_stampa_l_etichetta_tante_volte_e_il_formato_senza_grafica_nessuna) {
    const etichette_lette lette = etichette_zpl(
        "~DGR:A.GRF,1,1,F0^XA^PQ3, 0, 0, N^FO0,0^XGR:A.GRF,1,1^FS^XZ^XA^IDR:A.GRF^FS^XZ");
    ASSERT_TRUE(lette.errore.isEmpty()) << lette.errore.toStdString();
    ASSERT_EQ(lette.etichette.size(), 3u);
    for (const QImage& e : lette.etichette)
        EXPECT_EQ(righe(e), QStringList{"####...."});
}

TEST(etichette_zpl, cio_che_non_torna_e_un_errore) {
    for (const char* zpl : {
             "~DGR:A.GRF,2,1,:F0",                    // ':' with no row before
             "~DGR:A.GRF,1,1,FFF",                    // a row longer than its bytes
             "~DGR:A.GRF,2,1,F0",                     // fewer rows than announced
             "~DGR:A.GRF,3,2,F0",                     // not whole rows
             "~DGR:A.GRF,1,1,F#",                     // a character that is no digit nor count
             "^XA^FO0,0^XGR:B.GRF,1,1^FS^XZ",         // a graphic never stored
             "~DGR:A.GRF,1,1,F0^XA^XGR:A.GRF,1,1^FS", // a format not ended
         })
        EXPECT_FALSE(etichette_zpl(zpl).errore.isEmpty()) << zpl;
}

QByteArray dymo(std::initializer_list<int> byte) {
    QByteArray b;
    for (const int v : byte)
        b.append(char(v));
    return b;
}

constexpr int esc = 0x1b, syn = 0x16;

TEST(etichette_dymo, righe_salti_e_fine_etichetta) {
    // Reset with its padding, length 4 lines, 1 byte a line, darkness, roll, a line, one white
    // line skipped, a line, the end; then a second label of one line.
    const QByteArray dati = dymo({esc, esc, esc, '@', esc, 'L',  0,   4,    esc, 'D', 1,   esc,
                                  'e', esc, 'q', '1', syn, 0xF0, esc, 'f',  1,   1,   syn, 0x0F,
                                  esc, 'E', esc, 'L', 0,   1,    syn, 0x81, esc, 'E'});
    const etichette_lette lette = etichette_dymo(dati);
    ASSERT_TRUE(lette.errore.isEmpty()) << lette.errore.toStdString();
    ASSERT_EQ(lette.etichette.size(), 2u);
    EXPECT_EQ(righe(lette.etichette[0]),
              (QStringList{"####....", "........", "....####", "........"}));
    EXPECT_EQ(righe(lette.etichette[1]), QStringList{"#......#"});
}

TEST(etichette_dymo, cio_che_non_torna_e_un_errore) {
    for (const QByteArray& dati : {
             dymo({syn, 0xFF}),                                             // a line before ESC D
             dymo({esc, 'D', 2, syn, 0xFF}),                                // a line cut short
             dymo({esc, 'D', 1, syn, 0xFF, esc, 'E'}),                      // no length
             dymo({esc, 'L', 0, 1, esc, 'D', 1, syn, 1, syn, 2, esc, 'E'}), // too many lines
             dymo({esc, 'Z'}),                                              // an unknown command
             dymo({esc, 'L', 0, 1, esc, 'D', 1, syn, 1}),                   // no end of label
         })
        EXPECT_FALSE(etichette_dymo(dati).errore.isEmpty()) << dati.toHex().toStdString();
}

TEST(misure_delle_barre, la_riga_delle_barre_e_i_loro_punti) {
    // Bars of 2, 1 and 3 dots over 6 rows, and a row of "text" below them.
    QImage e(12, 8, QImage::Format_Grayscale8);
    e.fill(255);
    for (int y = 0; y < 6; ++y)
        for (const int x : {2, 3, 5, 7, 8, 9})
            e.setPixel(x, y, qRgb(0, 0, 0));
    e.setPixel(0, 7, qRgb(0, 0, 0));
    EXPECT_EQ(riga_delle_barre(e), 3);
    EXPECT_EQ(elementi_della_riga(e, 3), (std::vector<int>{2, 1, 1, 1, 3}));
    EXPECT_EQ(elementi_della_riga(e, 6), std::vector<int>{});
    QImage vuota(4, 4, QImage::Format_Grayscale8);
    vuota.fill(255);
    EXPECT_EQ(riga_delle_barre(vuota), -1);
}

} // namespace
