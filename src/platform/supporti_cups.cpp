#include "supporti_cups.h"

#include <QPageSize>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr double mm_per_pollice = 25.4;
constexpr double punti_per_pollice = 72;

// "2x1in", "209.9x148.17mm": the size in millimetres.
std::optional<QSizeF> misura(QStringView testo) {
    // Static, so the pattern is compiled once. The anchors make the whole text count: a size with
    // anything before or after it, or in another unit, is refused.
    static const QRegularExpression forma(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(in|mm)$"));
    const QRegularExpressionMatch m = forma.match(testo);
    if (!m.hasMatch()) return std::nullopt;
    const double unita = m.captured(3) == u"in" ? mm_per_pollice : 1.0;
    return QSizeF(m.captured(1).toDouble() * unita, m.captured(2).toDouble() * unita);
}

bool stessa_misura(QSizeF a, QSizeF b, double tolleranza) {
    return std::abs(a.width() - b.width()) <= tolleranza &&
           std::abs(a.height() - b.height()) <= tolleranza;
}

// The numbers of a PPD value in quotes: "2 14.9 99 237.1".
std::vector<double> numeri(const QByteArray& riga) {
    std::vector<double> valori;
    // A line without two quotes has no value and gives an empty list, which the callers turn away
    // by its count.
    const qsizetype da = riga.indexOf('"'), a = riga.lastIndexOf('"');
    if (da < 0 || a <= da) return valori;
    // Words that are not numbers are dropped, so the count can come out short; the callers accept
    // exactly two or four values.
    for (const QByteArray& parte : riga.mid(da + 1, a - da - 1).simplified().split(' ')) {
        bool ok = false;
        const double v = parte.toDouble(&ok);
        if (ok) valori.push_back(v);
    }
    return valori;
}

// The option keyword of a PPD line: "*ImageableArea w101h252/Large Address: ..." gives
// "w101h252".
QByteArray parola_chiave(const QByteArray& riga, qsizetype dopo) {
    // The colon is cut before the slash, so that a slash inside the value cannot be taken for the
    // one that starts the readable name.
    QByteArray resto = riga.mid(dopo).trimmed();
    const qsizetype fine = resto.indexOf(':');
    if (fine >= 0) resto = resto.left(fine);
    const qsizetype barra = resto.indexOf('/');
    return barra >= 0 ? resto.left(barra) : resto;
}

// The option's text for people: "*PaperDimension w101h252/Large Address: ..." gives "Large
// Address"; empty when it has none.
QString testo_opzione(const QByteArray& riga, qsizetype dopo) {
    QByteArray resto = riga.mid(dopo).trimmed();
    const qsizetype fine = resto.indexOf(':');
    if (fine >= 0) resto = resto.left(fine);
    const qsizetype barra = resto.indexOf('/');
    return barra >= 0 ? QString::fromUtf8(resto.mid(barra + 1)).trimmed() : QString();
}

QString mm_testo(double v) {
    return QString::number(v, 'f', 2);
}

// A length as a person writes it: no trailing zeros, the decimal comma.
QString lunghezza(double v, int decimali = 2) {
    QString t = QString::number(v, 'f', decimali);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t.replace(u'.', u',');
}

// "2.00x1.00\"" or "4x6in": a size in inches as a driver names it.
std::optional<QSizeF> pollici(const QString& testo) {
    static const QRegularExpression forma(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*x\\s*(\\d+(?:\\.\\d+)?)\\s*(?:\"|in)$"));
    const QRegularExpressionMatch m = forma.match(testo);
    if (!m.hasMatch()) return std::nullopt;
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

} // namespace

std::optional<QSizeF> misura_del_nome(const QString& nome) {
    // The size follows the last underscore: "iso_a4_210x297mm" leaves "210x297mm".
    const qsizetype ultimo = nome.lastIndexOf(u'_');
    if (ultimo < 0) return std::nullopt;
    return misura(QStringView(nome).mid(ultimo + 1));
}

bool descrizione_coda::etichette() const {
    if (filtro_etichette || offre_roll) return true;
    // With no media known the loop below would find nothing too wide and call any such queue a
    // label printer.
    if (supporti.empty()) return false;
    for (const supporto_coda& s : supporti)
        if (s.mm.width() > 104.0 + 0.05) return false;
    return true;
}

const supporto_coda* descrizione_coda::piu_vicino(QSizeF mm, double tolleranza) const {
    const supporto_coda* migliore = nullptr;
    double scarto_minimo = 0;
    for (const supporto_coda& s : supporti) {
        // Both ways round are tried: 25.4 x 50.8 mm finds a 50.8 x 25.4 media with no difference
        // at all. The pointer returned points into supporti and lasts as long as that vector is
        // unchanged.
        for (const QSizeF verso : {mm, mm.transposed()}) {
            if (!stessa_misura(s.mm, verso, tolleranza)) continue;
            const double scarto =
                std::abs(s.mm.width() - verso.width()) + std::abs(s.mm.height() - verso.height());
            // Strictly less, so of two media equally near the one listed first stays.
            if (!migliore || scarto < scarto_minimo) {
                migliore = &s;
                scarto_minimo = scarto;
            }
        }
    }
    return migliore;
}

void leggi_nomi_supporti(descrizione_coda& d, const QStringList& nomi, const QString& predefinito) {
    for (const QString& nome : nomi) {
        const std::optional<QSizeF> m = misura_del_nome(nome);
        if (!m) continue;
        const bool roll = nome.startsWith(u"roll_");
        d.offre_roll = d.offre_roll || roll;
        if (nome.startsWith(u"custom_min_") || nome.startsWith(u"roll_min_"))
            d.rotolo_minimo = *m;
        else if (nome.startsWith(u"custom_max_") || nome.startsWith(u"roll_max_"))
            d.rotolo_massimo = *m;
        else if (!roll)
            d.supporti.push_back({nome, *m, {}, {}});
    }
    for (const supporto_coda& s : d.supporti)
        if (s.nome == predefinito) d.predefinito = s;
}

void leggi_ppd(descrizione_coda& d, const QByteArray& ppd) {
    std::vector<std::pair<QByteArray, QSizeF>> dimensioni; // page size keyword, points
    std::vector<std::pair<QByteArray, std::vector<double>>> aree;
    QStringList testi; // each page size's text, in the order of dimensioni
    for (const QByteArray& riga : ppd.split('\n')) {
        if (riga.startsWith("*cupsFilter") && riga.contains("rastertolabel"))
            d.filtro_etichette = true;
        if (riga.startsWith("*PaperDimension ")) {
            const std::vector<double> v = numeri(riga);
            if (v.size() == 2) {
                dimensioni.push_back({parola_chiave(riga, 16), QSizeF(v[0], v[1])});
                testi.push_back(testo_opzione(riga, 16));
            }
        } else if (riga.startsWith("*ImageableArea ")) {
            aree.push_back({parola_chiave(riga, 15), numeri(riga)});
        }
    }
    for (const auto& [nome, area] : aree) {
        if (area.size() != 4) continue;
        const auto dimensione =
            std::find_if(dimensioni.begin(), dimensioni.end(),
                         [&chiave = nome](const auto& p) { return p.first == chiave; });
        if (dimensione == dimensioni.end()) continue;
        const QSizeF punti = dimensione->second;
        const double in_mm = mm_per_pollice / punti_per_pollice;
        const QSizeF mm = punti * in_mm;
        const QMarginsF margini(area[0] * in_mm, (punti.height() - area[3]) * in_mm,
                                (punti.width() - area[2]) * in_mm, area[1] * in_mm);
        // A media name rounds the PPD's points to hundredths of a millimetre: the page must be
        // the PPD's size to the point, or the driver centres it and the dots move.
        const QString testo = testi.value(dimensione - dimensioni.begin());
        const auto esatto = [&](supporto_coda& s) {
            if (!stessa_misura(s.mm, mm, 0.2)) return;
            s.mm = mm;
            s.margini = margini;
            if (s.testo.isEmpty()) s.testo = testo;
        };
        for (supporto_coda& s : d.supporti)
            esatto(s);
        if (d.predefinito) esatto(*d.predefinito);
    }
}

bool descrizione_coda::su_misura(QSizeF mm) const {
    if (!rotolo()) return false;
    constexpr double scarto = 0.005;
    return mm.width() + scarto >= rotolo_minimo->width() &&
           mm.width() - scarto <= rotolo_massimo->width() &&
           mm.height() + scarto >= rotolo_minimo->height() &&
           mm.height() - scarto <= rotolo_massimo->height();
}

const supporto_coda* descrizione_coda::trova(const QString& valore) const {
    const QString cercato = valore.trimmed();
    for (const supporto_coda& s : supporti)
        if (s.nome.compare(cercato, Qt::CaseInsensitive) == 0) return &s;
    for (const supporto_coda& s : supporti)
        if (nome_leggibile(s).compare(cercato, Qt::CaseInsensitive) == 0 ||
            (!s.testo.isEmpty() && s.testo.compare(cercato, Qt::CaseInsensitive) == 0))
            return &s;
    static const QRegularExpression forma(
        QStringLiteral("^(\\d+(?:[.,]\\d+)?)\\s*[x×]\\s*(\\d+(?:[.,]\\d+)?)(?:\\s*mm)?$"));
    const QRegularExpressionMatch m = forma.match(cercato);
    if (!m.hasMatch()) return nullptr;
    const auto n = [&m](int i) { return m.captured(i).replace(u',', u'.').toDouble(); };
    return piu_vicino(QSizeF(n(1), n(2)));
}

QString nome_leggibile(const supporto_coda& s) {
    // The size the name gives, as a person knows the media (the PPD's may be a rounding to
    // whole points).
    const QSizeF mm = misura_del_nome(s.nome).value_or(s.mm);
    if (s.nome.startsWith(u"iso_") || s.nome.startsWith(u"na_")) {
        const QPageSize qt(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        if (qt.id() != QPageSize::Custom) return qt.key();
    }
    if (const auto p = pollici(s.testo))
        return lunghezza(p->width()) + QStringLiteral(" × ") + lunghezza(p->height()) +
               QStringLiteral(" in");
    if (!s.testo.isEmpty() && !s.testo.contains(u'"')) return s.testo;
    if (s.nome.endsWith(u"in")) {
        const qsizetype ultimo = s.nome.lastIndexOf(u'_');
        if (const auto p = pollici(s.nome.mid(ultimo + 1)))
            return lunghezza(p->width()) + QStringLiteral(" × ") + lunghezza(p->height()) +
                   QStringLiteral(" in");
    }
    return lunghezza(mm.width()) + QStringLiteral(" × ") + lunghezza(mm.height()) +
           QStringLiteral(" mm");
}

QString elenco_supporti(const descrizione_coda& d) {
    QStringList nomi;
    for (const supporto_coda& s : d.supporti)
        if (!nomi.contains(nome_leggibile(s))) nomi << nome_leggibile(s);
    if (d.rotolo())
        nomi << QStringLiteral("su misura da ") + lunghezza(d.rotolo_minimo->width()) +
                    QStringLiteral(" × ") + lunghezza(d.rotolo_minimo->height()) +
                    QStringLiteral(" a ") + lunghezza(d.rotolo_massimo->width()) +
                    QStringLiteral(" × ") + lunghezza(d.rotolo_massimo->height()) +
                    QStringLiteral(" mm");
    return nomi.isEmpty() ? QStringLiteral("nessuno") : nomi.join(QStringLiteral(", "));
}

QPointF inizio_dei_punti(const supporto_coda& s, int dpi) {
    const auto resto = [dpi](double mm) {
        const double punti = mm / mm_per_pollice * dpi;
        // A margin of 25 whole dots may be computed as 24.9999999: its fraction would then shift
        // the grid by almost a full dot, hence the test at both ends.
        const double r = punti - std::floor(punti);
        // A margin a rounding away from whole dots is whole dots.
        return r < 1e-6 || r > 1 - 1e-6 ? 0.0 : r;
    };
    return {resto(s.margini.left()), resto(s.margini.top())};
}

QString riga_stampante(const descrizione_coda& d, bool predefinita) {
    QStringList parti;
    parti << (d.dpi > 0 ? QString::number(d.dpi) + QStringLiteral(" dpi")
                        : QStringLiteral("risoluzione sconosciuta"));
    if (d.predefinito) {
        // The size the name gives, as a person knows the media (the PPD's may be a rounding
        // to whole points).
        const QSizeF mm = misura_del_nome(d.predefinito->nome).value_or(d.predefinito->mm);
        parti << d.predefinito->nome + u' ' + mm_testo(mm.width()) + QStringLiteral(" × ") +
                     mm_testo(mm.height()) + QStringLiteral(" mm");
    }
    if (d.etichette()) parti << QStringLiteral("stampante di etichette");
    // An ordinary printer can offer a custom_ range too, so the range alone does not earn the
    // word.
    if (d.etichette() && d.rotolo()) parti << QStringLiteral("rotolo");
    if (predefinita) parti << QStringLiteral("predefinita");
    return d.nome + QStringLiteral(" — ") + parti.join(QStringLiteral(", "));
}

QStringList righe_supporti(const descrizione_coda& d) {
    QStringList righe;
    for (const supporto_coda& s : d.supporti) {
        const QSizeF mm = misura_del_nome(s.nome).value_or(s.mm);
        righe << QStringLiteral("  ") + s.nome + QStringLiteral(" — ") + nome_leggibile(s) +
                     QStringLiteral(" (") + mm_testo(mm.width()) + QStringLiteral(" × ") +
                     mm_testo(mm.height()) + QStringLiteral(" mm)");
    }
    if (d.rotolo())
        righe << QStringLiteral("  su misura — da ") + mm_testo(d.rotolo_minimo->width()) +
                     QStringLiteral(" × ") + mm_testo(d.rotolo_minimo->height()) +
                     QStringLiteral(" a ") + mm_testo(d.rotolo_massimo->width()) +
                     QStringLiteral(" × ") + mm_testo(d.rotolo_massimo->height()) +
                     QStringLiteral(" mm");
    return righe;
}
