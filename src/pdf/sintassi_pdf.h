#pragma once

// How the PDF writer's files spell PDF's syntax: numbers, references, strings, digests. Its
// own files only (the build defines the name below for them alone).
#ifndef KTP_SCRITTORE_PDF_INTERNO
#error "sintassi_pdf.h is the PDF writer's own: include scrittore_pdf.h"
#endif

#include "font_pdf.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace sintassi_pdf {

// The longest number scrivi_numero writes.
constexpr int cifre_massime = 64;

// A number as PDF writes it: fixed point, at most `decimali` decimals, no trailing zeros,
// whatever the locale; at p, which has room for cifre_massime characters. Gives the end.
inline char* scrivi_numero(char* p, double v, int decimali = 4) {
    if (!std::isfinite(v)) v = 0;
    // Whole pixels, most numbers of a page, as they are: v times the power is exact here.
    if (decimali <= 4 && std::abs(v) < 1e11 && v == std::trunc(v))
        return std::to_chars(p, p + cifre_massime, (long long)v).ptr;
    static constexpr double potenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    decimali = std::clamp(decimali, 0, 10);
    const double potenza = potenze[decimali];
    double r = std::round(v * potenza) / potenza;
    if (r == 0) r = 0; // no "-0"
    if (std::abs(r) < 1e15 && r == std::floor(r))
        return std::to_chars(p, p + cifre_massime, (long long)r).ptr;
    auto [fine, e] = std::to_chars(p, p + cifre_massime, r, std::chars_format::fixed, decimali);
    if (e != std::errc()) {
        *p = '0';
        return p + 1;
    }
    while (fine > p && fine[-1] == '0')
        --fine;
    if (fine > p && fine[-1] == '.') --fine;
    return fine;
}

inline void aggiungi(QByteArray& b, double v, int decimali = 4) {
    char testo[cifre_massime];
    b.append(testo, scrivi_numero(testo, v, decimali) - testo);
}

// An operator's text put together on the stack and appended at once: a list job's pages are
// millions of short pieces.
class riga_pdf {
  public:
    riga_pdf& operator<<(double v) {
        p = scrivi_numero(p, v);
        return *this;
    }
    riga_pdf& operator<<(int v) {
        p = std::to_chars(p, p + cifre_massime, v).ptr;
        return *this;
    }
    riga_pdf& operator<<(char c) {
        *p++ = c;
        return *this;
    }
    template <std::size_t n> riga_pdf& operator<<(const char (&testo)[n]) {
        static_assert(n <= cifre_massime);
        std::memcpy(p, testo, n - 1);
        p += n - 1;
        return *this;
    }
    // Room for at least this many more pieces, each a number or a literal.
    static constexpr int pezzi = 12;
    void in(QByteArray& b) const { b.append(testo, p - testo); }

  private:
    char testo[pezzi * cifre_massime];
    char* p = testo;
};

inline void aggiungi(QByteArray& b, int v) {
    char testo[16];
    const auto [fine, e] = std::to_chars(testo, testo + sizeof testo, v);
    b.append(testo, int(fine - testo));
}

inline void riferimento(QByteArray& b, int numero) {
    aggiungi(b, numero);
    b.append(" 0 R");
}

inline void esadecimale(QByteArray& b, std::uint32_t v, int cifre) {
    static constexpr char cifra[] = "0123456789ABCDEF";
    char testo[8];
    cifre = std::clamp(cifre, 0, 8);
    for (int i = 0; i < cifre; ++i)
        testo[i] = cifra[(v >> (4 * (cifre - 1 - i))) & 0xF];
    b.append(testo, cifre);
}

inline QByteArray impronta(const QByteArray& a, const QByteArray& b = {}) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(a);
    h.addData(QByteArrayView("\0", 1));
    h.addData(b);
    return h.result();
}

// A glyph's width as the W array gives it, in thousandths of the em; the glyph runs are
// placed from the same number, so the text lands where it was measured.
inline int larghezza_w(const faccia_font& f, std::uint32_t g) {
    return int(std::lround(f.avanzamento(g) * 1000.0 / f.metriche().unita_em));
}

// A text string of any characters: otherwise UTF-16 with its byte order mark, in hexadecimal.
inline QByteArray testo_pdf(const QString& t) {
    // Printable ASCII as a literal string (the same in PDFDocEncoding), a third of the bytes:
    // every code text of a list job carries one.
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u' ' && c <= u'~'; })) {
        QByteArray b("(");
        for (const QChar c : t) {
            if (c == u'(' || c == u')' || c == u'\\') b.append('\\');
            b.append(char(c.unicode()));
        }
        b.append(')');
        return b;
    }
    QByteArray b("<FEFF");
    for (const QChar c : t)
        b.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    b.append('>');
    return b;
}

} // namespace sintassi_pdf
