#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// Small text and number helpers. Positions count from 1 in the comments, as the callers think
// of them; the code uses Qt's indexes from 0.

// Bit of the options of pulisci_testo.
inline constexpr int pt_tieni_tabulazioni = 1;
// Bits of the options of sostituisci.
inline constexpr int so_tutte = 1;  // every occurrence, else only the first
inline constexpr int so_esatto = 2; // case-sensitive, else both texts upper-cased

// v rounded to a multiple of 10^d, halves away from zero; then, with a step, to a multiple of it.
double arrotonda(double v, int d, double passo = 0);

// The largest value; on ties the earlier one. An empty list gives 0.
double massimo(std::initializer_list<double> valori);

// The text between the first inizio (found case-insensitively) and the next fine (exact); up to
// the end of the text when fine is missing; empty when inizio is missing.
QString estrai_tra(QStringView inizio, QStringView testo, QStringView fine);

// Tabs to spaces (unless pt_tieni_tabulazioni), leading and trailing spaces removed, the text
// cut at its first NUL.
QString pulisci_testo(QStringView testo, int opzioni = 0);

// Replaces the first (or with so_tutte every) occurrence of cerca; a replacement is never
// searched again. An empty cerca is replaced once, at the start.
QString sostituisci(QStringView testo, QStringView cerca, QStringView sostituto, int opzioni = 0);

// Upper case, character by character, keeping every character in its place. A character that
// the 8-bit code page holds keeps its own form when its capital is outside that page (as "µ").
QString maiuscole(QStringView testo);

// The characters of a text as the user sees them counted: code points, a surrogate pair one.
qsizetype numero_caratteri(QStringView testo);

// The character's code in Windows-1252; 63 ("?") for one the code page does not hold.
int codice_ansi(char32_t carattere);
