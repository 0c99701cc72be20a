/*
 * Packs a list row's six texts into one string, and turns the typed symbol choices into encoder
 * options or refusal messages.
 */
#include "impostazioni.h"

voce_elenco::voce_elenco(const QString& codice, const QString& des, const QString& varie,
                         const QString& cl1, const QString& cl2, const QString& cl3, int n,
                         qsizetype r)
    : copie(n), riga(r) {
    // This order must match the indices that the accessors in the header pass to testo().
    const QString* parti[] = {&codice, &des, &varie, &cl1, &cl2, &cl3};
    qsizetype lunghezza = 0;
    for (const QString* p : parti)
        lunghezza += p->size();
    testi.reserve(lunghezza);
    for (std::size_t i = 0; i < std::size(parti); ++i) {
        testi += *parti[i];
        // Ends are cumulative: "AB", "" and "C" as the first three give 2, 2 and 3, an empty text
        // repeating the end before it.
        fine[i] = qint32(testi.size());
    }
}

QString voce_elenco::testo(int i) const {
    const qint32 inizio = i == 0 ? 0 : fine[std::size_t(i - 1)];
    return testi.mid(inizio, fine[std::size_t(i)] - inizio);
}

opzioni_simbolo opzioni_di(const impostazioni_etichette& imp) {
    opzioni_simbolo o;
    o.livello_qr = livello_qr_da_testo(imp.livello_qr);
    // Both are reset together, so a text that fails to parse cannot leave half a size behind.
    if (!dimensione_dm_da_testo(imp.dimensione_dm, o.righe_dm, o.colonne_dm))
        o.righe_dm = o.colonne_dm = 0;
    return o;
}

QString rifiuto_livello_qr(const QString& testo) {
    if (testo.isEmpty() || livello_qr_da_testo(testo) > 0) return {};
    return QStringLiteral("Livello di correzione QR non ammesso: L, M, Q o H");
}

QString rifiuto_dimensione_dm(const QString& testo) {
    int r = 0, c = 0;
    if (testo.isEmpty() || dimensione_dm_da_testo(testo, r, c)) return {};
    return QStringLiteral("Dimensione Data Matrix non ammessa: righe x colonne, da 10x10 a "
                          "144x144 o rettangolare da 8x18 a 16x48");
}
