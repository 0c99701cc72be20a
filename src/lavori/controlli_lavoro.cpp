#include "controlli_lavoro.h"

#include "encoding/controlli_codice.h"
#include "job/controlli_campi.h"

QString rifiuto_del_file(const lettura_lavoro& l, const impostazioni_etichette& imp) {
    for (const controllo_campo& c : controlli_campi) {
        const QString chiave = chiave_del_campo(c.campo);
        if (!l.letta(chiave)) continue;
        QString rifiuto;
        if (!c.messaggio) {
            if (!imp.codice.isEmpty()) rifiuto = codice_Validate(imp.codice, imp.regole);
        } else if (!(c.testo_del_moltiplicatore && (imp.*c.testo_del_moltiplicatore).isEmpty())) {
            rifiuto = rifiuto_del_campo(c, imp.*c.campo);
        }
        if (!rifiuto.isEmpty()) return l.dove(chiave) + QStringLiteral(": ") + rifiuto;
    }
    const QString prima = chiave_del_campo(&impostazioni_etichette::prima_etichetta);
    const QString rifiuto = rifiuto_prima_etichetta(imp);
    if (l.letta(prima) && !rifiuto.isEmpty()) return l.dove(prima) + QStringLiteral(": ") + rifiuto;
    return {};
}
