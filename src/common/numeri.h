#pragma once

#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// Locale-aware number reading. The locale is Qt's default QLocale, so a test (or the program)
// chooses it with QLocale::setDefault.

// Bits of the options of valore_numerico.
inline constexpr int vn_testo = 1; // return the normalised text instead of a number
inline constexpr int vn_punto = 2; // a "." typed by the user is the decimal point

// Bit of the options of controlla_numero.
inline constexpr int cn_solo_separatore_locale = 1;

// "INT_DEC": the decimal separator; "DATA", "ORA": the separator of the short date or time.
// Any other kind gives the empty text.
QString separatore_locale(QStringView tipo);

// The first character of a date or time text that is not a digit (empty when there is none).
QString primo_separatore(QStringView testo);

// Reads a typed number: a qlonglong for a text without separator, a double for one with it, a
// QString under vn_testo. Unreadable text reads as 0 (or "0").
QVariant valore_numerico(QStringView testo, int opzioni = 0);

// The value of valore_numerico(testo, 0) as a double, the way every setting is read.
double numero(QStringView testo);

// Strict check of a digit text; 1 when valid, 0 otherwise. An accepted "." or "," that is not
// the locale separator is replaced by it in the caller's text.
int controlla_numero(QString& testo, int segno, int max_interi, int max_decimali, int opzioni);

// A number as the command line and the job files take it: digits with at most one decimal
// separator ("," or "."; none when intero), and a leading "-" only when segno. The text
// written with the locale's own separator, ready for the settings; nothing when it is not such
// a number.
std::optional<QString> numero_rigoroso(QStringView testo, bool intero, bool segno);

// A page of that size in millimetres in PDF points (72 an inch), to three decimals: A4 is
// 595.276 x 841.89, not the whole points of Qt's table of sizes.
QSizeF punti_di_millimetri(QSizeF millimetri);
