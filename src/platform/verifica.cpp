#include "verifica.h"

#include "lettura_etichette.h"
#include "stampante.h"

#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/codifica.h"
#include "job/lavoro.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

ambiente_programma::crea_anteprima senza_finestra(double dpi) {
    return [dpi] { return std::make_unique<anteprima_senza_finestra>(dpi); };
}

const QImage& figura_di(const ambiente_programma& amb) {
    return static_cast<anteprima_senza_finestra*>(amb.anteprima())->figura.immagine();
}

namespace {

// Where the first label drawn lies: the first free one of the first sheet, in pixels.
QRect prima_etichetta(const impostazioni_etichette& imp, double dpi) {
    const double colonne = std::max(1.0, numero(imp.et_o));
    const double prima = std::max(1.0, numero(imp.prima_etichetta));
    const double c = std::fmod(prima - 1, colonne);
    const double r = std::floor((prima - 1) / colonne);
    const double px = dpi / 25.4;
    return QRect(
        int(std::lround((numero(imp.d_sinistra) + (numero(imp.l_e) + numero(imp.d_e_o)) * c) * px)),
        int(std::lround((numero(imp.d_alto) + (numero(imp.a_e) + numero(imp.d_e_v)) * r) * px)),
        int(std::lround(numero(imp.l_e) * px)), int(std::lround(numero(imp.a_e) * px)));
}

} // namespace

esito_verifica verifica_foglio(impostazioni_etichette imp, const QPageSize& pagina,
                               const carattere_font& font, double dpi) {
    esito_verifica v;
    // The page's size only: nothing is written.
    QBuffer nulla;
    QPdfWriter scrittore(&nulla);
    scrittore.setPageSize(pagina);
    scrittore.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    stampante_qt carta(scrittore);
    carta.Font(font);
    ambiente_programma amb(
        carta, [] { return QString(); }, senza_finestra(dpi));
    imp.opt_stampa = false;
    imp.opt_video = true;
    if (ok_Click(imp, amb) != esito_lavoro::completato) return v;
    const double etichette = numero(imp.copie);
    const riga_tipo_codifica* tipo = riga_del_codice(imp.regole.tipo_codifica);
    if (etichette < 1 || !tipo) return v;
    v.completato = true;

    simbolo_atteso simbolo;
    simbolo.tipo = tipo;
    simbolo.codice = tipo->maiuscolo ? maiuscole(imp.codice) : imp.codice;
    const risultato_codifica r = codifica(*tipo, imp.codice, opzioni_di(imp));
    const QString& strisce = r.strisce;
    simbolo.moduli = r.matrice.righe > 0 ? r.matrice.colonne : larghezza_in_moduli(strisce);
    simbolo.righe = r.matrice.righe;
    simbolo.barre = int(std::count_if(strisce.begin(), strisce.end(), e_barra));
    simbolo.modulo_pixel = numero(imp.larghezza_barre) * dpi / 25.4;
    const esito_lettura e = leggi_etichetta(figura_di(amb), prima_etichetta(imp, dpi), simbolo);

    const QString quante = QString::number(etichette);
    const QString a_dpi = QStringLiteral(" a ") + QString::number(dpi) + QStringLiteral(" dpi");
    switch (e.esito) {
    case esito_lettura::stato::letta:
        v.leggibili = true;
        v.resoconto = quante + QStringLiteral(" etichette su ") + quante +
                      QStringLiteral(" leggibili") + a_dpi;
        break;
    case esito_lettura::stato::non_verificabile:
        v.leggibili = true;
        v.resoconto = quante + QStringLiteral(" etichette non verificabili") + a_dpi +
                      QStringLiteral(": ") + e.motivo;
        break;
    default:
        v.resoconto = QStringLiteral("0 etichette su ") + quante + QStringLiteral(" leggibili") +
                      a_dpi + QStringLiteral(": ") + e.motivo;
        break;
    }
    return v;
}
