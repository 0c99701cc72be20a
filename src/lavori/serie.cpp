#include "serie.h"

#include "encoding/tipi_codifica.h"

#include <algorithm>
#include <optional>

namespace {

// The longest bound: every number of the range fits a qint64.
constexpr qsizetype cifre_massime = 18;

// A schema taken apart: the text before and after the range, its bounds as written, and
// whether a check digit ends each code.
struct schema_serie {
    QString prima, dopo;
    QString da, a;
    bool cifra = false;
};

bool numero_intero(QStringView t) {
    return !t.isEmpty() &&
           std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The range between braces, "A-B"; false when it is not two numbers.
bool intervallo_di(QStringView dentro, schema_serie& s) {
    const qsizetype trattino = dentro.indexOf(u'-');
    if (trattino < 0) return false;
    s.da = dentro.left(trattino).toString();
    s.a = dentro.mid(trattino + 1).toString();
    return numero_intero(s.da) && numero_intero(s.a);
}

// The schema's parts, or why it is not one (the reason alone).
std::optional<schema_serie> scomponi(QStringView schema, QString& motivo) {
    schema_serie s;
    bool intervallo = false;
    const auto doppio = [&](qsizetype i) {
        return i + 1 < schema.size() && schema[i + 1] == schema[i];
    };
    for (qsizetype i = 0; i < schema.size(); ++i) {
        const QChar c = schema[i];
        QString& testo = intervallo ? s.dopo : s.prima;
        if ((c == u'{' || c == u'}' || c == u'?') && doppio(i)) {
            testo += c;
            ++i;
        } else if (c == u'{') {
            const qsizetype chiusa = schema.indexOf(u'}', i);
            if (intervallo) {
                motivo = QStringLiteral("un solo intervallo {A-B} per serie");
                return {};
            }
            if (chiusa < 0 || !intervallo_di(schema.mid(i + 1, chiusa - i - 1), s)) {
                motivo = QStringLiteral("intervallo non valido: atteso {A-B}, A e B numeri interi "
                                        "(per una \"{\" nel codice scrivi \"{{\")");
                return {};
            }
            intervallo = true;
            i = chiusa;
        } else if (c == u'}') {
            motivo = QStringLiteral("\"}\" senza \"{\" (per una \"}\" nel codice scrivi \"}}\")");
            return {};
        } else if (c == u'?') {
            if (i + 1 != schema.size()) {
                motivo = QStringLiteral("\"?\" solo in fondo, per la cifra di controllo (per un "
                                        "\"?\" nel codice scrivi \"??\")");
                return {};
            }
            s.cifra = true;
        } else {
            testo += c;
        }
    }
    if (!intervallo) {
        motivo = QStringLiteral("manca l'intervallo {A-B}");
        return {};
    }
    if (s.da.size() > cifre_massime || s.a.size() > cifre_massime) {
        motivo = QStringLiteral("al massimo ") + QString::number(cifre_massime) +
                 QStringLiteral(" cifre per numero");
        return {};
    }
    return s;
}

// Whether the type's code ends in a check digit the user types: the rule gives one for a code
// of zeros of the type's length.
bool ha_cifra_digitata(const riga_tipo_codifica& t) {
    return t.lunghezza_fissa > 0 && t.cifra_attesa(QString(t.lunghezza_fissa, u'0')) >= 0;
}

QString tipi_con_cifra() {
    QStringList tipi;
    for (const riga_tipo_codifica& t : tipi_codifica)
        if (ha_cifra_digitata(t)) tipi << QString::fromUtf16(t.codice.data(), t.codice.size());
    return tipi.join(QStringLiteral(", "));
}

// One code of the series: its number padded, and its check digit in place of the "?".
QString codice_della_serie(const schema_serie& s, qint64 n, int larghezza,
                           const riga_tipo_codifica* tipo) {
    QString codice = s.prima + QString::number(n).rightJustified(larghezza, u'0') + s.dopo;
    if (!s.cifra) return codice;
    codice += u'0';
    const int cifra = tipo ? tipo->cifra_attesa(codice) : -1;
    // A code the rule cannot apply to keeps the 0: the code's own check refuses it.
    if (cifra >= 0) codice.back() = QChar(u'0' + cifra);
    return codice;
}

} // namespace

elenco_codici genera_serie(const QString& schema, const regole_codifica& regole,
                           const QString& copie) {
    std::vector<riga_elenco> righe;
    elenco_codici e = genera_serie(schema, regole, copie,
                                   [&righe](riga_elenco&& r) { righe.push_back(std::move(r)); });
    e.righe = std::move(righe);
    return e;
}

elenco_codici genera_serie(const QString& schema, const regole_codifica& regole,
                           const QString& copie, const std::function<void(riga_elenco&&)>& ogni) {
    elenco_codici e;
    e.serie = true;
    const auto rifiuta = [&](const QString& motivo) {
        e.errore = QStringLiteral("serie \"") + schema + QStringLiteral("\": ") + motivo;
        e.illeggibile = true;
        return e;
    };
    QString motivo;
    const std::optional<schema_serie> s = scomponi(schema, motivo);
    if (!s) return rifiuta(motivo);
    const riga_tipo_codifica* tipo = riga_del_codice(regole.tipo_codifica);
    if (s->cifra && !(tipo && ha_cifra_digitata(*tipo)))
        return rifiuta(QStringLiteral("la cifra di controllo calcolata \"?\" vale solo per i "
                                      "tipi ") +
                       tipi_con_cifra());
    const qint64 da = s->da.toLongLong(), a = s->a.toLongLong();
    const qint64 codici = (da <= a ? a - da : da - a) + 1;
    if (codici > righe_massime_elenco)
        return rifiuta(QStringLiteral("la serie supera il limite di 100.000 codici: ne chiede ") +
                       QString::number(codici));
    const int larghezza = int(std::max(s->da.size(), s->a.size()));
    const qint64 passo = da <= a ? 1 : -1;
    e.colonne[std::size_t(colonna_elenco::codice)] = true;
    e.colonne[std::size_t(colonna_elenco::copie)] = !copie.isEmpty();
    for (qint64 k = 0; k < codici; ++k) {
        riga_elenco r;
        r.riga = k + 1;
        r.celle[std::size_t(colonna_elenco::codice)] =
            codice_della_serie(*s, da + passo * k, larghezza, tipo);
        r.celle[std::size_t(colonna_elenco::copie)] = copie;
        ogni(std::move(r));
    }
    return e;
}
