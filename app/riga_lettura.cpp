#include "riga_lettura.h"

#include "common/numeri.h"
#include "job/campi_del_modello.h"
#include "job/voci_impostazioni.h"
#include "modelli/pagina_modello.h"
#include "platform/schermo.h"
#include "riga_elenchi.h"
#include "riga_terminale.h"

namespace riga {

namespace {

int numero_non_valido(const QString& opzione, const QString& valore) {
    return malformata(QStringLiteral("--") + opzione + QStringLiteral(": numero non valido: ") +
                      valore);
}

// The font size as the command line refuses it: a number, then its range.
std::optional<int> leggi_punti(const QString& opzione, const QString& valore,
                               impostazioni_lavoro& imp) {
    const auto letto = numero_rigoroso(valore, false, false);
    if (!letto) return numero_non_valido(opzione, valore);
    imp.font.Size = numero(*letto);
    if (!(imp.font.Size > 0 && imp.font.Size <= 500))
        return malformata(QStringLiteral("--") + opzione +
                          QStringLiteral(": un numero di punti maggiore di 0"));
    return std::nullopt;
}

// A switch of the table, with its opposite: the two together are malformed.
std::optional<int> leggi_scelta(const QCommandLineParser& p, const voce_impostazione& v,
                                impostazioni_lavoro& imp) {
    const QString opzione = nome_di(v.opzione);
    const QString no = v.opzione_no ? nome_di(v.opzione_no) : QString();
    const bool si_dato = p.isSet(opzione), no_dato = !no.isEmpty() && p.isSet(no);
    if (si_dato && no_dato)
        return malformata(QStringLiteral("--") + opzione + QStringLiteral(" e --") + no +
                          QStringLiteral(" insieme"));
    const bool posizione = v.forma == genere_impostazione::posizione;
    if (si_dato)
        applica_valore(v, posizione ? QStringLiteral("sotto") : QStringLiteral("sì"), imp, 0);
    if (no_dato)
        applica_valore(v, posizione ? QStringLiteral("entro") : QStringLiteral("no"), imp, 0);
    return std::nullopt;
}

// An option of the table given on the command line into the settings.
std::optional<int> leggi_voce(const QCommandLineParser& p, const voce_impostazione& v,
                              impostazioni_lavoro& imp) {
    if (!con_valore(v)) return leggi_scelta(p, v, imp);
    const QString opzione = nome_di(v.opzione);
    // An option not given leaves the setting as it is: the default, or the job file's.
    if (!p.isSet(opzione)) return std::nullopt;
    const QString valore = p.value(opzione);
    if (v.forma == genere_impostazione::punti) return leggi_punti(opzione, valore, imp);
    if (v.controllo == controllo_impostazione::funzione) {
        // A choice the row checks itself: refused as the command line is, malformed.
        const QString rifiuto =
            valore.isEmpty() ? QStringLiteral("valore vuoto") : v.verifica(valore);
        if (!rifiuto.isEmpty())
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(": ") + rifiuto);
    }
    // Typed: the field's typing limit.
    const QString motivo = applica_valore(v, valore, imp, v.limite);
    if (motivo.isEmpty()) return std::nullopt;
    if (v.forma == genere_impostazione::tipo) return malformata(motivo);
    return malformata(QStringLiteral("--") + opzione + QStringLiteral(": ") + motivo);
}

// One destination at most; none only when the labels are just read back or a job file just
// saved.
std::optional<int> una_destinazione(const QCommandLineParser& p, const destinazione& d) {
    const int destinazioni =
        int(p.isSet(QStringLiteral("pdf"))) + int(p.isSet(QStringLiteral("png"))) +
        int(p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante")));
    if (destinazioni > 1)
        return malformata(QStringLiteral(
            "una destinazione sola: --pdf FILE, --png FILE o --stampa, non più d'una insieme"));
    if (destinazioni == 0 && !d.verifica && !p.isSet(QStringLiteral("salva-lavoro")))
        return malformata(QStringLiteral(
            "indicare una destinazione: --pdf FILE, --png FILE o --stampa (o --verifica)"));
    return std::nullopt;
}

// --pagina; else the template's paper, when there is one.
std::optional<int> leggi_pagina(const QCommandLineParser& p, destinazione& d) {
    if (p.isSet(QStringLiteral("pagina"))) {
        const auto pagina = pagina_di_nome(p.value(QStringLiteral("pagina")));
        if (!pagina)
            return malformata(QStringLiteral("formato di pagina sconosciuto: ") +
                              p.value(QStringLiteral("pagina")));
        d.pagina = *pagina;
        d.pagina_data = true;
    } else if (d.carta_modello) {
        d.pagina = *d.carta_modello;
    }
    return std::nullopt;
}

// --dpi; else the screen's resolution.
std::optional<int> leggi_dpi(const QCommandLineParser& p, destinazione& d) {
    d.dpi = dpi_schermo_x();
    if (!p.isSet(QStringLiteral("dpi"))) return std::nullopt;
    const QString valore = p.value(QStringLiteral("dpi"));
    const auto letto = numero_rigoroso(valore, true, false);
    if (!letto) return numero_non_valido(QStringLiteral("dpi"), valore);
    d.dpi = numero(*letto);
    d.dpi_dato = true;
    if (!(d.dpi >= 10 && d.dpi <= 2400))
        return malformata(QStringLiteral("--dpi: un numero da 10 a 2400"));
    return std::nullopt;
}

} // namespace

std::optional<int> leggi_impostazioni(const QCommandLineParser& p, impostazioni_lavoro& imp) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.ha_opzione())
            if (const auto uscita = leggi_voce(p, v, imp)) return uscita;
    if (const QString motivo = codice_come_digitato(imp.etichette); !motivo.isEmpty())
        return malformata(QStringLiteral("--codice: ") + motivo);
    return std::nullopt;
}

std::optional<int> leggi_correzioni(const QCommandLineParser& p, destinazione& d) {
    for (std::size_t i = 0; i < std::size(voci_correzione); ++i) {
        const voce_correzione& c = voci_correzione[i];
        const QString opzione = nome_di(c.opzione);
        if (!p.isSet(opzione)) continue;
        const QString valore = p.value(opzione);
        const auto letto = numero_rigoroso(valore, false, c.segno);
        if (!letto) return numero_non_valido(opzione, valore);
        const double v = numero(*letto);
        if (!(v >= c.minimo && v <= c.massimo))
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(": un numero da ") +
                              QString::number(c.minimo) + QStringLiteral(" a ") +
                              QString::number(c.massimo));
        d.correzione.valori[i] = v;
    }
    return std::nullopt;
}

std::optional<int> leggi_modello(const QCommandLineParser& p, impostazioni_lavoro& imp,
                                 destinazione& d) {
    if (!p.isSet(QStringLiteral("modello"))) return std::nullopt;
    const std::optional<archivio_modelli> archivio = leggi_archivio();
    if (!archivio) return 1;
    const QString nome = p.value(QStringLiteral("modello"));
    const modello_etichette* m = archivio->trova(nome);
    if (!m)
        return malformata(QStringLiteral("modello sconosciuto: ") + nome +
                          QStringLiteral(" (l'elenco: ktp0strv --modelli FILTRO)"));
    if (!m->utilizzabile()) {
        errori() << "Modello non utilizzabile: " << m->nome() << ": " << m->motivo << '\n';
        errori().flush();
        return 1;
    }
    applica_modello(imp.etichette, *m);
    imp.modello = m->nome();
    d.carta_modello = pagina_del_modello(m->carta);
    d.pagina_data = true;
    return std::nullopt;
}

// Saving a job file alone needs no destination.
std::optional<int> leggi_destinazione(const QCommandLineParser& p, destinazione& d,
                                      impostazioni_lavoro& imp) {
    if (const auto uscita = leggi_correzioni(p, d)) return *uscita;
    applica_opzioni_dirette(p, d);
    if (const auto uscita = una_destinazione(p, d)) return *uscita;
    if (p.isSet(QStringLiteral("stampante"))) {
        imp.coda = p.value(QStringLiteral("stampante"));
        d.stampa = true;
    }
    if (const auto uscita = leggi_pagina(p, d)) return *uscita;
    if (p.isSet(QStringLiteral("supporto")) && !d.stampa)
        return malformata(QStringLiteral("--supporto va con --stampa"));
    if (const auto uscita = leggi_dpi(p, d)) return *uscita;
    if (d.attendi && !d.stampa)
        return malformata(QStringLiteral("--attendi-stampa va con --stampa"));
    return std::nullopt;
}

foglio_dato foglio_delle_opzioni(const QCommandLineParser& p) {
    foglio_dato f;
    f.intero = p.isSet(QStringLiteral("modello")) || p.isSet(QStringLiteral("lavoro"));
    if (f.intero) return f;
    for (const campo_del_modello& c : campi_del_modello)
        if (p.isSet(nome_di(voce_del_campo(c.campo)->opzione))) f.campi.push_back(c.campo);
    return f;
}

fonte_elenco fonte_delle_opzioni(const QCommandLineParser& p, const impostazioni_lavoro& imp) {
    fonte_elenco fonte;
    fonte.file = p.value(QStringLiteral("elenco"));
    fonte.foglio = p.value(QStringLiteral("foglio-elenco"));
    if (p.isSet(QStringLiteral("serie"))) fonte.serie = p.value(QStringLiteral("serie"));
    if (p.isSet(QStringLiteral("copie"))) fonte.copie = imp.etichette.copie;
    return fonte;
}

} // namespace riga
