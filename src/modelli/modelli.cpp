#include "modelli.h"

#include "catalogo_mo.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// What the window's fields hold: two digits for rows and columns, five characters for a length.
constexpr int massimo_conteggio = 99;
// Labels that overlap by less than this are touching: the database's rounding of inches to
// millimetres, not sheets cut that way.
constexpr double sovrapposizione_ammessa = 0.3;

constexpr QLatin1String pacchetto("glabels-data");

// Rounds to hundredths, halves away from zero. A value such as -0.004 becomes -0.4 and then
// negative zero, which compares equal to 0 and so comes back as plain 0.
double al_centesimo(double mm) {
    const double r = std::round(mm * 100) / 100;
    return r == 0 ? 0.0 : r; // no "-0"
}

// nx and ny count the columns and rows, x0 and y0 place the first label. dx and dy are steps from
// the start of one label to the start of the next, not the gaps between them; mappa_geometria
// takes the label's size off.
struct disposizione {
    unsigned nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

// The sizes are filled for rectangles and ellipses and stay 0 for other shapes, which
// motivo_della_forma turns down before a size is looked at.
struct cornice {
    QString elemento; // Label-rectangle, Label-round, ...
    double larghezza = 0, altezza = 0;
    std::vector<disposizione> disposizioni;
};

// A Template element as written, lengths already in mm.
struct modello_letto {
    // A non-empty equivalente names a part of the same brand whose sheet is to be copied; carta
    // and cornici then play no part.
    QString marca, parte, equivalente, carta, descrizione;
    // The description came from _description, so it is a key for the translation table.
    bool da_tradurre = false;
    // Filled only when carta is "Other" and there is no equivalente; other papers get their size
    // from the table of papers.
    double larghezza_carta = 0, altezza_carta = 0;
    std::vector<cornice> cornici;
};

using carte = QHash<QString, carta_modello>;

// Reads attributes at the reader's current element and remembers what went wrong. It keeps
// references, so the reader and the list of warnings must outlive it.
class lettore_xml {
  public:
    lettore_xml(QXmlStreamReader& x, QStringList& note, QString nome_file)
        : xml(x), avvisi(note), file(std::move(nome_file)) {}

    // A required or defaulted length attribute; a wrong one marks the element as unreadable.
    double lunghezza(const QXmlStreamAttributes& a, QLatin1String nome, bool richiesta = true) {
        // A missing optional length is 0 without a fault, but one that is written and cannot be
        // read is a fault like a required one. A required length that is present and empty goes on
        // to the parse below and fails there.
        if (!a.hasAttribute(nome) || (!richiesta && a.value(nome).trimmed().isEmpty())) {
            // An empty optional length reads as 0, as glabels reads it.
            if (richiesta) difetto(QStringLiteral("manca l'attributo %1").arg(nome));
            return 0;
        }
        const auto mm = lunghezza_mm(a.value(nome));
        if (!mm)
            difetto(QStringLiteral("lunghezza non leggibile: %1=\"%2\"").arg(nome, a.value(nome)));
        return mm.value_or(0);
    }

    // Base 0 takes the prefix into account: "12" is 12, "0x10" is 16, "010" is 8. A missing
    // attribute reads as empty text and is a fault, as is a negative number; 0 is returned then.
    unsigned conteggio(const QXmlStreamAttributes& a, QLatin1String nome) {
        bool ok = false;
        const unsigned n = a.value(nome).toUInt(&ok, 0);
        if (!ok)
            difetto(QStringLiteral("numero non leggibile: %1=\"%2\"").arg(nome, a.value(nome)));
        return n;
    }

    // The first fault of an element, and the line it is on.
    void difetto(const QString& testo) {
        // Later faults of the same element are dropped, so it yields one warning, with the line
        // where the reader stood at the first.
        if (!errore.isEmpty()) return;
        errore = testo;
        riga = xml.lineNumber();
    }

    // Reports the element's fault, if any, and clears it for the next one.
    bool riuscito(const QString& cosa) {
        // Callers that have just noted a fault use this for the warning alone and ignore the
        // result; the others go on with the element only when it is true.
        if (errore.isEmpty()) return true;
        // One arg call: a "%" in a file or template name is text, not a place to fill.
        avvisi
            << QStringLiteral("%1, riga %2: %3: %4").arg(file, QString::number(riga), cosa, errore);
        errore.clear();
        return false;
    }

    QXmlStreamReader& xml;
    QStringList& avvisi;
    QString file;
    // Empty means no fault so far; riga has a meaning only while this is not empty.
    QString errore;
    qint64 riga = 0;
};

// Expects the reader on the start of a Label- element and leaves it on that element's end, so that
// the caller's loop goes on with the next sibling.
cornice leggi_cornice(lettore_xml& l) {
    cornice c;
    c.elemento = l.xml.name().toString();
    const auto a = l.xml.attributes();
    // Only these shapes are asked for width and height. Asking the others would report a missing
    // attribute, where the sheet should be listed with the reason its shape is not usable.
    if (c.elemento == QLatin1String("Label-rectangle") ||
        c.elemento == QLatin1String("Label-ellipse")) {
        c.larghezza = l.lunghezza(a, QLatin1String("width"));
        c.altezza = l.lunghezza(a, QLatin1String("height"));
    }
    while (l.xml.readNextStartElement()) {
        if (l.xml.name() == QLatin1String("Layout")) {
            const auto d = l.xml.attributes();
            // Calls inside braces run left to right, so the fault kept is that of the earliest
            // attribute in this order. The counts are required; offsets and steps may be missing
            // and are then 0.
            c.disposizioni.push_back({l.conteggio(d, QLatin1String("nx")),
                                      l.conteggio(d, QLatin1String("ny")),
                                      l.lunghezza(d, QLatin1String("x0"), false),
                                      l.lunghezza(d, QLatin1String("y0"), false),
                                      l.lunghezza(d, QLatin1String("dx"), false),
                                      l.lunghezza(d, QLatin1String("dy"), false)});
        }
        // Needed for Layout too: without it the next readNextStartElement would meet Layout's own
        // end, return false and finish the loop before the remaining layouts.
        l.xml.skipCurrentElement();
    }
    return c;
}

// Only collects: papers, equivalents and duplicates are settled later by aggiungi. On return the
// reader is on the template's end, or in error if the file broke off.
modello_letto leggi_template(lettore_xml& l) {
    modello_letto m;
    const auto a = l.xml.attributes();
    m.marca = a.value(QLatin1String("brand")).toString();
    m.parte = a.value(QLatin1String("part")).toString();
    m.equivalente = a.value(QLatin1String("equiv")).toString();
    m.carta = a.value(QLatin1String("size")).toString();
    m.da_tradurre = a.hasAttribute(QLatin1String("_description"));
    m.descrizione = (m.da_tradurre ? a.value(QLatin1String("_description"))
                                   : a.value(QLatin1String("description")))
                        .toString();
    // Brand and part together make the key in the index, so a template lacking either cannot be
    // registered.
    if (m.marca.isEmpty() || m.parte.isEmpty()) l.difetto(QStringLiteral("manca brand o part"));
    if (m.equivalente.isEmpty() && m.carta == QLatin1String("Other")) {
        m.larghezza_carta = l.lunghezza(a, QLatin1String("width"));
        m.altezza_carta = l.lunghezza(a, QLatin1String("height"));
    }
    while (l.xml.readNextStartElement()) {
        // leggi_cornice uses up the whole element; anything else must be skipped by hand, so that
        // the loop sees just the template's direct children.
        if (l.xml.name().startsWith(QLatin1String("Label-")))
            m.cornici.push_back(leggi_cornice(l));
        else
            l.xml.skipCurrentElement();
    }
    return m;
}

// Why a template's labels are not the window's kind of sheet; empty when they are.
QString motivo_della_forma(const modello_letto& m) {
    // The empty case must return first, since front() below needs at least one element. The same
    // holds for the layouts, whose single entry mappa_geometria then takes.
    if (m.cornici.empty()) return QStringLiteral("il modello non descrive etichette");
    if (m.cornici.size() > 1) return QStringLiteral("etichette di più tipi sullo stesso foglio");
    const cornice& c = m.cornici.front();
    if (c.elemento == QLatin1String("Label-round")) return QStringLiteral("etichette rotonde");
    if (c.elemento == QLatin1String("Label-ellipse")) return QStringLiteral("etichette ellittiche");
    if (c.elemento == QLatin1String("Label-cd")) return QStringLiteral("etichette per CD/DVD");
    if (c.elemento == QLatin1String("Label-continuous"))
        return QStringLiteral("etichette in rotolo continuo");
    if (c.elemento != QLatin1String("Label-rectangle"))
        return QStringLiteral("forma di etichetta sconosciuta (%1)").arg(c.elemento);
    if (c.disposizioni.empty()) return QStringLiteral("nessuna disposizione delle etichette");
    if (c.disposizioni.size() > 1)
        return QStringLiteral("più disposizioni di etichette sullo stesso foglio");
    return {};
}

// Why the rounded values do not fit the fields; empty when they do.
QString motivo_dei_campi(const modello_etichette& m) {
    // The counts pass through one loop so that both have the same bounds and wording: 0 and 100
    // are refused, 1 and 99 accepted.
    const struct {
        int n;
        const char* nome;
    } conteggi[] = {{m.colonne, "colonne"}, {m.righe, "righe"}};
    for (const auto& c : conteggi)
        if (c.n < 1 || c.n > massimo_conteggio)
            return QStringLiteral("%1 %2: il campo ne ammette da 1 a %3")
                .arg(c.n)
                .arg(QLatin1String(c.nome))
                .arg(massimo_conteggio);
    // The value is already rounded, so a width of 0.004 mm counts as none.
    if (m.larghezza <= 0) return QStringLiteral("larghezza dell'etichetta nulla");
    if (m.altezza <= 0) return QStringLiteral("altezza dell'etichetta nulla");
    // The values are taken at their precision, however many characters a typed one may have.
    if (m.distanza_orizzontale < -sovrapposizione_ammessa)
        return QStringLiteral("distanza orizzontale negativa: le etichette si sovrappongono");
    // Labels 38.1 mm high with a step of 37.9 give -0.2 and pass as touching; a step of 37.5 gives
    // -0.6 and is refused. Exactly -0.3 passes.
    if (m.distanza_verticale < -sovrapposizione_ammessa)
        return QStringLiteral("distanza verticale negativa: le etichette si sovrappongono");
    return {};
}

// On a shape that is refused the measures keep their defaults, and motivo alone tells why. When
// the fields refuse it, the measures are filled in as well.
void mappa_geometria(const modello_letto& letto, modello_etichette& m) {
    m.motivo = motivo_della_forma(letto);
    if (!m.motivo.isEmpty()) return;
    const cornice& c = letto.cornici.front();
    const disposizione& d = c.disposizioni.front();
    // An unsigned count may be too large for int. Cutting it at 10000 keeps the conversion in
    // range and still far above 99, so 4294967295 becomes 10000 and is refused by
    // motivo_dei_campi.
    m.colonne = int(std::min<unsigned>(d.nx, 10000));
    m.righe = int(std::min<unsigned>(d.ny, 10000));
    m.larghezza = al_centesimo(c.larghezza);
    m.altezza = al_centesimo(c.altezza);
    m.margine_sinistro = al_centesimo(d.x0);
    m.margine_alto = al_centesimo(d.y0);
    // With a single column (row) the step is not used, and the database often writes it as 0.
    m.distanza_orizzontale = d.nx > 1 ? al_centesimo(d.dx - c.larghezza) : 0;
    // Step less size is the gap: 40 less 38.1 gives 1.9. It is taken from the unrounded lengths,
    // so that two roundings do not add up. With one row and a step of 0 the same sum would give
    // -38.1 and refuse a good sheet.
    m.distanza_verticale = d.ny > 1 ? al_centesimo(d.dy - c.altezza) : 0;
    m.motivo = motivo_dei_campi(m);
}

// Case folding makes "Avery" and "AVERY" one brand. The line break keeps the halves apart: "ab"
// with "c" and "a" with "bc" get different keys.
QString chiave(QStringView marca, QStringView parte) {
    return marca.toString().toCaseFolded() + u'\n' + parte.toString().toCaseFolded();
}

// Gathers the models of several files under one index. The order of the files matters: the first
// definition of a name stays, and an equivalent finds only what came before it. The papers,
// translations and warnings are held by reference and must outlive it.
class raccolta {
  public:
    raccolta(const carte& c, const QHash<QString, QString>& t, QStringList& a)
        : carte_note(c), traduzioni(t), avvisi(a) {}

    void leggi_file(const QString& percorso) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) {
            avvisi << QStringLiteral("%1: file non leggibile").arg(percorso);
            return;
        }
        QXmlStreamReader xml(&f);
        lettore_xml l(xml, avvisi, percorso);
        // Templates are looked for at any depth. leggi_template uses up the whole element, so the
        // loop resumes after its end.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Template")) {
                const modello_letto m = leggi_template(l);
                // A template cut short by a fault of the file is not one.
                if (xml.hasError()) break;
                if (l.riuscito(m.marca + u' ' + m.parte)) aggiungi(m, l, percorso);
            }
        }
        // The models registered before the fault stay; what follows it in the file is lost.
        if (xml.hasError())
            avvisi << QStringLiteral("%1, riga %2: %3")
                          .arg(percorso, QString::number(xml.lineNumber()), xml.errorString());
    }

    // In order of reading, and only appended to, so that the positions held in indici stay right.
    std::vector<modello_etichette> modelli;
    // Whether the files read from now on are the user's own.
    bool propri = false;

  private:
    // Settles the name first, then an equivalent, then the paper. Each path that gives up on a
    // template registers nothing.
    void aggiungi(const modello_letto& letto, lettore_xml& l, const QString& percorso) {
        if (const auto i = indici.constFind(chiave(letto.marca, letto.parte)); i != indici.cend()) {
            // The user's own of the same name wins, and says so in the list.
            if (!propri && modelli[std::size_t(*i)].proprio) {
                // If more than one package file defines the name, the first is the one remembered.
                if (modelli[std::size_t(*i)].sostituito.isEmpty())
                    modelli[std::size_t(*i)].sostituito = percorso;
                return;
            }
            // Here both definitions come from the same side, the user's or the package's: the one
            // read first stays.
            l.difetto(QStringLiteral("modello già definito"));
            l.riuscito(letto.marca + u' ' + letto.parte);
            return;
        }
        modello_etichette m;
        m.marca = letto.marca;
        m.parte = letto.parte;
        m.file = percorso;
        m.proprio = propri;
        if (!letto.equivalente.isEmpty()) {
            // Searched under the template's own brand, among all the files read so far. A package
            // template may therefore copy a sheet of the user's that took the place of a stock
            // one.
            const auto i = indici.constFind(chiave(letto.marca, letto.equivalente));
            if (i == indici.cend()) {
                l.difetto(QStringLiteral("equivalente di %1, che non è definito prima")
                              .arg(letto.equivalente));
                l.riuscito(letto.marca + u' ' + letto.parte);
                return;
            }
            // Copied by value: registra may make the vector grow, which would leave a reference
            // dangling. Paper, measures and motivo come along, so the equivalent of an unusable
            // sheet is unusable for the same reason.
            modello_etichette copia = modelli[*i];
            copia.parte = letto.parte;
            copia.file = percorso;
            copia.proprio = propri;
            // That mark belongs to the name copied from, not to this one.
            copia.sostituito.clear();
            // Chains lead back to the first: if B is equivalent to A and C to B, the copy of B
            // already carries A, and C keeps it.
            if (copia.equivalente_di.isEmpty()) copia.equivalente_di = modelli[*i].parte;
            if (!letto.descrizione.isEmpty()) descrivi(copia, letto);
            registra(std::move(copia));
            return;
        }
        // This paper has no name, so the list shows its measures instead.
        if (letto.carta == QLatin1String("Other")) {
            m.carta = {QStringLiteral("Other"), QString(), al_centesimo(letto.larghezza_carta),
                       al_centesimo(letto.altezza_carta)};
        } else if (const auto c = carte_note.constFind(letto.carta); c != carte_note.cend()) {
            m.carta = *c;
        } else {
            // An unknown paper drops the template with a warning, unlike an unsuitable shape,
            // which is listed with its reason.
            l.difetto(QStringLiteral("formato di carta sconosciuto: %1").arg(letto.carta));
            l.riuscito(letto.marca + u' ' + letto.parte);
            return;
        }
        descrivi(m, letto);
        mappa_geometria(letto, m);
        registra(std::move(m));
    }

    // A text without a translation stays as written. The original is kept beside it because filtra
    // searches both.
    void descrivi(modello_etichette& m, const modello_letto& letto) const {
        m.descrizione_originale = letto.descrizione;
        m.descrizione = letto.da_tradurre ? traduzioni.value(letto.descrizione, letto.descrizione)
                                          : letto.descrizione;
    }

    void registra(modello_etichette m) {
        // The size before the append is the position the new model is about to take, so this line
        // must come first.
        indici.insert(chiave(m.marca, m.parte), int(modelli.size()));
        modelli.push_back(std::move(m));
    }

    const carte& carte_note;
    const QHash<QString, QString>& traduzioni;
    QStringList& avvisi;
    // From chiave to a position in modelli. Positions survive the growth of the vector, where
    // pointers would not.
    QHash<QString, int> indici;
};

// A file that cannot be opened gives an empty table and no warning. When an id is repeated in one
// file, the last definition stays.
carte leggi_carte(const QString& file, QStringList& avvisi) {
    carte c;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return c;
    QXmlStreamReader xml(&f);
    lettore_xml l(xml, avvisi, file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Paper-size")) continue;
        const auto a = xml.attributes();
        carta_modello p;
        p.id = a.value(QLatin1String("id")).toString();
        const QString nome =
            (a.hasAttribute(QLatin1String("_name")) ? a.value(QLatin1String("_name"))
                                                    : a.value(QLatin1String("name")))
                .toString();
        // As written: the Italian catalogue spells "US Letter" as "US·Letter".
        p.nome = nome.isEmpty() ? p.id : nome;
        p.larghezza_mm = al_centesimo(l.lunghezza(a, QLatin1String("width")));
        p.altezza_mm = al_centesimo(l.lunghezza(a, QLatin1String("height")));
        if (p.id.isEmpty()) l.difetto(QStringLiteral("manca l'attributo id"));
        // A paper with a fault is left out of the table, so the templates that name it are
        // reported as having an unknown format.
        if (l.riuscito(QStringLiteral("Paper-size %1").arg(p.id))) c.insert(p.id, p);
    }
    if (xml.hasError())
        avvisi << QStringLiteral("%1, riga %2: %3")
                      .arg(file, QString::number(xml.lineNumber()), xml.errorString());
    return c;
}

// The files glabels reads as templates, in a stable order.
QStringList file_di_modelli(const QString& cartella, bool anche_template) {
    // Sorting by name matters beyond looks: the first definition read wins, so the order of the
    // files decides between duplicates. A folder that does not exist gives an empty list.
    QStringList filtri{QStringLiteral("*-templates.xml")};
    if (anche_template) filtri << QStringLiteral("*.template");
    QStringList file;
    const QDir d(cartella);
    for (const QString& nome : d.entryList(filtri, QDir::Files | QDir::Readable, QDir::Name))
        file << d.filePath(nome);
    return file;
}

// Parts compare as people read them: "L7160" before "L7163", "2" before "10".
int confronta_naturale(const QString& a, const QString& b) {
    // Walks both texts together, comparing runs of digits as numbers and other characters one by
    // one without case. The result is negative, zero or positive, as with QString::compare.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype fi = i, fj = j;
            while (fi < a.size() && a[fi].isDigit())
                ++fi;
            while (fj < b.size() && b[fj].isDigit())
                ++fj;
            const QString na = a.mid(i, fi - i), nb = b.mid(j, fj - j);
            // By value: leading zeros off, then the longer number is the larger.
            auto senza_zeri = [](const QString& s) {
                // Stops before the last digit, so "000" becomes "0" and not an empty text.
                qsizetype k = 0;
                while (k + 1 < s.size() && s[k] == u'0')
                    ++k;
                return s.mid(k);
            };
            const QString za = senza_zeri(na), zb = senza_zeri(nb);
            // Comparing lengths and then digits needs no conversion, so a run of any length cannot
            // overflow: "0010" against "9" is "10" against "9", and the longer is larger.
            if (za.size() != zb.size()) return za.size() < zb.size() ? -1 : 1;
            if (const int c = za.compare(zb); c != 0) return c;
            // Equal values may have runs of different lengths, as "01" and "1", so each index
            // moves past its own.
            i = fi;
            j = fj;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // All equal so far: the text that ends first comes first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Reached when the texts differ at most in case or leading zeros. The plain comparison gives
    // "A01" and "A1" a fixed order, and 0 only for identical texts.
    return a.compare(b);
}

bool contiene(const QString& testo, QStringView filtro) {
    return testo.contains(filtro, Qt::CaseInsensitive);
}

} // namespace

cartelle_modelli cartelle_predefinite() {
    // KTP0STRV_MODELLI names another folder of the package's layout (a copy, or none at all).
    const QString altra = qEnvironmentVariable("KTP0STRV_MODELLI");
    // The variable replaces the package's folder alone; set to nothing, it counts as not set. The
    // user's folder and the catalogue stay where they are.
    return {altra.isEmpty() ? QStringLiteral("/usr/share/libglabels-3.0/templates") : altra,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/libglabels/templates"),
            QStringLiteral("/usr/share/locale/it/LC_MESSAGES/glabels-3.0.mo")};
}

// Splits off the trailing letters as the unit: "2.5in" is 2.5 and "in", so 63.5 mm. The number
// takes a decimal point whatever the locale. Units are matched with their case, so "MM" gives
// nullopt, as does text without a number.
std::optional<double> lunghezza_mm(QStringView testo) {
    const QStringView t = testo.trimmed();
    qsizetype fine = t.size();
    while (fine > 0 && t[fine - 1].isLetter())
        --fine;
    const QStringView unita = t.sliced(fine);
    bool ok = false;
    const double valore = t.first(fine).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valore)) return {};
    // Millimetres in one of each unit. A bare number is in points, 72 to the inch: "72" gives
    // 25.4.
    const struct {
        const char* nome;
        double mm;
    } unita_note[] = {{"", 25.4 / 72}, {"pt", 25.4 / 72}, {"mm", 1},
                      {"cm", 10},      {"in", 25.4},      {"pc", 25.4 / 6}};
    for (const auto& u : unita_note)
        if (unita == QLatin1String(u.nome)) return valore * u.mm;
    return {};
}

// Grouping is turned off so that a field never holds a thousands separator.
QString testo_campo(double mm, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = l.toString(al_centesimo(mm), 'f', 2);
    const QString separatore = l.decimalPoint();
    // With two decimals fixed, the last two characters are the decimals: "70,00" becomes "70",
    // "63,50" becomes "63,5", "2,05" stays. The pair is tested first, or "70,00" would end as
    // "70,0". Zero and separator are the locale's own.
    if (t.endsWith(l.zeroDigit() + l.zeroDigit()))
        t.chop(2 + separatore.size());
    else if (t.endsWith(l.zeroDigit()))
        t.chop(1);
    return t;
}

campi_modello testi_campi(const modello_etichette& m, const QLocale& locale) {
    // Labels that overlap by the database's rounding (a pitch a few hundredths shorter than the
    // label) become labels of the pitch with no gap: each still lands where the sheet says, and
    // a gap is never below 0.
    const double altezza = m.altezza + std::min(0.0, m.distanza_verticale);
    const double larghezza = m.larghezza + std::min(0.0, m.distanza_orizzontale);
    return {QString::number(m.righe),
            QString::number(m.colonne),
            testo_campo(altezza, locale),
            testo_campo(larghezza, locale),
            testo_campo(m.margine_alto, locale),
            testo_campo(m.margine_sinistro, locale),
            testo_campo(std::max(0.0, m.distanza_verticale), locale),
            testo_campo(std::max(0.0, m.distanza_orizzontale), locale)};
}

namespace {
// Keeps both decimals, unlike testo_campo, so entries line up in form: "63,50 × 38,10 mm". The
// texts go in with one arg call, so that a "%" in a name is not taken for a place to fill.
QString testo_della_voce(const modello_etichette& m, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto mm = [&](double v) { return l.toString(v, 'f', 2); };
    if (!m.utilizzabile())
        return QStringLiteral("%1 — non utilizzabile: %2").arg(m.nome(), m.motivo);
    const QString carta = m.carta.altro()
                              ? QStringLiteral("foglio %1 × %2 mm")
                                    .arg(mm(m.carta.larghezza_mm), mm(m.carta.altezza_mm))
                              : m.carta.nome;
    return QStringLiteral("%1 — %2 × %3 mm, %4 × %5, %6")
        .arg(m.nome(), mm(m.larghezza), mm(m.altezza), QString::number(m.colonne),
             QString::number(m.righe), carta);
}
} // namespace

QString testo_elenco(const modello_etichette& m, const QLocale& locale) {
    const QString voce = testo_della_voce(m, locale);
    // Filled only on a user's model whose name a package file also defines.
    if (m.sostituito.isEmpty()) return voce;
    return voce + QStringLiteral(" (modello proprio, al posto di quello del pacchetto)");
}

archivio_modelli archivio_modelli::leggi(const cartelle_modelli& cartelle) {
    archivio_modelli a;
    const QString carte_sistema =
        QDir(cartelle.sistema).filePath(QStringLiteral("paper-sizes.xml"));
    const QStringList file_sistema = file_di_modelli(cartelle.sistema, false);
    // Both the papers and at least one template file are required. Without them the archive comes
    // back empty with errore_ set, and the user's own files are not read either.
    if (!QFile::exists(carte_sistema) || file_sistema.isEmpty()) {
        a.errore_ = QStringLiteral("archivio dei modelli non trovato in %1: installare il "
                                   "pacchetto %2")
                        .arg(QDir::toNativeSeparators(cartelle.sistema), pacchetto);
        return a;
    }
    // Without the catalogue the table is empty and descriptions stay in the original.
    const QHash<QString, QString> traduzioni = leggi_catalogo_mo(cartelle.traduzioni);
    carte c = leggi_carte(carte_sistema, a.avvisi_);
    // Marks where the warnings about the package's papers end and those about the user's files
    // begin.
    const qsizetype avvisi_del_pacchetto = a.avvisi_.size();
    const QString carte_utente = QDir(cartelle.utente).filePath(QStringLiteral("paper-sizes.xml"));
    // An empty folder name must be ruled out first: QDir would take it as the current directory.
    if (!cartelle.utente.isEmpty() && QFile::exists(carte_utente)) {
        const carte altre = leggi_carte(carte_utente, a.avvisi_);
        // For papers the package wins: a user's size is added only under an id not yet taken, the
        // opposite of what happens with templates.
        for (auto i = altre.cbegin(); i != altre.cend(); ++i)
            if (!c.contains(i.key())) c.insert(i.key(), i.value());
    }
    raccolta r(c, traduzioni, a.avvisi_);
    // The user's own come first, as in glabels: they win over a stock one of the same name.
    r.propri = true;
    if (!cartelle.utente.isEmpty())
        for (const QString& f : file_di_modelli(cartelle.utente, true))
            r.leggi_file(f);
    r.propri = false;
    // Must come before the package's templates are read, while the tail of the list is still all
    // the user's: with 2 warnings before the mark and 3 after it, mid(2) takes those 3.
    a.avvisi_propri_ = a.avvisi_.mid(avvisi_del_pacchetto);
    for (const QString& f : file_sistema)
        r.leggi_file(f);
    a.modelli_ = std::move(r.modelli);
    // Sorting waits until the last file is read, since the index of raccolta holds positions in
    // reading order.
    std::stable_sort(a.modelli_.begin(), a.modelli_.end(),
                     [](const modello_etichette& x, const modello_etichette& y) {
                         if (const int m = confronta_naturale(x.marca, y.marca); m != 0)
                             return m < 0;
                         return confronta_naturale(x.parte, y.parte) < 0;
                     });
    return a;
}

// The pointers lead into modelli_, so they hold only while the archive lives and its list is
// unchanged. An empty filter picks all the models, in list order.
std::vector<const modello_etichette*> archivio_modelli::filtra(QStringView filtro) const {
    const QStringView f = filtro;
    std::vector<const modello_etichette*> scelti;
    for (const modello_etichette& m : modelli_)
        if (f.isEmpty() || contiene(m.marca, f) || contiene(m.parte, f) || contiene(m.nome(), f) ||
            contiene(m.descrizione, f) || contiene(m.descrizione_originale, f))
            scelti.push_back(&m);
    return scelti;
}

const modello_etichette* archivio_modelli::trova(QStringView nome) const {
    // As listed first: a part may end in a space ("Netc 749303-70001 "); then without the
    // spaces around either name.
    for (const modello_etichette& m : modelli_)
        if (m.nome().compare(nome, Qt::CaseInsensitive) == 0) return &m;
    // Tried only after the whole list failed as written, so that of two names differing in a final
    // space the exact one is found. Case is ignored in both rounds, and nullptr means no match.
    const QStringView n = nome.trimmed();
    for (const modello_etichette& m : modelli_)
        if (QStringView(m.nome()).trimmed().compare(n, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}
