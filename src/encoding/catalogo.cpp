#include "catalogo.h"

#include "tipi_codifica.h"

#include "common/messaggi.h"

namespace {

std::array<QString, numero_tipi_codifica> voci() {
    std::array<QString, numero_tipi_codifica> v;
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = QString::fromUtf16(tipi_codifica[i].voce.data(),
                                  qsizetype(tipi_codifica[i].voce.size()));
    return v;
}

QString descrivi(const regole_codifica& r) {
    if (r.gs1) return QStringLiteral("GS1, AI tra parentesi: (01)...");
    if (r.testo_libero)
        return QStringLiteral("Testo libero, fino a ") + QString::number(r.limite_lunghezza) +
               QStringLiteral(" crt");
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

const std::array<QString, numero_tipi_codifica> voci_tipo_codifica = voci();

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
    for (const riga_tipo_codifica& g : tipi_codifica) {
        if (QStringView(g.codice.data(), qsizetype(g.codice.size())) == r.tipo_codifica) {
            r.solo_numeri = g.solo_numeri;
            r.lunghezza_fissa = g.lunghezza_fissa;
            r.lunghezza_pari = g.lunghezza_pari;
            r.maiuscolo = g.maiuscolo;
            r.testo_libero = g.testo_libero;
            r.gs1 = g.gs1;
            r.matrice = g.forma == forma_simbolo::matrice;
        }
    }
    r.limite_lunghezza = r.lunghezza_fissa != 0 ? r.lunghezza_fissa
                         : r.matrice            ? limite_codice_matrice
                                                : limite_codice_lineare;
    r.info_codice = descrivi(r);
    return r;
}
