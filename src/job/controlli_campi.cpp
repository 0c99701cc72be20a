/*
 * Judges typed fields by the number they read as, and answers with a message or the empty text.
 * The table fixes the order and wording, and rifiuto_del_campo applies one row of it to a text.
 * The first free label is checked apart, since its upper limit comes from two other fields.
 */
#include "controlli_campi.h"

#include "common/numeri.h"

#include <algorithm>

using i = impostazioni_etichette;

const std::array<controllo_campo, 13> controlli_campi = {{
    {&i::et_v, "Num.etichette in verticale non ammesso", nullptr},
    {&i::et_o, "Num.etichette in orizzontale non ammesso", nullptr},
    {&i::a_e, "Altezza etichetta non ammessa", nullptr},
    {&i::l_e, "Larghezza etichetta non ammessa", nullptr},
    {&i::larghezza_barre, "Larghezza barre strette (Modulo) non ammessa", nullptr},
    {&i::altezza_barre, "Altezza barre non ammessa", nullptr},
    {&i::codice, nullptr, nullptr},
    {&i::xf_des, "Moltiplicatore Font non ammesso", &i::des},
    {&i::xf_varie, "Moltiplicatore Font non ammesso", &i::varie},
    {&i::xf_cl1, "Moltiplicatore Font non ammesso", &i::cl1},
    {&i::xf_cl2, "Moltiplicatore Font non ammesso", &i::cl2},
    {&i::xf_cl3, "Moltiplicatore Font non ammesso", &i::cl3},
    {&i::copie, "Numero copie per codice non ammesso", nullptr},
}};

QString rifiuto_del_campo(const controllo_campo& c, const QString& testo) {
    // The row's testo_del_moltiplicatore is not consulted here, so skipping the multiplier of an
    // empty text is left to the caller.
    if (!c.messaggio || numero(testo) != 0) return {};
    return QString::fromUtf8(c.messaggio);
}

QString rifiuto_prima_etichetta(const impostazioni_etichette& imp) {
    if (imp.prima_etichetta.isEmpty()) return {};
    // With 8 rows of 3 labels, 1 to 24 pass; a product of 0 still lets 1 through.
    const double per_foglio = std::max(1.0, numero(imp.et_v) * numero(imp.et_o));
    QString testo = imp.prima_etichetta;
    const double n = controlla_numero(testo, 0, 4, 0, 0) == 1 ? numero(testo) : 0;
    if (n >= 1 && n <= per_foglio) return {};
    return QStringLiteral("Prima etichetta non ammessa: da 1 a ") + QString::number(per_foglio);
}
