#include "correzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace {

// A printer's name may hold "/" or "\", which QSettings reads as groups: the key is encoded.
QString gruppo(const QString& coda) {
    return QStringLiteral("stampanti/") + QString::fromLatin1(QUrl::toPercentEncoding(coda));
}

// QSettings parses the file on its first read, and only then knows whether it could.
QSettings::Status stato_del_file(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    s.allKeys();
    return s.status();
}

bool entro(double v, double minimo, double massimo) {
    return std::isfinite(v) && v >= minimo && v <= massimo;
}

// A value read, or its default with the reason in avvisi.
double valore(const QSettings& s, const QString& gruppo, const char* nome, double predefinito,
              double minimo, double massimo, QStringList& avvisi, const QString& dove) {
    const QString chiave = gruppo + QLatin1String(nome);
    if (!s.contains(chiave)) return predefinito;
    const QVariant letto = s.value(chiave);
    // "1,5" reads as a list of two texts: joined again, to be shown as written.
    const QString testo = letto.typeId() == QMetaType::QStringList ? letto.toStringList().join(u',')
                                                                   : letto.toString();
    bool ok = letto.typeId() != QMetaType::QStringList;
    const double v = ok ? testo.trimmed().toDouble(&ok) : 0;
    if (!ok) {
        avvisi << QStringLiteral("%1, %2: valore non leggibile: %3")
                      .arg(dove, QLatin1String(nome), testo);
        return predefinito;
    }
    if (!entro(v, minimo, massimo)) {
        avvisi << QStringLiteral("%1, %2: %3 fuori dai limiti (da %4 a %5)")
                      .arg(dove, QLatin1String(nome), testo, QString::number(minimo),
                           QString::number(massimo));
        // A value out of range gives way to the default; it is not clamped to the nearest limit.
        return predefinito;
    }
    return v;
}

// The lines that are neither empty, a comment, a [section] nor a key=value: the first said in
// full, then how many more, so a damaged file makes two lines.
QStringList righe_malformate(const QString& file) {
    QStringList avvisi;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return avvisi;
    int n = 0;
    qint64 altre = 0;
    while (!f.atEnd()) {
        const QString riga = QString::fromUtf8(f.readLine()).trimmed();
        ++n;
        if (riga.isEmpty() || riga.startsWith(u';') || riga.startsWith(u'#')) continue;
        if (riga.startsWith(u'[') && riga.endsWith(u']')) continue;
        if (riga.indexOf(u'=') > 0) continue;
        if (avvisi.isEmpty())
            avvisi << QStringLiteral("%1, riga %2: riga non leggibile: %3")
                          .arg(file, QString::number(n), riga.left(80));
        else
            ++altre;
    }
    if (altre == 1) avvisi << QStringLiteral("%1: e un'altra riga non leggibile").arg(file);
    if (altre > 1)
        avvisi << QStringLiteral("%1: e altre %2 righe non leggibili")
                      .arg(file, QLocale(QLocale::Italian).toString(altre));
    return avvisi;
}

} // namespace

using C = correzione_stampante;
// The member pointer in each row lets the loops reach the field as c.*v.valore. Rows are read in
// this order, so warnings come out in it too. Changing a chiave makes values already stored under
// the old one unreachable, and leggi then returns the default for them.
const voce_correzione voci_correzione[4] = {
    {&C::spostamento_x, true, -spostamento_massimo, spostamento_massimo, "correzione-x", "MM",
     "sposta la stampa di MM verso destra (negativo: verso sinistra); per la stampante al posto "
     "del valore conservato, per PDF e PNG solo se data",
     "Spostamento verso &destra (mm):", "Spostamento verso destra non ammesso", "spostamento_x"},
    {&C::spostamento_y, true, -spostamento_massimo, spostamento_massimo, "correzione-y", "MM",
     "sposta la stampa di MM verso il basso (negativo: verso l'alto)",
     "Spostamento verso il &basso (mm):", "Spostamento verso il basso non ammesso",
     "spostamento_y"},
    {&C::scala_x, false, scala_minima, scala_massima, "scala-x", "PERCENTO",
     "scala in orizzontale i posti sulla pagina (100: come sono)",
     "Scala in &orizzontale (%):", "Scala in orizzontale non ammessa", "scala_x"},
    {&C::scala_y, false, scala_minima, scala_massima, "scala-y", "PERCENTO",
     "scala in verticale i posti sulla pagina (100: come sono)",
     "Scala in &verticale (%):", "Scala in verticale non ammessa", "scala_y"},
};

bool correzione_ammessa(const correzione_stampante& c) {
    for (const voce_correzione& v : voci_correzione)
        if (!entro(c.*v.valore, v.minimo, v.massimo)) return false;
    return true;
}

// The scale works from the origin and comes first, so the offset itself is not scaled. With x =
// 1000, scala_x = 101, spostamento_x = 2 and 10 units per mm, the result is 1010 + 20 = 1030. x
// must be in the same units that unita_per_mm counts.
double corretta_x(const correzione_stampante& c, double x, double unita_per_mm) {
    return x * c.scala_x / 100 + c.spostamento_x * unita_per_mm;
}

double corretta_y(const correzione_stampante& c, double y, double unita_per_mm) {
    return y * c.scala_y / 100 + c.spostamento_y * unita_per_mm;
}

QPointF applica_correzione(const correzione_stampante& c, QPointF p, double unita_per_mm) {
    return {corretta_x(c, p.x(), unita_per_mm), corretta_y(c, p.y(), unita_per_mm)};
}

QString impostazioni_troppo_grandi(const QString& file) {
    const QFileInfo f(file);
    if (!f.exists() || f.size() <= byte_massimi_impostazioni) return {};
    return QStringLiteral("%1: il file supera il limite di 1 MB (%2 byte): non è letto, e il "
                          "programma non lo riscrive")
        .arg(file, QLocale(QLocale::Italian).toString(f.size()));
}

QString archivio_correzioni::file_predefinito() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1String(nome_organizzazione) + u'/' + QLatin1String(nome_applicazione) +
           QStringLiteral(".conf");
}

archivio_correzioni::archivio_correzioni(QString file) : percorso(std::move(file)) {}

correzione_stampante archivio_correzioni::leggi(const QString& coda) const {
    QStringList ignorati;
    return leggi(coda, ignorati);
}

correzione_stampante archivio_correzioni::leggi(const QString& coda, QStringList& avvisi) const {
    correzione_stampante c;
    if (coda.isEmpty() || !QFileInfo::exists(percorso)) return c;
    if (!QFileInfo(percorso).isReadable()) {
        avvisi << QStringLiteral("%1: file non leggibile").arg(percorso);
        return c;
    }
    if (const QString grande = impostazioni_troppo_grandi(percorso); !grande.isEmpty()) {
        avvisi << grande;
        return c;
    }
    avvisi << righe_malformate(percorso);
    if (stato_del_file(percorso) != QSettings::NoError) {
        if (avvisi.isEmpty()) avvisi << QStringLiteral("%1: file non leggibile").arg(percorso);
        return c;
    }
    const QSettings s(percorso, QSettings::IniFormat);
    const QString g = gruppo(coda) + u'/';
    const QString dove = QStringLiteral("%1, stampante %2").arg(percorso, coda);
    for (const voce_correzione& v : voci_correzione)
        c.*v.valore = valore(s, g, v.chiave, c.*v.valore, v.minimo, v.massimo, avvisi, dove);
    return c;
}

bool archivio_correzioni::scrivi(const QString& coda, const correzione_stampante& c) const {
    if (coda.isEmpty() || !correzione_ammessa(c)) return false;
    if (!impostazioni_troppo_grandi(percorso).isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(percorso).absolutePath())) return false;
    // A file QSettings cannot parse would keep its garbage beside the new values and report
    // the write as failed; nothing in it can be read, so it goes.
    if (stato_del_file(percorso) == QSettings::FormatError && !QFile::remove(percorso))
        return false;
    QSettings s(percorso, QSettings::IniFormat);
    const QString g = gruppo(coda);
    if (c.nulla()) {
        s.remove(g);
    } else {
        for (const voce_correzione& v : voci_correzione)
            s.setValue(g + u'/' + QLatin1String(v.chiave), c.*v.valore);
    }
    s.sync();
    return s.status() == QSettings::NoError;
}
