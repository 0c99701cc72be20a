#include "simboli_zint.h"

#include "gs1.h"

#include <zint.h>

#include <array>
#include <memory>
#include <utility>

namespace {

struct elimina_simbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using simbolo_zint = std::unique_ptr<zint_symbol, elimina_simbolo>;

bool modulo_nero(const zint_symbol& z, int riga, int colonna) {
    return (z.encoded_data[riga][colonna >> 3] >> (colonna & 7)) & 1;
}

// The library's refusal in our words; its own text (which names the AI, the position or the
// limit) follows.
QString motivo_zint(int esito, const zint_symbol& z, const opzioni_simbolo& o) {
    const QString proprio = QString::fromLatin1(z.errtxt);
    if (esito == ZINT_ERROR_TOO_LONG && o.righe_dm > 0)
        return QStringLiteral("Codice troppo lungo per un Data Matrix ") +
               QString::number(o.righe_dm) + u'x' + QString::number(o.colonne_dm) +
               QStringLiteral(" (") + proprio + u')';
    if (esito == ZINT_ERROR_TOO_LONG)
        return QStringLiteral("Codice troppo lungo per il simbolo (") + proprio + u')';
    return QStringLiteral("Codice rifiutato dal codificatore (") + proprio + u')';
}

// A linear symbol's single row as strips, from its first bar.
QString strisce_della_riga(const zint_symbol& z) {
    QString s;
    for (int x = 0; x < z.width;) {
        const bool nero = modulo_nero(z, 0, x);
        int w = 0;
        while (x < z.width && modulo_nero(z, 0, x) == nero)
            ++x, ++w;
        s += QChar(nero ? u'0' + w : u'A' + w - 1);
    }
    return s;
}

matrice_moduli moduli_di(const zint_symbol& z) {
    matrice_moduli m;
    m.righe = z.rows;
    m.colonne = z.width;
    m.neri.resize(std::size_t(m.righe) * std::size_t(m.colonne));
    for (int r = 0; r < m.righe; ++r)
        for (int x = 0; x < m.colonne; ++x)
            m.neri[std::size_t(r) * std::size_t(m.colonne) + std::size_t(x)] = modulo_nero(z, r, x);
    return m;
}

risultato_codifica con_zint(int simbologia, const QByteArray& dati, int modo,
                            const opzioni_simbolo& o, int eci = 0) {
    simbolo_zint z(ZBarcode_Create());
    if (!z) return dati_rifiutati(QStringLiteral("Memoria insufficiente per il simbolo"));
    z->symbology = simbologia;
    z->input_mode = modo;
    z->eci = eci;
    if (simbologia == BARCODE_QRCODE && o.livello_qr > 0) z->option_1 = o.livello_qr;
    if (simbologia == BARCODE_DATAMATRIX) {
        z->option_2 = numero_dimensione_dm(o.righe_dm, o.colonne_dm);
        // Left to itself, the symbol is square: the label places a square.
        if (z->option_2 == 0) z->option_3 = DM_SQUARE;
    }
    const int esito = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dati.data()),
                                      int(dati.size()));
    // An ECI the text needs is no fault; every other warning (GS1 data the library's own
    // checks find wrong, an option it had to change) is.
    if (esito != 0 && esito != ZINT_WARN_USES_ECI) return dati_rifiutati(motivo_zint(esito, *z, o));
    risultato_codifica r;
    if (simbologia == BARCODE_GS1_128)
        r.strisce = strisce_della_riga(*z);
    else
        r.matrice = moduli_di(*z);
    return r;
}

// ECI 26: the data are UTF-8.
constexpr int eci_utf8 = 26;

// Any text but control characters (and halves of a character). Plain ASCII goes as it is;
// any other text as UTF-8 under ECI 26, which every reader turns back into the text typed
// (without an ECI a reader takes the bytes for Latin-1, or the library picks Shift JIS).
risultato_codifica codifica_testo(int simbologia, QStringView codice, const opzioni_simbolo& o) {
    bool rifiutato = false;
    bool ascii = true;
    char32_t quale = 0;
    per_carattere(codice, [&](char32_t c) {
        rifiutato = carattere_di_controllo(c);
        ascii = ascii && c < 0x80;
        quale = c;
        return !rifiutato;
    });
    if (rifiutato) return carattere_rifiutato(quale);
    return con_zint(simbologia, codice.toUtf8(), UNICODE_MODE, o, ascii ? 0 : eci_utf8);
}

// The element string checked by our own rules first, then by the library's (GS1PARENS_MODE:
// the AIs in brackets, as typed). With a wrong check digit, which the user has been asked about,
// the library checks the string with the digit put right and then makes the symbol as typed
// with its checks off (GS1NOCHECK_MODE).
risultato_codifica codifica_gs1(int simbologia, QStringView codice, const opzioni_simbolo& o) {
    const esame_gs1 e = esamina_gs1(codice);
    if (!e.valido()) return dati_rifiutati(e.errore);
    const int modo = GS1_MODE | GS1PARENS_MODE;
    risultato_codifica r = con_zint(
        simbologia, gs1_tra_parentesi(con_cifra_corretta(e.elementi, e)).toLatin1(), modo, o);
    if (r.valido() && e.cifra_corretta >= 0)
        r = con_zint(simbologia, gs1_tra_parentesi(e.elementi).toLatin1(), modo | GS1NOCHECK_MODE,
                     o);
    r.testo = gs1_tra_parentesi(e.elementi);
    return r;
}

} // namespace

risultato_codifica codifica_data_matrix(QStringView codice, const opzioni_simbolo& o) {
    return codifica_testo(BARCODE_DATAMATRIX, codice, o);
}
risultato_codifica codifica_qr(QStringView codice, const opzioni_simbolo& o) {
    return codifica_testo(BARCODE_QRCODE, codice, o);
}
risultato_codifica codifica_gs1_data_matrix(QStringView codice, const opzioni_simbolo& o) {
    return codifica_gs1(BARCODE_DATAMATRIX, codice, o);
}
risultato_codifica codifica_gs1_128(QStringView codice, const opzioni_simbolo& o) {
    return codifica_gs1(BARCODE_GS1_128, codice, o);
}
