#pragma once

#include <QString>
#include <QStringView>

#include "tipi_codifica.h"

#include <array>

// The coding types as the list shows them, in list order; the type code is the text in the
// last brackets.
extern const std::array<QString, numero_tipi_codifica> voci_tipo_codifica;
// The entry selected at start, "Codice 39 [39]".
inline constexpr int voce_predefinita = 3;

// A coding type and the rules of its code field.
struct regole_codifica {
    QString tipo_codifica = QStringLiteral("39");
    bool solo_numeri = false;
    qint16 lunghezza_fissa = 0;
    bool lunghezza_pari = false;
    bool maiuscolo = true;
    bool testo_libero = false; // any text: only control characters are refused
    bool gs1 = false;          // a GS1 element string
    bool matrice = false;      // a two-dimensional symbol
    int limite_lunghezza = 99; // the code field's length limit
    QString info_codice = QStringLiteral("AlfaNumerico, Maiuscolo"); // text of lbl_info_codice
};

// The type code and the rules of a list text. A text without "[" is an internal inconsistency:
// errore_fatale(0, "Tipo codifica inex"), which ends the program.
regole_codifica ricava_tipo_codifica(QStringView des_tipo);

// The code field's length limit of the linear types, and of the two-dimensional ones.
inline constexpr int limite_codice_lineare = 99;
inline constexpr int limite_codice_matrice = 1000;
