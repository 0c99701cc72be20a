#pragma once

#include "ambiente_programma.h"
#include "immagine.h"

#include "job/impostazioni.h"

#include <QPageSize>

// A preview with no window: only its picture, at the resolution asked for.
class anteprima_senza_finestra : public finestra_anteprima {
  public:
    explicit anteprima_senza_finestra(double dpi) : figura(dpi, dpi) {}
    oggetto_grafico& pic() override { return figura; }
    void dimensiona_pic(double larghezza, double altezza) override {
        figura.Width(larghezza);
        figura.Height(altezza);
    }
    void mostra_modale() override {}
    immagine_qt figura;
};

// A preview maker for a job without a window, and the picture of its last preview.
ambiente_programma::crea_anteprima senza_finestra(double dpi);
const QImage& figura_di(const ambiente_programma& ambiente);

// The preflight of a label job, before paper is used: the first sheet drawn into a picture at
// the destination's resolution, and the label read back from its own rectangle (identical
// labels are read once).
struct esito_verifica {
    bool completato = false; // false: the job itself refused (its message was shown)
    bool leggibili = false;  // every label that can be checked reads
    QString resoconto;       // "3 etichette su 3 leggibili a 300 dpi", or what is wrong
};
esito_verifica verifica_foglio(impostazioni_etichette imp, const QPageSize& pagina,
                               const carattere_font& font, double dpi);
