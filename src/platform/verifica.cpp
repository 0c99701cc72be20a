#include "verifica.h"

#include "lettura_pdf.h"

#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/codifica.h"
#include "job/lavoro.h"
#include "pdf/superficie_pdf.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {

// The destination's PDF, with a note of where its bars and texts went (in the grid's pixels),
// so that each label's reading can say what lies over its bars. Noting changes no byte.
class documento_annotato : public superficie_pdf {
  public:
    using superficie_pdf::superficie_pdf;

    struct segno {
        int pagina;
        QRectF riquadro;
        QString testo;   // empty for a bar
        int gruppo;      // the drawing group it is part of, -1 outside one
        bool del_codice; // a character of the code's own text, printed one by one
    };
    std::vector<segno> segni;

    void Print(const QString& testo, forma_print forma) override {
        if (!testo.isEmpty() && Font().Size > 0) {
            const int u = ScaleMode();
            segni.push_back(
                {pagina,
                 QRectF(ScaleX(CurrentX(), u, unita_pixel), ScaleY(CurrentY(), u, unita_pixel),
                        ScaleX(TextWidth(testo), u, unita_pixel),
                        ScaleY(TextHeight(testo), u, unita_pixel)),
                 testo, gruppo, nel_codice});
            nel_gruppo(segni.back().riquadro);
        }
        superficie_pdf::Print(testo, forma);
    }
    void NewPage() override {
        superficie_pdf::NewPage();
        ++pagina;
    }
    // A label's code parts are one group: a symbol that leaves its label is still all its own.
    void inizia_gruppo(bool ricorre) override {
        gruppo = ++gruppi;
        superficie_pdf::inizia_gruppo(ricorre);
    }
    void fine_gruppo() override {
        gruppo = -1;
        superficie_pdf::fine_gruppo();
    }
    void inizia_testo_unico(const QString& testo) override {
        nel_codice = true;
        superficie_pdf::inizia_testo_unico(testo);
    }
    void fine_testo_unico() override {
        nel_codice = false;
        superficie_pdf::fine_testo_unico();
    }

    // Bars are filled boxes (a straight line is one too, but not drawn through here).
    void LineBF(double x1, double y1, double x2, double y2, colore_rgb colore) override {
        if (colore != bianco) {
            const int u = ScaleMode();
            segni.push_back({pagina,
                             QRectF(QPointF(ScaleX(x1, u, unita_pixel), ScaleY(y1, u, unita_pixel)),
                                    QPointF(ScaleX(x2, u, unita_pixel), ScaleY(y2, u, unita_pixel)))
                                 .normalized(),
                             {},
                             gruppo,
                             false});
            nel_gruppo(segni.back().riquadro);
        }
        superficie_pdf::LineBF(x1, y1, x2, y2, colore);
    }

    // Where each drawing group's marks lie, by its number.
    std::vector<QRectF> riquadri_gruppi;

  private:
    void nel_gruppo(const QRectF& r) {
        if (gruppo < 0) return;
        if (std::size_t(gruppo) >= riquadri_gruppi.size())
            riquadri_gruppi.resize(std::size_t(gruppo) + 1);
        QRectF& g = riquadri_gruppi[std::size_t(gruppo)];
        g = g.isNull() ? r : g.united(r);
    }

    int pagina = 0;
    int gruppo = -1, gruppi = 0;
    bool nel_codice = false;
};

// What a label of the job carries: its code and texts (a list row's, or the job's own).
struct contenuto {
    QString codice, des, varie, cl1, cl2, cl3;
    qsizetype riga = 0; // the list's line, 0 without a list
};

std::vector<contenuto> contenuti(const impostazioni_etichette& imp,
                                 const std::vector<voce_elenco>* elenco) {
    const contenuto proprio{imp.codice, imp.des, imp.varie, imp.cl1, imp.cl2, imp.cl3, 0};
    std::vector<contenuto> c;
    if (!elenco) {
        // A negative number of copies counts as none, here and in the list: converted to an
        // unsigned size it would become enormous.
        c.assign(std::size_t(std::max(0.0, numero(imp.copie))), proprio);
        return c;
    }
    // An empty field of a row takes the job's text. The code has no such fallback: it is always
    // the row's own.
    const auto o = [](const QString& della_riga, const QString& del_lavoro) {
        return della_riga.isEmpty() ? del_lavoro : della_riga;
    };
    // One entry for each printed label, in list order: rows with 2 and 3 copies fill places 0 and
    // 1, then 2 to 4.
    for (const voce_elenco& v : *elenco)
        c.insert(c.end(), std::size_t(std::max(0, v.copie)),
                 {v.codice(), o(v.des(), imp.des), o(v.varie(), imp.varie), o(v.cl1(), imp.cl1),
                  o(v.cl2(), imp.cl2), o(v.cl3(), imp.cl3), v.riga});
    return c;
}

// Where label k (from 0) of the job lies, in points: the first sheet starts at its first free
// label, the later ones at their first; the correction moves where each label starts.
etichetta_nel_documento posto(const impostazioni_etichette& imp, const correzione_stampante& c,
                              std::size_t k) {
    const double colonne = std::max(1.0, numero(imp.et_o));
    // At least one column and one label per sheet, since both numbers are divisors below.
    const double per_foglio = std::max(1.0, numero(imp.et_v) * colonne);
    // Counts the labels from the first place of the first sheet. With 3 columns, 8 rows and the
    // first free label 23, label 0 has n = 22: sheet 0, row 7, column 1. Label 3 has n = 25: sheet
    // 1, row 0, column 1.
    const double n = std::max(1.0, numero(imp.prima_etichetta)) - 1 + double(k);
    const double nel_foglio = std::fmod(n, per_foglio);
    const double colonna = std::fmod(nel_foglio, colonne);
    const double riga = std::floor(nel_foglio / colonne);
    const double x = numero(imp.d_sinistra) + (numero(imp.l_e) + numero(imp.d_e_o)) * colonna;
    const double y = numero(imp.d_alto) + (numero(imp.a_e) + numero(imp.d_e_v)) * riga;
    constexpr double punti_mm = 72 / 25.4;
    etichetta_nel_documento e;
    e.pagina = int(std::floor(n / per_foglio));
    // The correction applies to the corner alone; width and height stay those of the settings.
    e.riquadro = QRectF(corretta_x(c, x) * punti_mm, corretta_y(c, y) * punti_mm,
                        numero(imp.l_e) * punti_mm, numero(imp.a_e) * punti_mm);
    return e;
}

// How the messages name a text of the label.
testo_nel_documento nome_del_testo(const QString& testo, const contenuto& c,
                                   const impostazioni_etichette& imp) {
    testo_nel_documento t;
    // Texts are recognised by their content and the first match wins, so the order decides the
    // name when two fields hold the same words. The start of the description is enough, as it may
    // be drawn shortened.
    if (testo == c.cl1)
        t.nome = QStringLiteral("il testo libero 1");
    else if (testo == c.cl2)
        t.nome = QStringLiteral("il testo libero 2");
    else if (testo == c.cl3)
        t.nome = QStringLiteral("il testo libero 3");
    else if (!c.des.isEmpty() && c.des.startsWith(testo))
        t.nome = QStringLiteral("la descrizione");
    else if (testo == c.varie)
        t.nome = QStringLiteral("il testo in fondo");
    else if (testo == imp.regole.tipo_codifica)
        t.nome = QStringLiteral("la didascalia");
    else {
        // What matches no field is taken for the code printed in figures, and marked as such.
        t.nome = QStringLiteral("il codice in chiaro");
        t.del_codice = true;
    }
    return t;
}

// The bars and texts the document drew for the label, in points: those of the drawing groups
// whose middle is inside it (a symbol larger than its label is still all its own), and those
// inside it drawn outside a group.
void segni_dell_etichetta(etichetta_nel_documento& e,
                          const std::vector<const documento_annotato::segno*>& pagina,
                          const std::vector<QRectF>& gruppi, double punti_pixel, const contenuto& c,
                          const impostazioni_etichette& imp) {
    const QRectF dentro(e.riquadro.topLeft() / punti_pixel, e.riquadro.size() / punti_pixel);
    QRectF barre;
    for (const documento_annotato::segno* s : pagina) {
        const QRectF& dove = s->gruppo >= 0 ? gruppi[std::size_t(s->gruppo)] : s->riquadro;
        if (!dentro.contains(dove.center())) continue;
        const QRectF r(s->riquadro.topLeft() * punti_pixel, s->riquadro.size() * punti_pixel);
        if (!s->testo.isEmpty()) {
            testo_nel_documento t = nome_del_testo(s->testo, c, imp);
            if (s->del_codice) {
                t.nome = QStringLiteral("il codice in chiaro");
                t.del_codice = true;
            }
            t.riquadro = r;
            e.testi.push_back(std::move(t));
        } else {
            barre = barre.isNull() ? r : barre.united(r);
        }
    }
    e.barre = barre;
}

// The module as the job draws it, in points: on whole dots of the destination when asked.
double modulo_disegnato(const impostazioni_etichette& imp, const documento_destinazione& d) {
    double mm = numero(imp.larghezza_barre);
    // The printer's dots go before the document's resolution when they are known, since the two
    // can differ.
    if (imp.modulo_sui_punti)
        mm = modulo_effettivo(mm, d.dpi_punti > 0 ? d.dpi_punti : d.dpi_documento).mm;
    return mm * 72 / 25.4;
}

std::vector<etichetta_nel_documento> etichette_del_documento(const impostazioni_etichette& imp,
                                                             const documento_destinazione& d,
                                                             const std::vector<contenuto>& c,
                                                             const documento_annotato& documento) {
    const riga_tipo_codifica& tipo = *riga_del_codice(imp.regole.tipo_codifica);
    std::vector<std::vector<const documento_annotato::segno*>> pagine;
    for (const documento_annotato::segno& s : documento.segni) {
        if (std::size_t(s.pagina) >= pagine.size()) pagine.resize(std::size_t(s.pagina) + 1);
        pagine[std::size_t(s.pagina)].push_back(&s);
    }
    const double punti_pixel = 72 / d.dpi_documento;
    std::vector<etichetta_nel_documento> e;
    for (std::size_t k = 0; k < c.size(); ++k) {
        etichetta_nel_documento et = posto(imp, d.correzione, k);
        et.tipo = &tipo;
        et.codice = tipo.maiuscolo ? maiuscole(c[k].codice) : c[k].codice;
        const risultato_codifica r = codifica(tipo, c[k].codice, opzioni_di(imp));
        et.strisce = r.strisce;
        et.colonne = r.matrice.colonne;
        et.righe = r.matrice.righe;
        et.modulo = modulo_disegnato(imp, d);
        if (std::size_t(et.pagina) < pagine.size())
            segni_dell_etichetta(et, pagine[std::size_t(et.pagina)], documento.riquadri_gruppi,
                                 punti_pixel, c[k], imp);
        e.push_back(std::move(et));
    }
    return e;
}

// The document as the destination makes it; false when the job refused (its message shown).
bool fai_documento(impostazioni_etichette& imp, const documento_destinazione& d,
                   const std::vector<voce_elenco>* elenco, QByteArray& dati, int& pagine,
                   std::vector<contenuto>& c, std::vector<etichetta_nel_documento>& etichette) {
    QBuffer uscita(&dati);
    uscita.open(QIODevice::WriteOnly);
    // Page, turning, grid offset and font are set before the job draws, in the way the destination
    // has them: the bytes can then serve as the printed document itself.
    documento_annotato documento(uscita, d.pagina_punti, d.dpi_documento);
    documento.gira_pagine(d.girata);
    documento.scosta_griglia(d.inizio_punti.x(), d.inizio_punti.y());
    documento.Font(d.font);
    documento.informazioni(d.titolo, QStringLiteral("ktp0strv"));
    destinazione_documento dest(
        documento, [&] { return documento.errore(); }, d.dpi_punti, d.correzione);
    ambiente_destinazione amb(dest);
    // The job works on imp itself and can change it. The places of the labels are computed from
    // this copy, the texts from the settings as the job left them.
    const impostazioni_etichette prima = imp;
    // pagine, c and etichette are filled only after a completed job; on false the caller must not
    // use them.
    if (ok_Click(imp, amb, elenco) != esito_lavoro::completato) return false;
    pagine = documento.scrittore().conta().pagine;
    // The description as the job cut it to the label.
    c = contenuti(imp, elenco);
    etichette = etichette_del_documento(prima, d, c, documento);
    return true;
}

QString numero_di(qsizetype quante) {
    return QString::number(quante);
}

// "etichetta 2: " or, in a list, "riga 14: ".
QString dove(const std::vector<contenuto>& c, std::size_t k) {
    return c[k].riga > 0
               ? QStringLiteral("riga ") + numero_di(c[k].riga) + QStringLiteral(": ")
               : QStringLiteral("etichetta ") + numero_di(qsizetype(k) + 1) + QStringLiteral(": ");
}

void resoconto(esito_verifica& v, const std::vector<esito_lettura>& esiti,
               const std::vector<contenuto>& c, double dpi) {
    using stato = esito_lettura::stato;
    const QString tutte = numero_di(qsizetype(esiti.size()));
    const QString a_dpi = QStringLiteral(" a ") + QString::number(dpi) + QStringLiteral(" dpi");
    const auto e_stato = [](stato s) {
        return [s](const esito_lettura& e) { return e.esito == s; };
    };
    if (std::all_of(esiti.begin(), esiti.end(), e_stato(stato::non_verificabile))) {
        v.leggibili = true;
        v.resoconto = tutte +
                      (esiti.size() == 1 ? QStringLiteral(" etichetta non verificabile")
                                         : QStringLiteral(" etichette non verificabili")) +
                      a_dpi + QStringLiteral(": ") + esiti.front().motivo;
        return;
    }
    const auto buona = [](const esito_lettura& e) {
        return e.esito == stato::letta || e.esito == stato::non_verificabile;
    };
    const auto lette = std::count_if(esiti.begin(), esiti.end(), buona);
    // The count agrees with the labels read: "1 etichetta su 1 leggibile".
    const QString su =
        numero_di(lette) +
        (lette == 1 ? QStringLiteral(" etichetta su ") : QStringLiteral(" etichette su ")) + tutte +
        (lette == 1 ? QStringLiteral(" leggibile") : QStringLiteral(" leggibili")) + a_dpi;
    const auto guasta = std::find_if_not(esiti.begin(), esiti.end(), buona);
    if (guasta != esiti.end()) {
        const std::size_t k = std::size_t(guasta - esiti.begin());
        const bool in_elenco = c[k].riga > 0;
        v.resoconto = (in_elenco ? dove(c, k) : QString()) + su + QStringLiteral(": ") +
                      (lette > 0 && !in_elenco ? dove(c, k) : QString()) + guasta->motivo;
        return;
    }
    v.leggibili = true;
    v.resoconto = su;
    const auto con_avviso = [](const esito_lettura& e) { return !e.avviso.isEmpty(); };
    const auto prima = std::find_if(esiti.begin(), esiti.end(), con_avviso);
    if (prima == esiti.end()) return;
    v.avvertenze = true;
    const auto altre = std::count_if(prima + 1, esiti.end(), con_avviso);
    v.resoconto +=
        QStringLiteral("; ") + dove(c, std::size_t(prima - esiti.begin())) + prima->avviso;
    if (altre > 0) v.resoconto += QStringLiteral(" (e altre ") + numero_di(altre) + u')';
}

} // namespace

// The settings come by value because the job changes them; the caller's stay as they were.
esito_verifica verifica_foglio(impostazioni_etichette imp, const documento_destinazione& d,
                               double dpi, const std::vector<voce_elenco>* elenco) {
    esito_verifica v;
    if (!riga_del_codice(imp.regole.tipo_codifica)) return v;
    std::vector<contenuto> c;
    std::vector<etichetta_nel_documento> etichette;
    if (!fai_documento(imp, d, elenco, v.documento, v.pagine, c, etichette) || etichette.empty())
        return v;
    // From here on the document and its page count are valid, even if the reading then fails:
    // completato speaks of the job, leggibili of the labels.
    v.completato = true;
    const lettura_documento l = leggi_etichette_pdf(v.documento, dpi, etichette, d.girata);
    // An error of the reading as a whole replaces the summary, as there are no single results to
    // count.
    if (!l.errore.isEmpty()) {
        v.resoconto = l.errore;
        return v;
    }
    resoconto(v, l.esiti, c, dpi);
    return v;
}
