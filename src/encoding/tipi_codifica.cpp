#include "tipi_codifica.h"

#include "codice_128.h"
#include "codice_39.h"
#include "due_di_cinque.h"
#include "ean_upc.h"
#include "gs1.h"

#include "common/testo.h"

namespace {

// Fixes the variant, so that the encoder fits the table's one-argument column.
risultato_codifica barre_2_5(QStringView c) {
    return codifica_2_5(c, variante_2_5::barre);
}
risultato_codifica industrial_2_5(QStringView c) {
    return codifica_2_5(c, variante_2_5::industrial);
}

// For types with no check digit to compare in the typed code. UPC-A is among them: its 11 digits
// leave the check digit out and the encoder computes it.
int nessuna_cifra(QStringView) {
    return -1;
}

// EAN: the standard's modulo-10 digit over all but the last digit.
int cifra_ean(QStringView codice) {
    // At least one digit must remain once the check digit is taken off. For "96385074" the sum
    // over 9638507 is 86, which gives 4.
    if (codice.size() < 2) return -1;
    return cifra_controllo_ean(codice.left(codice.size() - 1));
}

// The pharmaceutical code: odd places as they are, even places doubled with the digits of the
// product added, over the first eight digits.
int cifra_32(QStringView codice) {
    // Eight digits and the check digit; any other length has no expected digit.
    if (codice.size() != 9) return -1;
    int somma = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const int cifra = codice[i].unicode() - u'0';
        if (i % 2 == 0) {
            somma += cifra;
        } else {
            // Adds the digits of the product, not the product: 7 doubled is 14 and counts 1 + 4 =
            // 5.
            const int doppio = 2 * cifra;
            somma += doppio / 10 + doppio % 10;
        }
    }
    // The remainder itself is the digit, not its complement to 10 as in EAN: 01234567 sums to 26
    // and gives 6.
    return somma % 10;
}

// One group of every character from the first cell on, with its white band.
disposizione_testo in_fila(double prima, double passo, double fine_fascia) {
    // A count of -1 takes all the characters from index 0. The first one starts at prima, and each
    // next one is passo further on.
    return {{{0, -1, prima}}, passo, {{prima, fine_fascia}}};
}

// Each digit advances 14, so three digits have a band from 10 to 52.
disposizione_testo testo_barre_2_5(qsizetype n) {
    return in_fila(10, 14, 10 + 14.0 * n);
}
disposizione_testo testo_industrial_2_5(qsizetype n) {
    disposizione_testo d = in_fila(4, 14, 4 + 14.0 * n);
    d.a_tre_mm_dal_fondo = true;
    return d;
}
// Each digit advances 9, so four digits have a band from 4 to 40.
disposizione_testo testo_interleaved_2_5(qsizetype n) {
    return in_fila(4, 9, 4 + 9.0 * n);
}
// The band ends one short of n full steps: two characters run from 16 to 47, not 48.
disposizione_testo testo_39(qsizetype n) {
    return in_fila(16, 16, 15 + 16.0 * n);
}
// Nine digits spread over the six Code 39 characters that carry them.
disposizione_testo testo_32(qsizetype) {
    // Six characters of 16 make 96, and 96 / 9 is about 10.667, the step used here. The band's end
    // is that of testo_39 for six characters: 15 + 16 * 6 = 111.
    return in_fila(16, 16 * 0.66667, 111);
}
// Each group is first character, count and start. Four digits of 7 modules fill 3 to 31, the
// centre guard takes 5, and the other four fill 36 to 64.
disposizione_testo testo_ean8(qsizetype) {
    return {{{0, 4, 3}, {4, 4, 36}}, 7, {{3, 31}, {36, 64}}, false, true};
}
// The first digit is in no group, as it has no bars of its own and only selects the parity. The
// halves are 6 * 7 = 42 modules wide: 3 to 45 and 50 to 92.
disposizione_testo testo_ean13(qsizetype) {
    return {{{1, 6, 3}, {7, 6, 50}}, 7, {{3, 45}, {50, 92}}, true, true};
}
// The groups hold typed digits 2 to 6 and 7 to 11. The first digit's bars (3 to 10) and the
// computed digit's (85 to 92) lie outside the bands.
disposizione_testo testo_upca(qsizetype) {
    disposizione_testo d{{{1, 5, 10}, {6, 5, 50}}, 7, {{10, 45}, {50, 85}}, true, true};
    d.cifra_calcolata_a_destra = true;
    return d;
}
// The start character takes the first 11 modules, then each character of the text takes 11 more.
disposizione_testo testo_128(qsizetype n) {
    return in_fila(11, 11, 11 + 11.0 * n);
}
// No groups and no bands: the text is placed as a whole, whatever its length.
disposizione_testo testo_centrato(qsizetype) {
    disposizione_testo d{{}, 0, {}};
    d.centrato = true;
    return d;
}

// The encoder library's types with the encoder's own choices.
template <risultato_codifica (*f)(QStringView, const opzioni_simbolo&)>
risultato_codifica scelta_del_codificatore(QStringView c) {
    // Options left at 0 leave every choice to the encoder. The template turns a two-argument
    // encoder into the one-argument form of the table.
    return f(c, opzioni_simbolo{});
}

} // namespace

// In the list's order. Quiet zones: 10 modules for the 2 of 5 family, Code 39 (so Code 32) and
// Code 128; EAN-13 11 on the left and 7 on the right, EAN-8 7 and 7, UPC-A 9 and 9; Data Matrix
// 1, QR Code 4, GS1-128 10.
const std::array<riga_tipo_codifica, numero_tipi_codifica> tipi_codifica = {{
    {tipo_codifica::barre_2_5, u"2/5BARRE", u"2/5 Barre [2/5BARRE]", true, 0, false, true,
     barre_2_5, nessuna_cifra, testo_barre_2_5, 10, 10, "", false},
    {tipo_codifica::industrial_2_5, u"2/5IND", u"2/5 Industrial [2/5IND]", true, 0, false, true,
     industrial_2_5, nessuna_cifra, testo_industrial_2_5, 10, 10, "", false},
    {tipo_codifica::interleaved_2_5, u"2/5INT", u"2/5 Interleaved [2/5INT]", true, 0, true, true,
     codifica_2_5_interleaved, nessuna_cifra, testo_interleaved_2_5, 10, 10, "ITF", true},
    {tipo_codifica::codice_39, u"39", u"Codice 39 [39]", false, 0, false, true, codifica_39,
     nessuna_cifra, testo_39, 10, 10, "Code39", true},
    {tipo_codifica::codice_32, u"32", u"Codice 32 Parafarmaceutico [32]", true, 9, false, true,
     codifica_32, cifra_32, testo_32, 10, 10, "Code39", true},
    {tipo_codifica::ean8, u"EAN8", u"EAN 8 [EAN8]", true, 8, false, true, codifica_ean8, cifra_ean,
     testo_ean8, 7, 7, "EAN-8", true},
    {tipo_codifica::ean13, u"EAN13", u"EAN 13 [EAN13]", true, 13, false, true, codifica_ean13,
     cifra_ean, testo_ean13, 11, 7, "EAN-13", true},
    {tipo_codifica::upca, u"UPC/A", u"UPC/A [UPC/A]", true, 11, false, true, codifica_upca,
     nessuna_cifra, testo_upca, 9, 9, "UPC-A", true},
    {tipo_codifica::codice_128b, u"128B", u"Codice 128 (Codifica B) [128B]", false, 0, false, false,
     codifica_128b, nessuna_cifra, testo_128, 10, 10, "Code128", true},
    {tipo_codifica::data_matrix, u"DM", u"Data Matrix [DM]", false, 0, false, false,
     scelta_del_codificatore<codifica_data_matrix>, nessuna_cifra, testo_centrato, 1, 1,
     "DataMatrix", true, forma_simbolo::matrice, false, true, codifica_data_matrix},
    {tipo_codifica::gs1_data_matrix, u"GS1DM", u"GS1 Data Matrix [GS1DM]", false, 0, false, false,
     scelta_del_codificatore<codifica_gs1_data_matrix>, nessuna_cifra, testo_centrato, 1, 1,
     "DataMatrix", true, forma_simbolo::matrice, true, false, codifica_gs1_data_matrix},
    {tipo_codifica::qr, u"QR", u"QR Code [QR]", false, 0, false, false,
     scelta_del_codificatore<codifica_qr>, nessuna_cifra, testo_centrato, 4, 4, "QRCode", true,
     forma_simbolo::matrice, false, true, codifica_qr},
    {tipo_codifica::gs1_128, u"GS1128", u"GS1-128 [GS1128]", false, 0, false, false,
     scelta_del_codificatore<codifica_gs1_128>, nessuna_cifra, testo_centrato, 10, 10, "Code128",
     true, forma_simbolo::strisce, true, false, codifica_gs1_128},
}};

// The enum value is used directly as the index, so a row out of enum order would silently give
// another type's data.
const riga_tipo_codifica& riga_di(tipo_codifica tipo) {
    return tipi_codifica[std::size_t(tipo)];
}

// Returns the digit that should stand in place of the typed one, or -1 when there is nothing to
// correct. GS1 types have their digit inside an element, so the whole string is examined, and a
// string with a fault gives -1. EAN-8 "96385071" gives 4.
int cifra_da_correggere(const riga_tipo_codifica& tipo, QStringView codice) {
    if (tipo.gs1) return esamina_gs1(codice).cifra_corretta;
    const int attesa = tipo.cifra_attesa(codice);
    // The emptiness test must come before back(), which needs at least one character.
    return attesa >= 0 && !codice.isEmpty() && codice.back() != QChar(u'0' + attesa) ? attesa : -1;
}

QString testo_cifra_da_correggere(const riga_tipo_codifica& tipo, QStringView codice) {
    if (tipo.gs1) {
        const esame_gs1 e = esamina_gs1(codice);
        return e.cifre_errate.empty() ? QString() : testo_cifre_corrette(e);
    }
    const int giusta = cifra_da_correggere(tipo, codice);
    return giusta < 0 ? QString()
                      : QStringLiteral("la cifra corretta è ") + QString::number(giusta);
}

// Only the text searched for goes through maiuscole; the codes in the table are compared as
// written, so a new one must already be in that form. Null when no row has the code.
const riga_tipo_codifica* riga_del_codice(QStringView codice) {
    const QString cercato = maiuscole(codice);
    for (const riga_tipo_codifica& r : tipi_codifica)
        if (QStringView(r.codice.data(), qsizetype(r.codice.size())) == cercato) return &r;
    return nullptr;
}
