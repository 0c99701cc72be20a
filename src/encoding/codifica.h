#pragma once

#include <QString>
#include <QStringView>

// The encoder: a coding type code ("39", "EAN13", ...) and the code as typed give the symbol's
// width pattern, an error marker ("/ERRORE=N/", "/ERRORE=L/", "/ERRORE=D/", "/ERRORE=P:nnn/"),
// or the empty text for a type code it does not know. It draws nothing and keeps no state.
QString codifica_barre(QStringView tipo, QStringView codice);
