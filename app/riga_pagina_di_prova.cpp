#include "riga_pagina_di_prova.h"

#include "common/messaggi.h"
#include "job/pagina_di_prova.h"
#include "modelli/pagina_modello.h"
#include "pdf/superficie_pdf.h"
#include "platform/destinazioni.h"
#include "platform/scrittura_file.h"
#include "platform/stampa_di_prova.h"
#include "platform/stampante_programma.h"
#include "riga_lavoro.h"
#include "riga_terminale.h"

namespace riga {

namespace {

int non_scrivibile(const QString& file, const QString& motivo) {
    errori() << testo_non_scrivibile(file, motivo) << '\n';
    errori().flush();
    return 1;
}

// On the printer: what stops it is said as the window says it.
int pagina_di_prova_stampata(const destinazione& d, const QString& coda) {
    if (const auto uscita = senza_predefinita(d, coda)) return *uscita;
    stampante_programma stampante;
    prepara_stampante(stampante, coda);
    const QString motivo = stampa_pagina_di_prova(stampante, d.pagina_della_stampa(), d.supporto);
    if (motivo.isEmpty()) return 0;
    avviso(QStringLiteral("Stampante non disponibile") + a_capo + motivo);
    return 1;
}

// Into a PDF file of the page's size, whole or not at all.
int pagina_di_prova_in_pdf(const destinazione& d) {
    file_in_scrittura uscita(d.pdf);
    if (!uscita.apri()) return non_scrivibile(d.pdf, uscita.errore());
    superficie_pdf bersaglio(uscita, punti_della_pagina(d.pagina), dpi_griglia_pdf);
    bersaglio.informazioni(QStringLiteral("ktp0strv pagina di prova"), QStringLiteral("ktp0strv"));
    disegna_pagina_di_prova(bersaglio);
    bersaglio.EndDoc();
    if (!uscita.fallito() && !(bersaglio.fine() && bersaglio.scrittore().chiuso()))
        return non_scrivibile(d.pdf, bersaglio.errore().isEmpty()
                                         ? QStringLiteral("documento incompleto")
                                         : bersaglio.errore());
    if (!uscita.conferma()) return non_scrivibile(d.pdf, uscita.errore());
    return 0;
}

} // namespace

int esegui_pagina_di_prova(const destinazione& d, const QString& coda) {
    messaggi_su_terminale terminale(false, d.procedi, opzione_procedi);
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;
    if (!d.png.isEmpty())
        return malformata(QStringLiteral("--pagina-di-prova va con --pdf o --stampa"));
    if (d.pdf.isEmpty()) return pagina_di_prova_stampata(d, coda);
    return pagina_di_prova_in_pdf(d);
}

} // namespace riga
