#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "barre.h"

// Code 39 and the Italian pharmaceutical Code 32, which is carried in Code 39.

// codice is already upper-cased by the encoder.
risultato_codifica codifica_39(QStringView codice);
risultato_codifica codifica_32(QStringView codice);

// The six base-32 characters that carry a nine-digit pharmaceutical code, and back (nothing
// for a text that is not six such characters).
QString codice_32_in_base_32(QStringView nove_cifre);
std::optional<QString> codice_32_da_base_32(QStringView sei);
