#include "riga_correzione.h"

#include "platform/invio_cups.h"
#include "riga_lettura.h"
#include "riga_terminale.h"

#include <algorithm>
#include <optional>

namespace riga {

namespace {

// The printer must be one the print system has: a name mistyped would keep a correction that
// no job ever reads.
std::optional<int> stampante_sconosciuta(const QString& nome) {
    if (nome.isEmpty())
        return rifiutata(QStringLiteral("nessuna stampante predefinita: indicare --stampante"));
    if (!code_cups().contains(nome))
        return rifiutata(QStringLiteral("stampante sconosciuta: ") + nome +
                         QStringLiteral(" (l'elenco: ktp0strv --stampanti)"));
    return std::nullopt;
}

// The values given over the stored ones, written, and the whole correction said.
int conserva(const QString& nome, const correzione_data& data) {
    const archivio_correzioni archivio;
    const correzione_stampante nuova = data.su(correzione_conservata(archivio, nome));
    if (!archivio.scrivi(nome, nuova))
        return rifiutata(QStringLiteral("Impossibile scrivere il file ") + archivio.file());
    QString valori;
    for (const voce_correzione& c : voci_correzione)
        valori +=
            QStringLiteral(" --") + nome_di(c.opzione) + u' ' + QString::number(nuova.*c.valore);
    sull_uscita(QStringLiteral("correzione della stampante ") + nome +
                QStringLiteral(" conservata in ") + archivio.file() + QStringLiteral(":") + valori);
    return 0;
}

} // namespace

correzione_stampante correzione_conservata(const archivio_correzioni& archivio,
                                           const QString& coda) {
    QStringList non_letti;
    const correzione_stampante salvata = archivio.leggi(coda, non_letti);
    for (const QString& a : non_letti)
        errori() << QStringLiteral("Correzione non letta: ") << a << '\n';
    errori().flush();
    return salvata;
}

int salva_correzione(const QCommandLineParser& p) {
    destinazione d;
    if (const auto uscita = leggi_correzioni(p, d)) return *uscita;
    if (std::none_of(std::begin(d.correzione.valori), std::end(d.correzione.valori),
                     [](const std::optional<double>& v) { return v.has_value(); }))
        return malformata(QStringLiteral("--salva-correzione: indicare la correzione con "
                                         "--correzione-x, --correzione-y, --scala-x o --scala-y"));
    if (const QString sistema = sistema_di_stampa_irraggiungibile(); !sistema.isEmpty())
        return rifiutata(sistema);
    const QString nome = p.isSet(QStringLiteral("stampante")) ? p.value(QStringLiteral("stampante"))
                                                              : stampante_predefinita_cups();
    if (const auto uscita = stampante_sconosciuta(nome)) return *uscita;
    return conserva(nome, d.correzione);
}

} // namespace riga
