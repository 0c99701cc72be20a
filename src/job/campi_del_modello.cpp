/*
 * Carries a label-sheet template into the job settings through one table of member-pointer pairs.
 * The separator change and the copy both walk that table, so a pair added there is handled by
 * both.
 */
#include "campi_del_modello.h"

#include "common/numeri.h"

using i = impostazioni_etichette;
using c = campi_modello;

const campo_del_modello campi_del_modello[8] = {
    {&i::et_v, &c::et_v},   {&i::et_o, &c::et_o},     {&i::a_e, &c::a_e},
    {&i::l_e, &c::l_e},     {&i::d_alto, &c::d_alto}, {&i::d_sinistra, &c::d_sinistra},
    {&i::d_e_v, &c::d_e_v}, {&i::d_e_o, &c::d_e_o},
};

campi_modello testi_per_i_campi(const modello_etichette& m) {
    campi_modello t = testi_campi(m, QLocale::c());
    const QString separatore = separatore_locale(u"INT_DEC");
    // An empty separator is skipped because replacing with it would delete the point, turning 2.5
    // into 25.
    if (!separatore.isEmpty() && separatore != QLatin1String("."))
        for (const campo_del_modello& k : campi_del_modello)
            (t.*k.valore).replace(u'.', separatore);
    return t;
}

void applica_modello(impostazioni_etichette& imp, const modello_etichette& m) {
    const campi_modello t = testi_per_i_campi(m);
    for (const campo_del_modello& k : campi_del_modello)
        imp.*k.campo = t.*k.valore;
}
