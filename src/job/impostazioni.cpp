#include "impostazioni.h"

opzioni_simbolo opzioni_di(const impostazioni_etichette& imp) {
    opzioni_simbolo o;
    o.livello_qr = livello_qr_da_testo(imp.livello_qr);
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
