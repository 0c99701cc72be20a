// The document: its start (header, catalogue), the first failure kept, where drawing goes, and
// its end (the fonts, the page tree, the information dictionary, the cross-reference). The
// other parts are beside it: the file's objects (oggetti_pdf.cpp), the pages (pagine_pdf.cpp),
// drawing (disegno_pdf.cpp), the bars' fonts (font_barre_pdf.cpp), groups (gruppi_pdf.cpp),
// text (testo_pdf.cpp), the embedded faces (facce_pdf.cpp) and the compression threads
// (compressione_pdf.cpp).
#include "scrittore_pdf.h"

#include "compressione_pdf.h"
#include "flusso_pdf.h"
#include "sintassi_pdf.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>

using namespace sintassi_pdf;

scrittore_pdf::scrittore_pdf(QIODevice& u, double d)
    : uscita(u), punti_per_pollice(d > 0 ? d : 1200), gruppo(std::make_unique<flusso>()),
      zlib(std::make_unique<compressore>()) {
    posizioni.push_back({0, 0, 0}); // object 0, the head of the free list
    if (!uscita.isWritable()) {
        guasto(QStringLiteral("Il file PDF non è aperto in scrittura."));
        return;
    }
    // A binary comment, so that transfers treat the file as binary.
    scrivi(QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
    const int catalogo_pdf = nuovo_oggetto();
    const int albero = nuovo_oggetto();
    QByteArray c("<</Type/Catalog/Pages ");
    riferimento(c, albero);
    c.append(">>");
    scrivi_oggetto(catalogo_pdf, c);
}

scrittore_pdf::~scrittore_pdf() = default;

void scrittore_pdf::guasto(const QString& motivo) {
    if (errore_.isEmpty()) errore_ = motivo;
}

scrittore_pdf::flusso& scrittore_pdf::corrente() {
    return profondita > 0 ? *gruppo : *pagina;
}

bool scrittore_pdf::pronto() {
    if (!fine() || finito) return false;
    if (profondita == 0 && !aperta) {
        guasto(QStringLiteral("Disegno fuori da una pagina del PDF."));
        return false;
    }
    return true;
}

void scrittore_pdf::informazioni(const QString& titolo, const QString& creatore) {
    titolo_documento = titolo;
    creatore_documento = creatore;
}

void scrittore_pdf::chiudi() {
    if (finito) return;
    // A group left open is dropped: it was never placed.
    profondita = 0;
    fine_pagina();
    completa_pagine();
    if (pagine.empty() && fine()) {
        const bool senza_misure = !(larghezza_pagina > 0 && altezza_pagina > 0);
        inizia_pagina(senza_misure ? 8.2677 * punti_per_pollice : larghezza_pagina,
                      senza_misure ? 11.6929 * punti_per_pollice : altezza_pagina);
        fine_pagina();
        completa_pagine();
    }
    for (std::size_t k = 0; k < oggetti_facce.size(); ++k)
        if (oggetti_facce[k] != 0 && fine()) scrivi_faccia(int(k));
    for (std::size_t k = 0; k < fonti_barre.size(); ++k)
        if (fine()) scrivi_font_barre(int(k));
    scrivi_albero_pagine();
    const int informazioni_pdf = scrivi_informazioni();
    scrivi_non_scritti();
    svuota_oggetti();
    scrivi_xref(informazioni_pdf);
    svuota_tampone();
    if (auto* file = qobject_cast<QFileDevice*>(&uscita); file && fine() && !file->flush())
        guasto(QStringLiteral("Scrittura del PDF non riuscita: %1").arg(file->errorString()));
    finito = true;
}

void scrittore_pdf::scrivi_albero_pagine() {
    // At 50,000 pages the largest dictionary of the file.
    QByteArray albero("<</Type/Pages/Kids[");
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        if (i) albero.append(' ');
        riferimento(albero, pagine[i]);
    }
    albero.append("]/Count ");
    aggiungi(albero, int(pagine.size()));
    albero.append(">>");
    scrivi_oggetto(2, albero);
}

int scrittore_pdf::scrivi_informazioni() {
    if (titolo_documento.isEmpty() && creatore_documento.isEmpty()) return 0;
    const int n = nuovo_oggetto();
    QByteArray d("<<");
    if (!titolo_documento.isEmpty()) d.append("/Title" + testo_pdf(titolo_documento));
    if (!creatore_documento.isEmpty())
        d.append("/Creator" + testo_pdf(creatore_documento) + "/Producer" +
                 testo_pdf(creatore_documento));
    d.append(">>");
    scrivi_oggetto(n, d);
    return n;
}

void scrittore_pdf::scrivi_non_scritti() {
    // Every number given out is an object, even one whose writing was cut short.
    for (std::size_t n = 1; n < posizioni.size(); ++n)
        if (posizioni[n].posizione < 0 && posizioni[n].flusso_oggetti == 0 &&
            std::find(oggetti_in_attesa.begin(), oggetti_in_attesa.end(), int(n)) ==
                oggetti_in_attesa.end())
            scrivi_oggetto(int(n), "null");
}
