#include "riga_elenchi.h"

#include "platform/invio_cups.h"
#include "platform/supporti_cups.h"
#include "riga_terminale.h"

#include <QTextStream>

namespace riga {

std::optional<archivio_modelli> leggi_archivio() {
    archivio_modelli archivio = archivio_modelli::leggi();
    for (const QString& a : archivio.avvisi_propri())
        errori() << QStringLiteral("Modello non letto: ") << a << '\n';
    errori().flush();
    if (archivio.letto()) return archivio;
    errori() << archivio.errore() << '\n';
    errori().flush();
    return std::nullopt;
}

int elenca_modelli(const QString& filtro) {
    const std::optional<archivio_modelli> archivio = leggi_archivio();
    if (!archivio) return 1;
    const auto trovati = archivio->filtra(filtro);
    // Nothing found is said, as grep's status says it: a script can tell it from a match.
    if (trovati.empty())
        return rifiutata(QStringLiteral("nessun modello contiene \"") + filtro +
                         QStringLiteral("\" nella marca, nel codice o nella descrizione"));
    QTextStream uscita(stdout);
    for (const modello_etichette* m : trovati)
        uscita << testo_elenco(*m) << '\n';
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
}

int elenca_stampanti() {
    const QStringList code = code_cups();
    if (code.isEmpty()) {
        const descrizione_coda predefinita = descrivi_coda_cups(QString());
        if (!predefinita.errore.isEmpty()) return rifiutata(predefinita.errore);
    }
    const QString predefinita = stampante_predefinita_cups();
    QTextStream uscita(stdout);
    for (const QString& nome : code) {
        const descrizione_coda d = descrivi_coda_cups(nome);
        if (d.errore.isEmpty()) {
            uscita << riga_stampante(d, nome == predefinita) << '\n';
            for (const QString& riga : righe_supporti(d))
                uscita << riga << '\n';
        } else
            uscita << nome << QStringLiteral(" — ") << d.errore << '\n';
    }
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
}

} // namespace riga
