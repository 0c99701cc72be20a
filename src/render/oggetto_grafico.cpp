/*
 * Gives each length unit its count per inch, the common base through which lengths convert from
 * one unit to another.
 */
#include "oggetto_grafico.h"

double unita_per_pollice(int unita, double punti_per_pollice) {
    switch (unita) {
    case unita_twip:
        return twip_per_pollice;
    case unita_punti:
        return 72;
    case unita_pixel:
        return punti_per_pollice;
    case unita_pollici:
        return 1;
    case unita_millimetri:
        return 25.4;
    case unita_centimetri:
        return 2.54;
    default:
        return 0;
    }
}
