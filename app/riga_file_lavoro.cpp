#include "riga_file_lavoro.h"

#include "riga_terminale.h"
#include "sessione/sessione.h"

namespace riga {

namespace {

int file_errato(const QString& perche) {
    errori() << "ktp0strv: " << perche << '\n';
    errori().flush();
    return 2;
}

} // namespace

std::optional<int> apri_lavoro(const QString& file, impostazioni_lavoro& lavoro, destinazione& d) {
    const apertura_lavoro a = apri_file_lavoro(file, lavoro);
    if (!a.errore.isEmpty()) return file_errato(a.errore);
    for (const QString& avviso : a.avvisi)
        errori() << "ktp0strv: " << avviso << '\n';
    errori().flush();
    if (a.carta) {
        d.pagina = *a.carta;
        d.pagina_data = true;
    }
    return std::nullopt;
}

std::optional<int> salva_lavoro(const QCommandLineParser& p, const impostazioni_lavoro& imp,
                                const destinazione& d, bool solo) {
    const bool con_elenco = p.isSet(QStringLiteral("elenco")) || p.isSet(QStringLiteral("serie"));
    if (const rifiuto_campo r = rifiuto_della_richiesta(imp.etichette, con_elenco, solo))
        return rifiutata(r.messaggio);
    impostazioni_lavoro l = imp;
    // The window's two destinations: the printer, or the preview that the PNG is.
    if (!d.pdf.isEmpty() || d.stampa) {
        l.etichette.opt_stampa = true;
        l.etichette.opt_video = false;
    } else if (!d.png.isEmpty()) {
        l.etichette.opt_stampa = false;
        l.etichette.opt_video = true;
    }
    l.carta = d.pagina.key();
    if (const QString motivo = scrivi_file_lavoro(p.value(QStringLiteral("salva-lavoro")), l);
        !motivo.isEmpty())
        return rifiutata(motivo);
    return std::nullopt;
}

} // namespace riga
