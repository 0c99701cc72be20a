/*
 * Turns the settings table's first refusal into a message prefixed with its key's place.
 */
#include "controlli_lavoro.h"

#include "job/voci_impostazioni.h"

QString rifiuto_del_file(const lettura_lavoro& l, const impostazioni_etichette& imp) {
    const rifiuto_campo r = primo_rifiuto(imp, [&](const voce_impostazione& v) {
        // Skipped even when the file holds the key with no value.
        if (v.controllo == controllo_impostazione::codice && imp.codice.isEmpty()) return false;
        return l.letta(QString::fromLatin1(v.chiave));
    });
    if (!r) return {};
    return l.dove(QString::fromLatin1(r.voce->chiave)) + QStringLiteral(": ") + r.messaggio;
}
