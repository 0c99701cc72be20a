#include "impostazioni.h"

#include <QLocale>

impostazioni_etichette impostazioni_predefinite() {
    const QLocale locale;
    impostazioni_etichette i;
    i.et_v = QStringLiteral("10");
    i.et_o = QStringLiteral("2");
    i.a_e = QStringLiteral("23");
    i.l_e = QStringLiteral("72");
    i.d_alto = QStringLiteral("1");
    i.d_sinistra = QStringLiteral("1");
    i.d_e_v = QStringLiteral("2");
    i.d_e_o = locale.toString(2.5);
    i.chk_angoli_etichetta = true;
    i.chk_stampa_cc = true;
    i.opt_cc_entro = true;
    i.chk_stampa_codifica = true;
    i.larghezza_barre = locale.toString(0.39);
    i.altezza_barre = QStringLiteral("12");
    i.xf_des = i.xf_varie = i.xf_cl1 = i.xf_cl2 = i.xf_cl3 = QStringLiteral("1");
    i.copie = QStringLiteral("3");
    i.prima_etichetta = QStringLiteral("1");
    i.opt_video = true;
    i.cbo_tipo = voci_tipo_codifica[voce_predefinita];
    i.regole = ricava_tipo_codifica(i.cbo_tipo);
    return i;
}
