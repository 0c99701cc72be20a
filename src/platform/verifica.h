#pragma once

#include "ambiente_programma.h"
#include "immagine.h"

#include "job/impostazioni.h"

#include "correzione/correzione.h"

#include <QByteArray>
#include <QSizeF>

#include <vector>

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

// The preflight of a label job, before paper is used: the document the destination would get,
// made in memory by the same PDF target with the same settings, its pages drawn by poppler at
// the destination's resolution and every label read back from its own rectangle (labels of the
// same place and content once). The preview picture is not what is checked.

// How the destination makes its document: the same settings give the same bytes.
struct documento_destinazione {
    QSizeF pagina_punti;         // the whole paper, in points
    double dpi_documento = 1200; // the grid the document is drawn on
    double dpi_punti = 0;        // the module on whole dots of a device of this resolution
    correzione_stampante correzione;
    carattere_font font = font_predefinito();
    QString titolo; // the document's title, as the destination gives it
};

struct esito_verifica {
    bool completato = false; // false: the job itself refused (its message was shown)
    bool leggibili = false;  // every label that can be checked reads
    bool avvertenze = false; // they read, but some only just: resoconto says why
    QString resoconto;       // "3 etichette su 3 leggibili a 300 dpi", or what is wrong
    QByteArray documento;    // the document that was read
};

// With elenco, the list job: its rows' labels one after another, as the job draws them.
esito_verifica verifica_foglio(impostazioni_etichette imp, const documento_destinazione& documento,
                               double dpi, const std::vector<voce_elenco>* elenco = nullptr);
