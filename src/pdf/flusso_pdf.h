#pragma once

// A page's or a group's content while it is drawn, as the PDF writer's files share it. Its own
// files only (the build defines the name below for them alone).
#ifndef KTP_SCRITTORE_PDF_INTERNO
#error "flusso_pdf.h is the PDF writer's own: include scrittore_pdf.h"
#endif

#include "scrittore_pdf.h"

#include <QByteArray>

#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

inline constexpr double infinito = std::numeric_limits<double>::infinity();

struct scrittore_pdf::corsa_glifi {
    bool attiva = false;
    int faccia = -1;
    double corpo = 0;
    colore_pdf colore = 0;
    double x = 0;
    double y = 0;
    double penna = 0; // where the PDF's pen stands after the last glyph
    QByteArray tj;
    bool esadecimale_aperta = false;
};

struct scrittore_pdf::flusso {
    QByteArray byte;
    std::set<int> facce;
    std::set<int> moduli;
    std::int64_t riempimento = -1; // the fill colour set, -1 when not known
    std::int64_t tratto = -1;
    double spessore = -1;
    bool estremi_quadri = false;
    double riquadro[4] = {infinito, infinito, -infinito, -infinito};
    corsa_glifi corsa;
    // Boxes one after another are drawn each from the last one's corner (q ... cm, Q at the
    // end of the run): a label's bars then repeat the same few steps, which compress to
    // little, where their places on the page would each be a number of its own.
    bool catena = false;
    double catena_x = 0, catena_y = 0;
    std::int64_t riempimento_prima = -1; // the fill colour before the run's q
    std::set<int> fonti_barre;
    // The forms placed on a page that has content of its own, kept to go at its end as one
    // form: a list's labels place their fixed parts on the same spots page after page.
    QByteArray posate;
    std::set<int> moduli_posati;
    double riquadro_posate[4] = {infinito, infinito, -infinito, -infinito};
    // Boxes of whole pixels on one row, of one height and colour, left to right: a symbol's
    // bars, kept until the row ends to go out as one string of the bars' glyphs.
    struct {
        bool attiva = false;
        int y = 0, altezza = 0;
        colore_pdf colore = 0;
        std::vector<std::pair<int, int>> barre; // x and width
    } barre;
};
