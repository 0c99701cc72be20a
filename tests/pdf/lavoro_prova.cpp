#include "lavoro_prova.h"

#include "common/numeri.h"
#include "job/lavoro.h"
#include "support/decodifica.h"
#include "support/finti.h"
#include "support/pdf.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {
class ambiente_prova : public ambiente_lavoro {
  public:
    ambiente_prova(oggetto_grafico& o, const std::function<QString()>& e) : pdf(o), errore(e) {}
    oggetto_grafico& documento() override { return pdf; }
    QString stampante_non_disponibile() override { return {}; }
    QString errore_stampa() override { return errore ? errore() : QString(); }
    finestra_anteprima& carica_anteprima() override { std::abort(); }
    void fuoco_su_codice() override {}

  private:
    oggetto_grafico& pdf;
    const std::function<QString()>& errore;
};
} // namespace

bool esegui_lavoro(oggetto_grafico& o, const lavoro_prova& l,
                   const std::function<QString()>& errore, const std::vector<voce_elenco>* elenco) {
    messaggi_registrati messaggi;
    messaggi.rispondi(risposta_si); // a code wider than the label asks
    ambiente_prova amb(o, errore);
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.codice = l.codice;
    imp.copie = QString::number(l.copie);
    imp.chk_stampa_cc = l.testi;
    imp.chk_stampa_codifica = l.testi;
    imp.opt_stampa = true;
    imp.opt_video = false;
    return ok_Click(imp, amb, elenco) == esito_lavoro::completato;
}

std::vector<cella> celle_del_foglio(const impostazioni_etichette& imp, int dpi) {
    // Rounds to the nearest pixel: 72 mm at 300 dpi is 850.39, so 850.
    const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    std::vector<cella> celle;
    for (int r = 0; r < int(numero(imp.et_v)); ++r)
        for (int c = 0; c < int(numero(imp.et_o)); ++c)
            celle.push_back({px(numero(imp.d_sinistra) + (numero(imp.l_e) + numero(imp.d_e_o)) * c),
                             px(numero(imp.d_alto) + (numero(imp.a_e) + numero(imp.d_e_v)) * r),
                             px(numero(imp.l_e)), px(numero(imp.a_e))});
    return celle;
}

std::string leggi_cella(const QImage& pagina, const cella& k, int margine) {
    const QRect parte =
        QRect(k.x - margine, k.y, k.larghezza + 2 * margine, k.altezza) & pagina.rect();
    // The white border, a quarter of the label's width, gives the decoder the empty space it needs
    // beside the bars.
    const int bordo = k.larghezza / 4;
    QImage su_bianco(parte.width() + 2 * bordo, parte.height() + 2 * bordo,
                     QImage::Format_Grayscale8);
    su_bianco.fill(Qt::white);
    QPainter p(&su_bianco);
    p.drawImage(bordo, bordo, pagina.copy(parte));
    p.end();
    return leggi(in_grigio(su_bianco), lettore::code39);
}
