#include "carta_lavoro.h"

#include "foglio_etichette.h"

#include "common/numeri.h"
#include "modelli/pagina_modello.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double mm_per_pollice = 25.4;
constexpr double mm_per_punto = 25.4 / 72;

QString testo_mm(QSizeF mm) {
    const QLocale l;
    return testo_campo(std::round(mm.width() * 100) / 100, l) + QStringLiteral(" × ") +
           testo_campo(std::round(mm.height() * 100) / 100, l) + QStringLiteral(" mm");
}

// "60x30", "60 × 30 mm": a size in millimetres.
std::optional<QSizeF> misura_data(const QString& testo) {
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*[x×]\\s*(\\d+(?:[.,]\\d+)?)\\s*(?:mm)?\\s*$"));
    const QRegularExpressionMatch m = forma.match(testo);
    if (!m.hasMatch()) return std::nullopt;
    const auto n = [&m](int i) { return m.captured(i).replace(u',', u'.').toDouble(); };
    const QSizeF mm(n(1), n(2));
    if (!(mm.width() > 0 && mm.height() > 0)) return std::nullopt;
    return mm;
}

// A size made to measure as the scheduler takes it: points to hundredths ("Custom.WxH"); it
// gives "Custom.WxHmm" a listed size instead.
QString media_su_misura(QSizeF punti) {
    const auto centesimi = [](double p) { return QString::number(std::round(p * 100) / 100); };
    return QStringLiteral("Custom.") + centesimi(punti.width()) + u'x' + centesimi(punti.height());
}

// The paper as CUPS takes it in "media" for a queue that says nothing of its media.
QString media_della_pagina(const QPageSize& pagina) {
    if (pagina.id() != QPageSize::Custom) return pagina.key();
    const QSizeF mm = pagina.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height());
}

// How a paper of mm goes to the queue: one of its media within 1 mm either way round (the
// nearest), else made to measure when the queue takes that size; otherwise the refusal.
struct supporto_scelto {
    std::optional<supporto_coda> supporto; // the queue's media, when one is that size
    bool su_misura = false;
    QString errore;
};

supporto_scelto supporto_per(const descrizione_coda& coda, QSizeF mm) {
    supporto_scelto s;
    if (const supporto_coda* vicino = coda.piu_vicino(mm)) {
        s.supporto = *vicino;
        return s;
    }
    // A size made to measure is fed as given, or turned when only that way fits.
    for (const QSizeF verso : {mm, mm.transposed()})
        if (coda.su_misura(verso)) {
            s.su_misura = true;
            return s;
        }
    s.errore = QStringLiteral("La stampante ") + coda.nome +
               QStringLiteral(" non accetta il formato ") + testo_mm(mm) +
               QStringLiteral("; i suoi formati: ") + elenco_supporti(coda);
    return s;
}

// The paper fed for a size made to measure: as given unless only the other way fits.
QSizeF verso_su_misura(const descrizione_coda& coda, QSizeF mm) {
    return coda.su_misura(mm) ? mm : mm.transposed();
}

// The dots of a page at dpi begin at its corner, or where a media's unprintable margins end.
void pagina_a_punti(carta_lavoro& c, QSizeF carta_mm, double dpi) {
    c.carta_mm = carta_mm;
    c.dpi_documento = c.dpi_punti = dpi;
    c.punti_interi = true;
    c.pagina_punti = punti_interi(carta_mm, dpi);
}

QString nome_con_misura(const supporto_coda& s) {
    const QString nome = nome_leggibile(s);
    const QSizeF mm = misura_del_nome(s.nome).value_or(s.mm);
    const QString misura = testo_mm(mm);
    return nome == misura ? nome : nome + QStringLiteral(" (") + misura + u')';
}

// A label printer's one-label sheet on its paper.
void carta_di_etichette(carta_lavoro& c, impostazioni_etichette& imp, const descrizione_coda& coda,
                        double dpi, double punti_font) {
    const double lunghezza = imp.lunghezza_rotolo.isEmpty() ? 0 : numero(imp.lunghezza_rotolo);
    QSizeF etichetta(numero(imp.l_e), numero(imp.a_e));
    const bool girata = etichetta_da_girare(imp, punti_font);
    c.etichette = true;
    if (lunghezza > 0 && coda.rotolo() && coda.predefinito) {
        // Cut from the roll: its width, the length asked.
        // In points to hundredths, the form the scheduler takes a roll's length in; the page
        // is made of the same points (the driver cuts the raster from them).
        const QSizeF carta(coda.predefinito->mm.width(), lunghezza);
        pagina_a_punti(c, carta, dpi);
        const auto centesimi = [](double mm) { return std::round(mm / mm_per_punto * 100) / 100; };
        c.pagina_punti = QSizeF(centesimi(carta.width()), centesimi(carta.height()));
        c.punti_interi = false;
        c.media = media_su_misura(c.pagina_punti);
        c.nome = testo_mm(carta) + QStringLiteral(" (rotolo tagliato a ") +
                 testo_campo(lunghezza, QLocale()) + QStringLiteral(" mm)");
    } else {
        const supporto_scelto s = supporto_per(coda, etichetta);
        if (!s.errore.isEmpty()) {
            c.errore = s.errore;
            return;
        }
        if (s.supporto) {
            // A label printer's driver lays its raster from where its unprintable margins end,
            // on the media exactly as its PPD has it: the page is that media to the point, and
            // the document's dots begin where the printer's do.
            pagina_a_punti(c, s.supporto->mm, dpi);
            c.pagina_punti = s.supporto->mm / mm_per_punto;
            c.punti_interi = false;
            c.inizio_punti = inizio_dei_punti(*s.supporto, int(std::lround(dpi)));
            c.media = s.supporto->nome;
            c.nome = nome_con_misura(*s.supporto);
        } else {
            const QSizeF carta = verso_su_misura(coda, etichetta);
            pagina_a_punti(c, carta, dpi);
            c.media = media_su_misura(c.pagina_punti);
            c.nome = testo_mm(carta) + QStringLiteral(" (formato personalizzato)");
        }
    }
    // The label as drawn lies along the paper, or across it when turned.
    const bool carta_alta = c.carta_mm.height() > c.carta_mm.width();
    const bool etichetta_alta = etichetta.height() > etichetta.width();
    const bool a_traverso =
        carta_alta != etichetta_alta && std::abs(etichetta.height() - etichetta.width()) > 1e-9;
    c.girata = girata != a_traverso;
    if (c.girata) {
        c.pagina_punti = c.pagina_punti.transposed();
        std::swap(imp.l_e, imp.a_e);
    }
    if (a_traverso) std::swap(imp.l_e, imp.a_e);
    c.messaggio = QStringLiteral("Stampante di etichette ") + coda.nome +
                  QStringLiteral(": un'etichetta per pagina di ") + c.nome +
                  (c.girata ? QStringLiteral(", girata di 90°") : QString());
}

// A sheet printer's page: the queue's media of that size, or made to measure.
void carta_di_fogli(carta_lavoro& c, const richiesta_carta& r, QSizeF pagina_mm) {
    const descrizione_coda& coda = *r.coda;
    pagina_a_punti(c, pagina_mm, r.dpi);
    if (coda.supporti.empty() && !coda.rotolo()) {
        // A queue that names no media takes the page's own name.
        c.media = media_della_pagina(r.pagina);
        c.nome = r.pagina.key();
        return;
    }
    const supporto_scelto s = supporto_per(coda, pagina_mm);
    if (!s.errore.isEmpty()) {
        c.errore = s.errore;
        return;
    }
    if (s.supporto) {
        // The paper exactly as the queue has it.
        pagina_a_punti(c, s.supporto->mm, r.dpi);
        c.media = s.supporto->nome;
        c.nome = nome_con_misura(*s.supporto);
        const QMarginsF& m = s.supporto->margini;
        if (m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0)
            c.avvisi << QStringLiteral("margini non stampabili della stampante ") + coda.nome +
                            QStringLiteral(": ") + testo_campo(m.left(), QLocale()) +
                            QStringLiteral(" mm a sinistra, ") + testo_campo(m.top(), QLocale()) +
                            QStringLiteral(" mm in alto");
    } else {
        const QSizeF carta = verso_su_misura(coda, pagina_mm);
        pagina_a_punti(c, carta, r.dpi);
        c.media = media_su_misura(c.pagina_punti);
        c.nome = testo_mm(carta) + QStringLiteral(" (formato personalizzato)");
    }
}

// Labels of the sheet that lie in the media's unprintable margins: the warning, or empty.
QString fuori_dall_area(const impostazioni_etichette& imp, QSizeF carta_mm, const QMarginsF& m) {
    if (m.isNull()) return {};
    const double righe = numero(imp.et_v), colonne = numero(imp.et_o);
    const double sinistra = numero(imp.d_sinistra), alto = numero(imp.d_alto);
    const double destra =
        sinistra + colonne * numero(imp.l_e) + std::max(0.0, colonne - 1) * numero(imp.d_e_o);
    const double basso =
        alto + righe * numero(imp.a_e) + std::max(0.0, righe - 1) * numero(imp.d_e_v);
    constexpr double scarto = 0.01;
    if (sinistra + scarto >= m.left() && alto + scarto >= m.top() &&
        destra - scarto <= carta_mm.width() - m.right() &&
        basso - scarto <= carta_mm.height() - m.bottom())
        return {};
    return QStringLiteral("Parte delle etichette cade nei margini non stampabili della "
                          "stampante (") +
           testo_campo(m.left(), QLocale()) + QStringLiteral(" mm a sinistra, ") +
           testo_campo(m.top(), QLocale()) + QStringLiteral(" in alto, ") +
           testo_campo(m.right(), QLocale()) + QStringLiteral(" a destra, ") +
           testo_campo(m.bottom(), QLocale()) + QStringLiteral(" in basso)");
}

} // namespace

QSizeF punti_interi(QSizeF mm, double dpi) {
    const auto punti = [dpi](double l) {
        return std::max(1.0, std::round(l / mm_per_pollice * dpi)) * 72 / dpi;
    };
    return {punti(mm.width()), punti(mm.height())};
}

bool etichetta_da_girare(const impostazioni_etichette& imp, double punti_font) {
    if (imp.ruota_scelta) return imp.ruota;
    return numero(imp.a_e) > numero(imp.l_e) && contenuto_piu_largo_che_alto(imp, punti_font);
}

std::optional<impostazioni_etichette> foglio_della_coda(const impostazioni_etichette& imp,
                                                        const descrizione_coda& coda,
                                                        const QString& supporto) {
    if (!coda.errore.isEmpty() || !coda.etichette()) return std::nullopt;
    QSizeF mm;
    if (!supporto.isEmpty()) {
        if (const supporto_coda* s = coda.trova(supporto))
            mm = misura_del_nome(s->nome).value_or(s->mm);
        else if (const auto m = misura_data(supporto))
            mm = *m;
        else
            return std::nullopt;
    } else if (coda.predefinito) {
        mm = misura_del_nome(coda.predefinito->nome).value_or(coda.predefinito->mm);
    } else {
        return std::nullopt;
    }
    const double lunghezza = imp.lunghezza_rotolo.isEmpty() ? 0 : numero(imp.lunghezza_rotolo);
    if (lunghezza > 0 && coda.rotolo()) mm.setHeight(lunghezza);
    impostazioni_etichette foglio = imp;
    foglio_di_una_etichetta(foglio, mm);
    return foglio;
}

carta_lavoro decidi_carta(impostazioni_lavoro& lavoro, const richiesta_carta& r,
                          const foglio_dato& foglio) {
    carta_lavoro c;
    impostazioni_etichette& imp = lavoro.etichette;
    const QSizeF pagina_mm = r.pagina.size(QPageSize::Millimeter);
    const descrizione_coda* coda = r.coda && r.coda->errore.isEmpty() ? r.coda : nullptr;
    const bool etichette = coda && coda->etichette();
    if (!etichette) {
        if (coda && !r.supporto.isEmpty() && !coda->trova(r.supporto) && !misura_data(r.supporto))
            c.errore = QStringLiteral("Supporto sconosciuto per la stampante ") + coda->nome +
                       QStringLiteral(": ") + r.supporto + QStringLiteral("; i suoi supporti: ") +
                       elenco_supporti(*coda);
        if (!c.errore.isEmpty()) return c;
        QSizeF mm = pagina_mm;
        if (coda && !r.supporto.isEmpty()) {
            const supporto_coda* s = coda->trova(r.supporto);
            mm = s ? s->mm : *misura_data(r.supporto);
        }
        if (coda && !r.solo_pagina && r.dpi > 0) {
            carta_di_fogli(c, r, mm);
            if (c.errore.isEmpty()) {
                const supporto_coda* s = coda->piu_vicino(c.carta_mm, 0.05);
                if (s) {
                    if (const QString a = fuori_dall_area(imp, c.carta_mm, s->margini);
                        !a.isEmpty())
                        c.avvisi = QStringList{a};
                    else
                        c.avvisi.clear();
                } else {
                    c.avvisi.clear();
                }
            }
            return c;
        }
        c.carta_mm = mm;
        c.nome = r.pagina.key();
        if (r.dpi > 0 && !r.solo_pagina) {
            // A document of known dots: its page is whole dots.
            pagina_a_punti(c, mm, r.dpi);
        } else {
            c.pagina_punti = punti_di_millimetri(mm);
            c.dpi_documento = r.dpi_griglia;
            c.dpi_punti = r.dpi > 0 ? r.dpi : r.dpi_punti;
        }
        return c;
    }

    // A label printer: its stock, one label a page.
    if (!imp.modulo_scelto) imp.modulo_sui_punti = true;
    const double lunghezza = imp.lunghezza_rotolo.isEmpty() ? 0 : numero(imp.lunghezza_rotolo);
    if (const QString rifiuto = rifiuto_lunghezza_rotolo(*coda, lunghezza); !rifiuto.isEmpty()) {
        c.errore = rifiuto;
        return c;
    }
    if (!r.supporto.isEmpty() && !coda->trova(r.supporto) && !misura_data(r.supporto)) {
        c.errore = QStringLiteral("Supporto sconosciuto per la stampante ") + coda->nome +
                   QStringLiteral(": ") + r.supporto + QStringLiteral("; i suoi supporti: ") +
                   elenco_supporti(*coda);
        return c;
    }
    if (!foglio.intero || !r.supporto.isEmpty()) {
        // The stock's sheet, with the fields the user gave over it.
        if (const auto della_coda = foglio_della_coda(imp, *coda, r.supporto)) {
            impostazioni_etichette dato = *della_coda;
            if (!foglio.intero)
                for (QString impostazioni_etichette::*campo : foglio.campi)
                    dato.*campo = imp.*campo;
            imp = dato;
        }
    }
    const double dpi = r.dpi > 0 ? r.dpi : 300;
    if (!una_etichetta_per_pagina(imp)) {
        // A sheet of many labels on a label printer: its page as a sheet printer's.
        richiesta_carta come_fogli = r;
        come_fogli.dpi = dpi;
        carta_di_fogli(c, come_fogli, pagina_mm);
        return c;
    }
    carta_di_etichette(c, imp, *coda, dpi, lavoro.font.Size);
    return c;
}
