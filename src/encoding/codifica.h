#pragma once

#include "tipi_codifica.h"

#include <QString>
#include <QStringView>

// The encoder: a coding type and the code as typed give the symbol's strips, or what is wrong
// with the code. It draws nothing and keeps no state.
// The encoder library's types take the user's choices (QR level, Data Matrix size).
risultato_codifica codifica(const riga_tipo_codifica& tipo, QStringView codice,
                            const opzioni_simbolo& opzioni = {});

// The same in text form for a type code ("39", "EAN13", ...): the width pattern, an error
// marker ("/ERRORE=N/", "/ERRORE=L/", "/ERRORE=D/", "/ERRORE=P:nnn/"), or the empty text for a
// type code it does not know.
QString codifica_barre(QStringView tipo, QStringView codice);

// The encoder's refusal in the job's words ("Cod.non numerico", "Carattere peso 035 non
// ammesso"); the empty text for a code it encoded. lunghezza_fissa is the type's fixed length.
QString motivo_codifica(const risultato_codifica& r, int lunghezza_fissa);
