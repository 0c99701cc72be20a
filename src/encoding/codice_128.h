#pragma once

#include <QString>
#include <QStringView>

// Code 128, every character in code set B, with the modulo-103 check symbol.
QString codifica_128b(QStringView codice);
