#include "catalogo.h"

#include "common/messaggi.h"

namespace {

struct regola {
    QStringView tipo;
    bool solo_numeri;
    qint16 lunghezza_fissa;
    bool lunghezza_pari;
    bool maiuscolo;
};

constexpr regola regole[] = {
    {u"2/5BARRE", true, 0, false, true}, {u"2/5IND", true, 0, false, true},
    {u"2/5INT", true, 0, true, true},    {u"39", false, 0, false, true},
    {u"32", true, 9, false, true},       {u"EAN8", true, 8, false, true},
    {u"EAN13", true, 13, false, true},   {u"UPC/A", true, 11, false, true},
    {u"128B", false, 0, false, false},
};

QString descrivi(const regole_codifica& r) {
    QString info;
    if (!r.solo_numeri) info += QStringLiteral("Alfa");
    info += QStringLiteral("Numerico");
    if (r.lunghezza_fissa != 0)
        info += QStringLiteral(", ") + QString::number(r.lunghezza_fissa) +
                (r.solo_numeri ? QStringLiteral("cifre") : QStringLiteral("crt"));
    if (r.lunghezza_pari) info += QStringLiteral(", Pari");
    if (r.maiuscolo && !r.solo_numeri) info += QStringLiteral(", Maiuscolo");
    return info;
}

} // namespace

regole_codifica ricava_tipo_codifica(QStringView des_tipo) {
    const qsizetype parentesi = des_tipo.lastIndexOf(u'[');
    if (parentesi < 0) errore_fatale(0, QStringLiteral("Tipo codifica inex"));

    regole_codifica r;
    // From after the "[" to one character before the end: the last character goes, whatever
    // it is.
    const qsizetype lunghezza = des_tipo.size() - parentesi - 2;
    r.tipo_codifica = lunghezza > 0 ? des_tipo.mid(parentesi + 1, lunghezza).toString() : QString();
    r.solo_numeri = false;
    r.lunghezza_fissa = 0;
    r.lunghezza_pari = false;
    r.maiuscolo = true;
    for (const regola& g : regole) {
        if (g.tipo == r.tipo_codifica) {
            r.solo_numeri = g.solo_numeri;
            r.lunghezza_fissa = g.lunghezza_fissa;
            r.lunghezza_pari = g.lunghezza_pari;
            r.maiuscolo = g.maiuscolo;
        }
    }
    r.limite_lunghezza = r.lunghezza_fissa != 0 ? r.lunghezza_fissa : 99;
    r.info_codice = descrivi(r);
    return r;
}
