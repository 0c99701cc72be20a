// The reader's functions as the executable has them: forwarded to the module that holds ZXing,
// loaded by the first job that reads its labels back. Without the module nothing
// is read, and the reason names the module.
#include "modulo_lettura.h"

#include "common/moduli.h"

namespace {
using lettura = modulo<tavola_lettura>;
} // namespace

esito_lettura leggi_etichetta(const QImage& foglio, const QRect& etichetta,
                              const simbolo_atteso& simbolo) {
    if (const tavola_lettura* t = lettura::tavola()) return t->leggi(foglio, etichetta, simbolo);
    esito_lettura e;
    e.motivo = lettura::errore();
    return e;
}

QString testo_letto_come_codice(const riga_tipo_codifica& tipo, const QString& letto) {
    const tavola_lettura* t = lettura::tavola();
    return t ? t->come_codice(tipo, letto) : letto;
}

lettura_documento leggi_etichette_pdf(const QByteArray& pdf, double dpi,
                                      const std::vector<etichetta_nel_documento>& etichette,
                                      bool girata) {
    if (const tavola_lettura* t = lettura::tavola())
        return t->leggi_pdf(pdf, dpi, etichette, girata);
    lettura_documento l;
    l.errore = lettura::errore();
    return l;
}

QImage pagina_pdf(const QByteArray& pdf, int pagina, double dpi, const QRect& zona) {
    const tavola_lettura* t = lettura::tavola();
    return t ? t->pagina(pdf, pagina, dpi, zona) : QImage();
}
