// The print system's functions as the executable has them: forwarded to the module that holds
// libcups, loaded by the first job that prints or asks of a queue. Without the module each
// answers as with a scheduler that cannot be reached, its reason naming the module.
#include "modulo_cups.h"

#include "common/moduli.h"

namespace {
using cups = modulo<tavola_cups>;
} // namespace

esito_cups invia_a_cups(const QString& coda, const QString& titolo, QIODevice& documento,
                        const QString& formato, const opzioni_cups& opzioni) {
    if (const tavola_cups* t = cups::tavola())
        return t->invia(coda, titolo, documento, formato, opzioni);
    esito_cups e;
    e.coda = coda;
    e.messaggio = cups::errore();
    return e;
}

QString stampante_predefinita_cups() {
    const tavola_cups* t = cups::tavola();
    return t ? t->predefinita() : QString();
}

int risoluzione_cups(const QString& coda) {
    const tavola_cups* t = cups::tavola();
    return t ? t->risoluzione(coda) : 0;
}

descrizione_coda descrivi_coda_cups(const QString& coda) {
    if (const tavola_cups* t = cups::tavola()) return t->descrivi(coda);
    descrizione_coda d;
    d.nome = coda;
    d.errore = cups::errore();
    return d;
}

QStringList code_cups() {
    const tavola_cups* t = cups::tavola();
    return t ? t->code() : QStringList();
}

situazione_lavoro chiedi_situazione(const QString& coda, int lavoro) {
    if (const tavola_cups* t = cups::tavola()) return t->situazione(coda, lavoro);
    situazione_lavoro s;
    s.errore = cups::errore();
    return s;
}

QString sistema_di_stampa_irraggiungibile() {
    const tavola_cups* t = cups::tavola();
    return t ? t->irraggiungibile() : cups::errore();
}
