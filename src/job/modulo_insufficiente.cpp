#include "modulo_insufficiente.h"

#include "encoding/moduli_minimi.h"

#include <QLocale>
#include <QStringList>

QString modulo_insufficiente(double modulo_mm, double punti, const riga_tipo_codifica& tipo) {
    QStringList manca;
    if (punti < 0.5)
        manca << QStringLiteral("barre e spazi stretti di meno di un punto");
    else if (punti < 1.5)
        manca << QStringLiteral("barre e spazi stretti di un solo punto");
    // Half a micrometre of the product of dots and their size is no shortfall.
    const modulo_minimo& minimo = modulo_minimo_di(tipo.tipo);
    if (modulo_mm < minimo.mm - 0.0005)
        manca << QStringLiteral("sotto il minimo di ") + QLocale().toString(minimo.mm) +
                     QStringLiteral(" mm per ") +
                     QString::fromUtf16(tipo.codice.data(), qsizetype(tipo.codice.size()));
    return manca.join(QStringLiteral(", "));
}
