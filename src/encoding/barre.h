#pragma once

#include <QString>
#include <QStringView>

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

// The symbol's width: the sum of the strips up to the first character that is not a strip.
int larghezza_in_moduli(QStringView pattern);

// Error markers.
QString segno_errore(QStringView tipo);      // "/ERRORE=" tipo "/"
QString segno_carattere(char32_t carattere); // "/ERRORE=P:" three-digit code "/"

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
