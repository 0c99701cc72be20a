#include "stampa_di_prova.h"

#include "carta_lavoro.h"

#include "job/impostazioni.h"
#include "job/pagina_di_prova.h"

QString stampa_pagina_di_prova(stampante_programma& stampante,
                               const std::optional<QPageSize>& pagina, const QString& supporto) {
    if (const QString motivo = stampante.non_disponibile(); !motivo.isEmpty()) return motivo;
    // On the paper a job would go on.
    impostazioni_lavoro designato = lavoro_predefinito();
    richiesta_carta r = stampante.richiesta_di_carta(pagina);
    r.supporto = supporto;
    const carta_lavoro carta = decidi_carta(designato, r, {});
    if (!carta.errore.isEmpty()) return carta.errore;
    stampante.printer.setDocName(QStringLiteral("ktp0strv pagina di prova"));
    oggetto_grafico& o = stampante.nuovo_documento(carta);
    disegna_pagina_di_prova(o);
    o.EndDoc();
    o.pagina_usata(false);
    return stampante.consegna(carta);
}
