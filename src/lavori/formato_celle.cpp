#include "formato_celle.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using pezzo = formato_numero::pezzo;

// A number's decimal digits as a spreadsheet holds them, 15 significant: valore is
// 0.cifre × 10^esponente; no digits for zero.
struct cifre_decimali {
    bool negativo = false;
    std::string cifre;
    int esponente = 0;
};

cifre_decimali cifre_di(double valore) {
    cifre_decimali c;
    if (!std::isfinite(valore) || valore == 0) return c;
    c.negativo = valore < 0;
    char testo[40];
    std::snprintf(testo, sizeof testo, "%.14e", std::fabs(valore));
    // "d.dddddddddddddde+XX"
    c.cifre.push_back(testo[0]);
    for (const char* p = testo + 2; *p && *p != 'e'; ++p)
        c.cifre.push_back(*p);
    const char* e = std::strchr(testo, 'e');
    c.esponente = (e ? std::atoi(e + 1) : 0) + 1;
    while (!c.cifre.empty() && c.cifre.back() == '0')
        c.cifre.pop_back();
    return c;
}

// The digits with decimali after the comma (rounded half away from zero) and at least
// intere before it.
QString con_decimali(cifre_decimali c, int decimali, int intere) {
    const int tenute = c.esponente + decimali;
    if (tenute < 0) {
        c.cifre.clear();
    } else if (std::size_t(tenute) < c.cifre.size()) {
        const bool su = c.cifre[std::size_t(tenute)] >= '5';
        c.cifre.resize(std::size_t(tenute));
        if (su) {
            int i = tenute - 1;
            for (; i >= 0 && c.cifre[std::size_t(i)] == '9'; --i)
                c.cifre[std::size_t(i)] = '0';
            if (i >= 0) {
                ++c.cifre[std::size_t(i)];
            } else {
                c.cifre.insert(c.cifre.begin(), '1');
                ++c.esponente;
            }
        }
    }
    while (!c.cifre.empty() && c.cifre.back() == '0' && int(c.cifre.size()) > c.esponente)
        c.cifre.pop_back();
    const bool zero = c.cifre.find_first_not_of('0') == std::string::npos;
    // The digit at position i (0 the first after the point of 0.cifre).
    const auto cifra = [&c](int i) {
        return i >= 0 && std::size_t(i) < c.cifre.size() ? c.cifre[std::size_t(i)] : '0';
    };
    std::string intero;
    for (int i = 0; i < c.esponente; ++i)
        intero.push_back(cifra(i));
    const std::size_t inizio = intero.find_first_not_of('0');
    intero = inizio == std::string::npos ? std::string() : intero.substr(inizio);
    if (int(intero.size()) < intere) intero.insert(0, std::size_t(intere) - intero.size(), '0');
    std::string testo = (c.negativo && !zero ? "-" : "") + intero;
    if (decimali > 0) {
        testo.push_back(',');
        for (int i = 0; i < decimali; ++i)
            testo.push_back(cifra(c.esponente + i));
    }
    return QString::fromLatin1(testo.data(), qsizetype(testo.size()));
}

const std::array<const char*, 12> mesi = {"gennaio",   "febbraio", "marzo",    "aprile",
                                          "maggio",    "giugno",   "luglio",   "agosto",
                                          "settembre", "ottobre",  "novembre", "dicembre"};
const std::array<const char*, 7> giorni = {"lunedì",  "martedì", "mercoledì", "giovedì",
                                           "venerdì", "sabato",  "domenica"};

formato_numero altro(QStringView codice) {
    formato_numero f;
    f.t = formato_numero::tipo::altro;
    f.codice = codice.toString();
    return f;
}

// "0", "0.00", "0000000000000", "#0.0": digits only, zeros padding.
bool cifre_da_codice(QStringView c, formato_numero& f) {
    int intere = 0, decimali = 0;
    bool punto = false, zeri = false;
    for (const QChar ch : c) {
        if (ch == u'0') {
            zeri = true;
            (punto ? decimali : intere)++;
        } else if (ch == u'#' && !punto && intere == 0) {
        } else if (ch == u'.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    if (!zeri || (punto && decimali == 0)) return false;
    f.t = formato_numero::tipo::cifre;
    f.cifre_intere = intere;
    f.decimali = decimali;
    return true;
}

// A date or time code: fields of y m d h s and texts between them (separators, quoted or
// escaped characters); anything else (AM/PM, elapsed hours, fractions of seconds) is not one.
bool data_da_codice(QStringView c, formato_numero& f) {
    std::vector<pezzo> pezzi;
    for (qsizetype i = 0; i < c.size();) {
        const QChar ch = c[i].toLower();
        if (ch == u'y' || ch == u'm' || ch == u'd' || ch == u'h' || ch == u's') {
            qsizetype j = i;
            while (j < c.size() && c[j].toLower() == ch)
                ++j;
            pezzi.push_back({char(ch.unicode()), int(j - i), {}});
            i = j;
        } else if (ch == u'"') {
            const qsizetype fine = c.indexOf(u'"', i + 1);
            if (fine < 0) return false;
            pezzi.push_back({0, 0, c.mid(i + 1, fine - i - 1).toString()});
            i = fine + 1;
        } else if (ch == u'\\' && i + 1 < c.size()) {
            pezzi.push_back({0, 0, QString(c[i + 1])});
            i += 2;
        } else if (QStringView(u" /-.:,").contains(ch)) {
            pezzi.push_back({0, 0, QString(c[i])});
            ++i;
        } else {
            return false;
        }
    }
    bool campi = false;
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
        pezzo& p = pezzi[i];
        if (p.campo == 0) continue;
        campi = true;
        if (p.campo == 'y') p.larghezza = p.larghezza <= 2 ? 2 : 4;
        if (p.campo == 'd' && p.larghezza > 4) p.larghezza = 4;
        if ((p.campo == 'h' || p.campo == 's') && p.larghezza > 2) p.larghezza = 2;
        if (p.campo != 'm' || p.larghezza > 2) continue;
        // m and mm are minutes after hours or before seconds.
        const auto campo_vicino = [&pezzi](std::size_t da, int passo) -> char {
            for (auto k = std::ptrdiff_t(da) + passo; k >= 0 && std::size_t(k) < pezzi.size();
                 k += passo)
                if (pezzi[std::size_t(k)].campo) return pezzi[std::size_t(k)].campo;
            return 0;
        };
        if (campo_vicino(i, -1) == 'h' || campo_vicino(i, 1) == 's') p.campo = 'n';
    }
    for (pezzo& p : pezzi)
        if (p.campo == 'm' && p.larghezza > 4) p.larghezza = 4;
    if (!campi) return false;
    f.t = formato_numero::tipo::data;
    f.pezzi = std::move(pezzi);
    return true;
}

QString due_cifre(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

formato_numero formato_da_codice(QStringView codice) {
    QStringView c = codice.trimmed();
    // A locale or calendar tag ("[$-410]", "[$-F800]") says nothing of the digits.
    while (c.startsWith(u"[$")) {
        const qsizetype fine = c.indexOf(u']');
        if (fine < 0) return altro(codice);
        c = c.mid(fine + 1);
    }
    formato_numero f;
    f.codice = codice.toString();
    if (c.isEmpty() || c.compare(u"General", Qt::CaseInsensitive) == 0) return f;
    if (c == u"@") {
        f.t = formato_numero::tipo::testo;
        return f;
    }
    if (cifre_da_codice(c, f) || data_da_codice(c, f)) return f;
    return altro(codice);
}

formato_numero formato_incorporato(int numero) {
    switch (numero) {
    case 0:
        return formato_da_codice(u"General");
    case 1:
        return formato_da_codice(u"0");
    case 2:
        return formato_da_codice(u"0.00");
    case 14:
        return formato_da_codice(u"dd/mm/yyyy");
    case 15:
        return formato_da_codice(u"d-mmm-yy");
    case 16:
        return formato_da_codice(u"d-mmm");
    case 17:
        return formato_da_codice(u"mmm-yy");
    case 20:
        return formato_da_codice(u"h:mm");
    case 21:
        return formato_da_codice(u"h:mm:ss");
    case 22:
        return formato_da_codice(u"dd/mm/yyyy h:mm");
    case 45:
        return formato_da_codice(u"mm:ss");
    case 49:
        return formato_da_codice(u"@");
    case 3:
        return altro(u"#,##0");
    case 4:
        return altro(u"#,##0.00");
    case 9:
        return altro(u"0%");
    case 10:
        return altro(u"0.00%");
    case 11:
        return altro(u"0.00E+00");
    default:
        return altro(QStringLiteral("formato incorporato %1").arg(numero));
    }
}

QString testo_generale(double valore) {
    const cifre_decimali c = cifre_di(valore);
    return con_decimali(c, std::max(0, int(c.cifre.size()) - c.esponente), 1);
}

QString testo_della_data(QDate data, int secondi, const formato_numero& f) {
    if (!data.isValid()) return {};
    const int ore = secondi / 3600, minuti = secondi / 60 % 60, sec = secondi % 60;
    if (f.t != formato_numero::tipo::data) {
        QString testo = due_cifre(data.day()) + u'/' + due_cifre(data.month()) + u'/' +
                        QString::number(data.year()).rightJustified(4, u'0');
        if (secondi != 0)
            testo += u' ' + due_cifre(ore) + u':' + due_cifre(minuti) + u':' + due_cifre(sec);
        return testo;
    }
    QString testo;
    for (const pezzo& p : f.pezzi) {
        const auto numero = [&p](int n) {
            return p.larghezza >= 2 ? due_cifre(n) : QString::number(n);
        };
        switch (p.campo) {
        case 'y':
            testo += p.larghezza == 2 ? due_cifre(data.year() % 100)
                                      : QString::number(data.year()).rightJustified(4, u'0');
            break;
        case 'm':
            if (p.larghezza == 3)
                testo += QString::fromUtf8(mesi[std::size_t(data.month() - 1)]).left(3);
            else if (p.larghezza == 4)
                testo += QString::fromUtf8(mesi[std::size_t(data.month() - 1)]);
            else
                testo += numero(data.month());
            break;
        case 'd':
            if (p.larghezza == 3)
                testo += QString::fromUtf8(giorni[std::size_t(data.dayOfWeek() - 1)]).left(3);
            else if (p.larghezza == 4)
                testo += QString::fromUtf8(giorni[std::size_t(data.dayOfWeek() - 1)]);
            else
                testo += numero(data.day());
            break;
        case 'h':
            testo += numero(ore);
            break;
        case 'n':
            testo += numero(minuti);
            break;
        case 's':
            testo += numero(sec);
            break;
        default:
            testo += p.testo;
        }
    }
    return testo;
}

QString testo_del_numero(double valore, const formato_numero& f, bool data_1904) {
    switch (f.t) {
    case formato_numero::tipo::cifre:
        return con_decimali(cifre_di(valore), f.decimali, f.cifre_intere);
    case formato_numero::tipo::data: {
        // Days from the spreadsheet's epoch, the time as their fraction, to the second.
        if (!(valore >= 0 && valore < 3e6)) return testo_generale(valore);
        const qint64 secondi = std::llround(valore * 86400);
        qint64 giorno = secondi / 86400;
        // 1900 dates count a 29 February 1900 that never was: serial 60.
        QDate inizio = data_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        if (!data_1904 && giorno < 61) inizio = QDate(1899, 12, 31);
        if (!data_1904 && giorno == 60) giorno = 59;
        return testo_della_data(inizio.addDays(giorno), int(secondi % 86400), f);
    }
    default:
        return testo_generale(valore);
    }
}
