// The two-dimensional and GS1 types drawn by our renderer against libzint's own rendering of the
// same input (its raster output), module for module.
#include "encoding/codifica.h"
#include "platform/immagine.h"
#include "render/disegna_barre.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets a unique_ptr own the symbol, so ZBarcode_Delete frees it together with its bitmap however
// the function is left.
struct elimina {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// libzint's raster of the input, 2 pixels a module: true for each dark module, row by row, read
// at the modules' centres from its first dark pixel.
std::vector<std::vector<bool>> moduli_di_zint(int simbologia, int modo, int eci,
                                              const QByteArray& dati, int righe, int colonne) {
    std::unique_ptr<zint_symbol, elimina> z(ZBarcode_Create());
    z->symbology = simbologia;
    z->input_mode = modo;
    z->eci = eci;
    z->show_hrt = 0;
    z->scale = 1; // 2 pixels a module
    if (simbologia == BARCODE_DATAMATRIX) z->option_3 = DM_SQUARE;
    EXPECT_LT(ZBarcode_Encode_and_Buffer(z.get(),
                                         reinterpret_cast<const unsigned char*>(dati.data()),
                                         int(dati.size()), 0),
              ZINT_ERROR)
        << z->errtxt;
    const auto nero = [&](int x, int y) {
        const unsigned char* p =
            z->bitmap + 3 * (std::size_t(y) * std::size_t(z->bitmap_width) + std::size_t(x));
        return p[0] < 128;
    };
    int x0 = -1, y0 = -1;
    for (int y = 0; y < z->bitmap_height && y0 < 0; ++y)
        for (int x = 0; x < z->bitmap_width; ++x)
            if (nero(x, y)) {
                y0 = y;
                break;
            }
    for (int x = 0; x < z->bitmap_width && x0 < 0; ++x)
        for (int y = 0; y < z->bitmap_height; ++y)
            if (nero(x, y)) {
                x0 = x;
                break;
            }
    std::vector<std::vector<bool>> m(std::size_t(righe),
                                     std::vector<bool>(std::size_t(colonne), false));
    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < colonne; ++c) {
            const int x = x0 + 2 * c, y = y0 + 2 * r;
            m[std::size_t(r)][std::size_t(c)] =
                x < z->bitmap_width && y < z->bitmap_height && nero(x, y);
        }
    return m;
}

} // namespace

TEST(simboli_zint, disegnati_come_li_disegna_zint) {
    const struct {
        const char16_t* tipo;
        QString codice;
        int simbologia, modo;
        QByteArray dati; // the same input as libzint takes it
        int eci = 0;     // and the same ECI: 26 (UTF-8) for text that is not plain ASCII
    } casi[] = {
        {u"DM", QStringLiteral("Lotto 12/b città"), BARCODE_DATAMATRIX, UNICODE_MODE,
         QStringLiteral("Lotto 12/b città").toUtf8(), 26},
        {u"QR", QStringLiteral("https://esempio.it/?a=1&b=ü"), BARCODE_QRCODE, UNICODE_MODE,
         QStringLiteral("https://esempio.it/?a=1&b=ü").toUtf8(), 26},
        {u"QR", QStringLiteral("東京"), BARCODE_QRCODE, UNICODE_MODE,
         QStringLiteral("東京").toUtf8(), 26},
        // Plain ASCII as the library makes it by itself, with no ECI.
        {u"DM", QStringLiteral("Lotto 12/b ABC"), BARCODE_DATAMATRIX, UNICODE_MODE,
         "Lotto 12/b ABC"},
        {u"QR", QStringLiteral("https://esempio.it/?a=1&b=2"), BARCODE_QRCODE, UNICODE_MODE,
         "https://esempio.it/?a=1&b=2"},
        {u"QR", QStringLiteral("0123456789ABC"), BARCODE_QRCODE, UNICODE_MODE, "0123456789ABC"},
        {u"GS1DM", QStringLiteral("(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1"),
         BARCODE_DATAMATRIX, GS1_MODE | GS1PARENS_MODE,
         "(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1"},
        {u"GS1128", QStringLiteral("(00)380123451234567891"), BARCODE_GS1_128,
         GS1_MODE | GS1PARENS_MODE, "(00)380123451234567891"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.tipo).toStdString());
        const riga_tipo_codifica& tipo = *riga_del_codice(c.tipo);
        const risultato_codifica simbolo = codifica(tipo, c.codice);
        ASSERT_TRUE(simbolo.valido()) << simbolo.messaggio.toStdString();
        const bool matrice = simbolo.matrice.righe > 0;
        const int righe = matrice ? simbolo.matrice.righe : 1;
        const int colonne =
            matrice ? simbolo.matrice.colonne : larghezza_in_moduli(simbolo.strisce);
        ASSERT_GT(colonne, 10);

        // Ours: 5 pixels a module from (20, 20), on white.
        const int p = 5;
        immagine_qt o(600, 600);
        o.Width((colonne + 8) * p * 1440.0 / 600);
        o.Height((righe + 8) * p * 1440.0 / 600 + 100);
        o.ScaleMode(unita_pixel);
        o.DrawWidth(1);
        o.CurrentX(20);
        o.CurrentY(20);
        disegna_barre(o, simbolo, c.codice, &tipo, 40, p, db_sui_punti);
        const QImage& nostra = o.immagine();

        const auto zint = moduli_di_zint(c.simbologia, c.modo, c.eci, c.dati, righe, colonne);
        int diversi = 0;
        for (int r = 0; r < righe; ++r)
            for (int k = 0; k < colonne; ++k) {
                const bool n = qGray(nostra.pixel(20 + k * p + p / 2, 20 + r * p + p / 2)) < 128;
                if (n != zint[std::size_t(r)][std::size_t(k)]) ++diversi;
            }
        EXPECT_EQ(diversi, 0) << righe << "x" << colonne;
        // Nothing dark past the symbol's right edge on its rows.
        for (int r = 0; r < righe; ++r)
            EXPECT_GT(qGray(nostra.pixel(20 + colonne * p + 1, 20 + r * p + p / 2)), 128);
    }
}
