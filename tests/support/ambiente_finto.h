#pragma once

#include "job/ambiente.h"
#include "registrato.h"

#include <functional>
#include <memory>

// A preview window that keeps its picture and records how the job arranged and showed it.
class anteprima_finta : public finestra_anteprima {
  public:
    explicit anteprima_finta(std::unique_ptr<oggetto_grafico> immagine)
        : figura(std::move(immagine)) {}
    oggetto_grafico& pic() override { return *figura; }
    void dimensiona_pic(double l, double a) override {
        pic_larghezza = l;
        pic_altezza = a;
        figura->Width(l);
        figura->Height(a);
    }
    void mostra_modale() override { ++mostrata; }

    std::unique_ptr<oggetto_grafico> figura;
    double pic_larghezza = 0, pic_altezza = 0;
    int mostrata = 0;
};

// The job's surroundings for a test: a recording document, a preview window made anew by each
// preview job (with a recording picture unless the test gives a maker of its own).
class ambiente_finto : public ambiente_lavoro {
  public:
    ambiente_finto() {
        documento_registrato.di_carta = true;
        documento_registrato.ScaleMode(unita_twip);
    }

    bool su_anteprima() override { return anteprima_voluta; }
    oggetto_grafico& documento() override { return documento_registrato; }
    QString stampante_non_disponibile() override { return motivo_assente; }
    QString errore_stampa() override { return motivo_rifiuto; }
    finestra_anteprima& carica_anteprima() override {
        ++caricata;
        anteprima = std::make_unique<anteprima_finta>(
            crea_figura ? crea_figura() : std::make_unique<oggetto_registrato>());
        return *anteprima;
    }
    void fuoco_su_codice() override { ++fuoco; }

    oggetto_registrato& figura_registrata() {
        return static_cast<oggetto_registrato&>(anteprima->pic());
    }

    oggetto_registrato documento_registrato;
    bool anteprima_voluta = false; // the job goes to the preview picture
    QString motivo_assente;
    QString motivo_rifiuto;
    std::function<std::unique_ptr<oggetto_grafico>()> crea_figura;
    std::unique_ptr<anteprima_finta> anteprima;
    int caricata = 0;
    int fuoco = 0;
};
