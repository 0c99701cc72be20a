#include "numeri.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number formed by the first run of consecutive digits of testo; 0 when there is none.
// A "-" before the run is skipped, anything after it ends the run.
double prima_serie_di_cifre(QStringView testo) {
    double valore = 0;
    bool iniziata = false;
    for (const QChar c : testo) {
        if (cifra(c)) {
            valore = valore * 10 + (c.unicode() - u'0');
            iniziata = true;
        } else if (iniziata) {
            break;
        }
    }
    return valore;
}

// Value of a filtered text without separator: digits with at most one "-". A leading or a
// trailing "-" makes it negative; "-" alone or between digits has no value and reads as 0.
QVariant valore_intero(const QString& t) {
    const qsizetype meno = t.indexOf(u'-');
    QString cifre = t;
    bool negativo = false;
    if (meno >= 0) {
        if (t.size() == 1 || (meno != 0 && meno != t.size() - 1)) return QVariant(qlonglong(0));
        cifre.remove(meno, 1);
        negativo = true;
    }
    bool ok = false;
    const qlonglong valore = cifre.toLongLong(&ok);
    if (ok) return QVariant(negativo ? -valore : valore);
    // Beyond 64 bits: keep the magnitude rather than pretending the text was empty.
    const double grande = prima_serie_di_cifre(cifre);
    return QVariant(negativo ? -grande : grande);
}

} // namespace

QString primo_separatore(QStringView testo) {
    for (const QChar c : testo)
        if (!cifra(c)) return QString(c);
    return {};
}

QString separatore_locale(QStringView tipo) {
    const QLocale locale;
    if (tipo == u"INT_DEC") {
        const QString uno_nove = locale.toString(1.9);
        if (uno_nove.size() < 2) return {};
        return uno_nove.mid(uno_nove.size() - 2, 1);
    }
    if (tipo == u"DATA")
        return primo_separatore(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    if (tipo == u"ORA")
        return primo_separatore(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    return {};
}

QVariant valore_numerico(QStringView testo, int opzioni) {
    const QString s = separatore_locale(u"INT_DEC");
    const QChar sep = s.isEmpty() ? QChar(u'.') : s.front();
    QString t = testo.toString();

    if (opzioni & vn_punto) {
        const qsizetype punto = t.indexOf(u'.');
        if (punto >= 0) t[punto] = sep;
    }

    // Filtering: only digits, the separator and "-" survive; a second separator or a second
    // "-" empties the text. Dropping a character and restarting the scan, as the rule reads,
    // comes to the same as one pass that skips it.
    qsizetype p = 0; // position of the separator, from 1; 0 = none
    qsizetype m = 0; // position of the "-", from 1; 0 = none
    QString filtrato;
    filtrato.reserve(t.size());
    for (const QChar c : std::as_const(t)) {
        if (c == sep) {
            if (p != 0) {
                filtrato.clear();
                p = m = 0;
                break;
            }
            filtrato.append(c);
            p = filtrato.size();
        } else if (cifra(c)) {
            filtrato.append(c);
        } else if (c == u'-') {
            if (m != 0) {
                filtrato.clear();
                p = m = 0;
                break;
            }
            filtrato.append(c);
            m = filtrato.size();
        }
    }
    t = filtrato;

    if (opzioni & vn_testo) {
        if (t.isEmpty()) return QStringLiteral("0");
        if (p != 0) t[p - 1] = u'.';
        return t;
    }
    if (t.isEmpty()) return QVariant(qlonglong(0));
    if (p == 0) return valore_intero(t);

    const QStringView prima = QStringView(t).left(p - 1);
    const QStringView frazione = QStringView(t).mid(p);
    const double intero = prima_serie_di_cifre(prima);
    qsizetype l = frazione.size();
    while (l > 0 && frazione[l - 1] == u'0')
        --l;
    const double cifre_frazione = prima_serie_di_cifre(frazione.left(l));
    double valore = intero;
    if (cifre_frazione != 0) {
        if (m > p) --l;
        valore = intero + cifre_frazione / std::pow(10.0, double(l));
    }
    if (m != 0) valore = -valore;
    return QVariant(valore);
}

double numero(QStringView testo) {
    return valore_numerico(testo, 0).toDouble();
}

int controlla_numero(QString& testo, int segno, int max_interi, int max_decimali, int opzioni) {
    const QString s = separatore_locale(u"INT_DEC");
    const QChar sep = s.isEmpty() ? QChar(u'.') : s.front();
    int interi = 0;
    int decimali = 0;
    bool decimale = false;
    const qsizetype lunghezza = testo.size();
    for (qsizetype i = 0; i < lunghezza; ++i) {
        const QChar c = testo[i];
        if (c == u'-') {
            if (segno == 0 || i != 0) return 0;
        } else if (cifra(c)) {
            ++(decimale ? decimali : interi);
        } else if (c == sep || c == u'.' || c == u',') {
            if (c != sep) {
                if (opzioni & cn_solo_separatore_locale) return 0;
                testo[i] = sep;
            }
            if (max_decimali == 0 || decimale || i == lunghezza - 1) return 0;
            decimale = true;
        } else {
            return 0;
        }
    }
    return (interi > max_interi || decimali > max_decimali) ? 0 : 1;
}

std::optional<QString> numero_rigoroso(QStringView testo, bool intero, bool segno) {
    const QString s = separatore_locale(u"INT_DEC");
    const QChar sep = s.isEmpty() ? QChar(u'.') : s.front();
    QString risultato;
    risultato.reserve(testo.size());
    bool separatore = false;
    int cifre = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (cifra(c)) {
            ++cifre;
            risultato.append(c);
        } else if (c == u'-' && i == 0 && segno) {
            risultato.append(c);
        } else if ((c == u'.' || c == u',') && !intero && !separatore) {
            separatore = true;
            risultato.append(sep);
        } else {
            return std::nullopt;
        }
    }
    if (cifre == 0) return std::nullopt;
    return risultato;
}

QSizeF punti_di_millimetri(QSizeF millimetri) {
    const auto punti = [](double mm) { return std::round(mm * 72 / 25.4 * 1000) / 1000; };
    return QSizeF(punti(millimetri.width()), punti(millimetri.height()));
}
