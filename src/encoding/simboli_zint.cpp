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

const char* nome_simbolo(int simbologia) {
    switch (simbologia) {
    case BARCODE_QRCODE:
        return "un QR Code";
    case BARCODE_GS1_128:
        return "un GS1-128";
    default:
        return "un Data Matrix";
    }
}

// The library's refusal in our words, from its return code and the options in play; its own
// text (English) is never shown.
QString motivo_zint(int esito, int simbologia, const opzioni_simbolo& o) {
    QString simbolo = QString::fromLatin1(nome_simbolo(simbologia));
    if (simbologia == BARCODE_DATAMATRIX && o.righe_dm > 0)
        simbolo += u' ' + QString::number(o.righe_dm) + u'x' + QString::number(o.colonne_dm);
    if (simbologia == BARCODE_QRCODE && o.livello_qr > 0)
        simbolo += QStringLiteral(" di livello ") + QChar(u"LMQH"[o.livello_qr - 1]);
    switch (esito) {
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("Codice troppo lungo per ") + simbolo;
    case ZINT_ERROR_INVALID_DATA:
    case ZINT_WARN_NONCOMPLIANT:
        return QStringLiteral("Dati non ammessi in ") + simbolo;
    case ZINT_ERROR_INVALID_OPTION:
    case ZINT_WARN_INVALID_OPTION:
        return QStringLiteral("Opzione non ammessa per ") + simbolo;
    case ZINT_ERROR_MEMORY:
        return QStringLiteral("Memoria insufficiente per il simbolo");
    default:
        return QStringLiteral("Codice rifiutato dal codificatore (errore ") +
               QString::number(esito) + QStringLiteral(") per ") + simbolo;
    }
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

// The library's return code for the data, and the symbol when it made one.
struct esito_zint {
    int esito = 0;
    risultato_codifica simbolo;
};

esito_zint con_zint(int simbologia, const QByteArray& dati, int modo, const opzioni_simbolo& o,
                    int eci = 0) {
    simbolo_zint z(ZBarcode_Create());
    if (!z)
        return {ZINT_ERROR_MEMORY, dati_rifiutati(motivo_zint(ZINT_ERROR_MEMORY, simbologia, o))};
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
    if (esito != 0 && esito != ZINT_WARN_USES_ECI)
        return {esito, dati_rifiutati(motivo_zint(esito, simbologia, o))};
    risultato_codifica r;
    if (simbologia == BARCODE_GS1_128)
        r.strisce = strisce_della_riga(*z);
    else
        r.matrice = moduli_di(*z);
    return {0, r};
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
    return con_zint(simbologia, codice.toUtf8(), UNICODE_MODE, o, ascii ? 0 : eci_utf8).simbolo;
}

// GS1-128 holds at most 48 data characters (GS1 standard 5.4.1).
constexpr qsizetype massimo_gs1_128 = 48;

// What the library refuses of an element string our rules pass (a country or currency code, a
// company prefix): the first element it refuses alone, by its AI.
QString motivo_gs1(int esito, int simbologia, const std::vector<elemento_gs1>& elementi,
                   const opzioni_simbolo& o) {
    if (esito != ZINT_ERROR_INVALID_DATA && esito != ZINT_WARN_NONCOMPLIANT)
        return motivo_zint(esito, simbologia, o);
    for (const elemento_gs1& el : elementi)
        if (con_zint(simbologia, gs1_tra_parentesi({el}).toLatin1(), GS1_MODE | GS1PARENS_MODE, o)
                .esito != 0)
            return QStringLiteral("AI (") + el.ai +
                   QStringLiteral("): dato non ammesso dalle regole GS1 (") + el.dati + u')';
    return motivo_zint(esito, simbologia, o);
}

// The element string checked by our own rules first, then by the library's (GS1PARENS_MODE:
// the AIs in brackets, as typed). With wrong check digits, which the user has been asked about,
// the library checks the string with the digits put right and then makes the symbol as typed
// with its checks off (GS1NOCHECK_MODE).
risultato_codifica codifica_gs1(int simbologia, QStringView codice, const opzioni_simbolo& o) {
    const esame_gs1 e = esamina_gs1(codice);
    if (!e.valido()) return dati_rifiutati(e.errore);
    if (simbologia == BARCODE_GS1_128) {
        if (const qsizetype n = caratteri_di_dati(e.elementi); n > massimo_gs1_128)
            return dati_rifiutati(
                QStringLiteral("GS1-128: al massimo ") + QString::number(massimo_gs1_128) +
                QStringLiteral(" caratteri di dati (AI compresi), ne ha ") + QString::number(n));
    }
    const int modo = GS1_MODE | GS1PARENS_MODE;
    const std::vector<elemento_gs1> corretti = con_cifra_corretta(e.elementi, e);
    esito_zint r = con_zint(simbologia, gs1_tra_parentesi(corretti).toLatin1(), modo, o);
    if (r.esito != 0) return dati_rifiutati(motivo_gs1(r.esito, simbologia, corretti, o));
    if (!e.cifre_errate.empty())
        r = con_zint(simbologia, gs1_tra_parentesi(e.elementi).toLatin1(), modo | GS1NOCHECK_MODE,
                     o);
    r.simbolo.testo = gs1_tra_parentesi(e.elementi);
    return r.simbolo;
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
