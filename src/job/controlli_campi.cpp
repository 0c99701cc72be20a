#include "controlli_campi.h"

#include "common/numeri.h"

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
    if (!c.messaggio || numero(testo) != 0) return {};
    return QString::fromUtf8(c.messaggio);
}
