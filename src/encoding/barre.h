#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// The width-pattern format shared by the symbologies, the renderer and the label job.
// "1" to "4": a bar of 1 to 4 modules; "A" to "D": a space of 1 to 4 modules; the first other
// character ends the strips.

// Width in modules of a strip character; 0 for any other character.
constexpr int moduli_striscia(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'4') return u - u'0';
    if (u >= u'A' && u <= u'D') return u - u'A' + 1;
    return 0;
}
constexpr bool e_barra(QChar c) {
    return c.unicode() >= u'1' && c.unicode() <= u'4';
}

// The characters a text symbol (Data Matrix, QR Code) refuses: control characters, and
// halves of a character.
constexpr bool carattere_di_controllo(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF);
}

// The symbol's width: the sum of the strips up to the first character that is not a strip.
int larghezza_in_moduli(QStringView pattern);

// What the encoder found wrong with a code.
enum class errore_codifica {
    nessuno,
    non_numerico, // "N": a numeric type with other characters
    lunghezza,    // "L": not the type's fixed length
    dispari,      // "D": an odd number of digits where pairs are needed
    carattere,    // "P": a character the type cannot carry
    dati,         // the data refused with a message of its own (GS1 element strings, 2D sizes)
};

// A two-dimensional symbol's modules, row after row from the top: true for a dark one.
struct matrice_moduli {
    int righe = 0, colonne = 0;
    std::vector<bool> neri;
    bool nero(int riga, int colonna) const {
        return neri[std::size_t(riga) * std::size_t(colonne) + std::size_t(colonna)];
    }
};

// The encoder's answer: the symbol's strips (or, for a two-dimensional type, its modules), or
// what is wrong; and the check digit it computed for the human-readable text (UPC-A), -1 when
// there is none.
struct risultato_codifica {
    risultato_codifica() = default;
    // A linear symbol's strips, as the family encoders give them.
    risultato_codifica(QString s) : strisce(std::move(s)) {}

    QString strisce;
    matrice_moduli matrice; // empty for a linear symbol
    errore_codifica errore = errore_codifica::nessuno;
    char32_t carattere = 0; // the refused character, for errore_codifica::carattere
    QString messaggio;      // why, for errore_codifica::dati
    int cifra_controllo = -1;
    // The human-readable text where the type makes its own (GS1: the element string with its
    // identifiers in brackets); empty otherwise.
    QString testo;
    bool valido() const { return errore == errore_codifica::nessuno; }
};
risultato_codifica errore_di(errore_codifica errore);
risultato_codifica carattere_rifiutato(char32_t carattere);
risultato_codifica dati_rifiutati(const QString& messaggio);

// The refused character's code as the messages give it: three digits of its Windows-1252 code.
QString peso_carattere(char32_t carattere);

// The text form: the strips, then "/CD=" digit "/" when there is a check digit; or an error
// marker "/ERRORE=N/", "/ERRORE=L/", "/ERRORE=D/", "/ERRORE=P:" three digits "/", or
// "/ERRORE=DATI/" for data refused with a message of their own.
QString in_testo(const risultato_codifica& risultato);

// The digits check of the numeric types: 0 to 14 digits "0" to "9".
bool solo_cifre(QStringView codice);

// Calls f with each character of testo: a code point, or a lone surrogate as it stands.
template <class F> void per_carattere(QStringView testo, F&& f) {
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            if (!f(QChar::surrogateToUcs4(c, testo[i + 1]))) return;
            ++i;
        } else if (!f(char32_t(c.unicode()))) {
            return;
        }
    }
}
