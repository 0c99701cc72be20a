#include "impostazioni.h"

#include "common/numeri.h"

namespace {

// A decimal default in the digits 0 to 9 with the separator the number reader expects: a
// locale with digits of its own would write them, and the reader takes only 0 to 9.
QString decimale(const char* intero, const char* frazione) {
    const QString separatore = separatore_locale(u"INT_DEC");
    return QString::fromLatin1(intero) + (separatore.isEmpty() ? QStringLiteral(".") : separatore) +
           QString::fromLatin1(frazione);
}

} // namespace

voce_elenco::voce_elenco(const QString& codice, const QString& des, const QString& varie,
                         const QString& cl1, const QString& cl2, const QString& cl3, int n,
                         qsizetype r)
    : copie(n), riga(r) {
    const QString* parti[] = {&codice, &des, &varie, &cl1, &cl2, &cl3};
    qsizetype lunghezza = 0;
    for (const QString* p : parti)
        lunghezza += p->size();
    testi.reserve(lunghezza);
    for (std::size_t i = 0; i < std::size(parti); ++i) {
        testi += *parti[i];
        fine[i] = qint32(testi.size());
    }
}

QString voce_elenco::testo(int i) const {
    const qint32 inizio = i == 0 ? 0 : fine[std::size_t(i - 1)];
    return testi.mid(inizio, fine[std::size_t(i)] - inizio);
}

impostazioni_etichette impostazioni_predefinite() {
    impostazioni_etichette i;
    i.et_v = QStringLiteral("10");
    i.et_o = QStringLiteral("2");
    i.a_e = QStringLiteral("23");
    i.l_e = QStringLiteral("72");
    i.d_alto = QStringLiteral("1");
    i.d_sinistra = QStringLiteral("1");
    i.d_e_v = QStringLiteral("2");
    i.d_e_o = decimale("2", "5");
    i.chk_angoli_etichetta = true;
    i.chk_stampa_cc = true;
    i.opt_cc_entro = true;
    i.chk_stampa_codifica = true;
    i.larghezza_barre = decimale("0", "39");
    i.altezza_barre = QStringLiteral("12");
    i.xf_des = i.xf_varie = i.xf_cl1 = i.xf_cl2 = i.xf_cl3 = QStringLiteral("1");
    i.copie = QStringLiteral("3");
    i.prima_etichetta = QStringLiteral("1");
    i.opt_video = true;
    i.cbo_tipo = voci_tipo_codifica[voce_predefinita];
    i.regole = ricava_tipo_codifica(i.cbo_tipo);
    return i;
}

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
