// The database installed by Debian's glabels-data, read as the program reads it and counted
// again here with a DOM reader and rules written from the field limits, not from the library.
#include "job/voci_impostazioni.h"
#include "modelli/modelli.h"
#include "modelli/pagina_modello.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// The fixture and the independent count both take their folders from here, so the two sides
// compare the same system directory. The translations path keeps its default, which the test of
// the Italian description relies on.
cartelle_modelli solo_il_pacchetto() {
    cartelle_modelli c = cartelle_predefinite();
    c.utente.clear(); // the tests do not read the user's own templates
    return c;
}

// The archive is read once for the whole suite and shared by its tests through a static pointer,
// so a test may look at it but must not change it. Pointers returned by trova and filtra are used
// only while that object lives.
class archivio_installato : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The expected texts have a decimal comma ("63,99") and testi_campi takes no locale, so
        // the default is set before anything is read. It is process-wide, hence the return to C in
        // the teardown.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        archivio = new archivio_modelli(archivio_modelli::leggi(solo_il_pacchetto()));
    }
    static void TearDownTestSuite() {
        delete archivio;
        archivio = nullptr;
        QLocale::setDefault(QLocale::c());
    }
    // A fatal failure here keeps the test body from running, so the tests can look up templates
    // without asking first whether the database was read.
    void SetUp() override { ASSERT_TRUE(archivio->letto()) << archivio->errore().toStdString(); }

    static archivio_modelli* archivio;
};
archivio_modelli* archivio_installato::archivio = nullptr;

TEST_F(archivio_installato, avery_l7160) {
    // The name is in lower case while the entry is "Avery" and "L7160": the lookup has to ignore
    // case.
    const modello_etichette* m = archivio->trova(u"avery l7160");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->marca, QStringLiteral("Avery"));
    EXPECT_EQ(m->parte, QStringLiteral("L7160"));
    EXPECT_EQ(m->equivalente_di, QStringLiteral("7160"));
    EXPECT_EQ(m->carta.id, QStringLiteral("A4"));
    EXPECT_TRUE(m->utilizzabile()) << m->motivo.toStdString();
    // 181.4 x 108 pt; x0 21.2 pt, y0 43.9 pt, dx 187.2 pt, dy 108 pt.
    EXPECT_EQ(m->colonne, 3);
    EXPECT_EQ(m->righe, 7);
    // Points become mm and are then rounded to hundredths: 181.4 * 25.4 / 72 = 63.994, kept as
    // 63.99. The horizontal distance is step minus width, 187.2 - 181.4 = 5.8 pt = 2.046 mm, kept
    // as 2.05; the vertical one is 108 - 108 = 0.
    EXPECT_DOUBLE_EQ(m->larghezza, 63.99);
    EXPECT_DOUBLE_EQ(m->altezza, 38.10);
    EXPECT_DOUBLE_EQ(m->margine_sinistro, 7.48);
    EXPECT_DOUBLE_EQ(m->margine_alto, 15.49);
    EXPECT_DOUBLE_EQ(m->distanza_orizzontale, 2.05);
    EXPECT_DOUBLE_EQ(m->distanza_verticale, 0);
    const campi_modello c = testi_campi(*m);
    // et_o holds the columns and et_v the rows; swapping them would still give two valid counts,
    // so both are checked.
    EXPECT_EQ(c.et_o, QStringLiteral("3"));
    EXPECT_EQ(c.et_v, QStringLiteral("7"));
    EXPECT_EQ(c.l_e, QStringLiteral("63,99"));
    EXPECT_EQ(c.a_e, QStringLiteral("38,1"));
    EXPECT_EQ(c.d_sinistra, QStringLiteral("7,48"));
    EXPECT_EQ(c.d_alto, QStringLiteral("15,49"));
    EXPECT_EQ(c.d_e_o, QStringLiteral("2,05"));
    EXPECT_EQ(c.d_e_v, QStringLiteral("0"));
    // The list always shows two decimals ("38,10"), whereas the field text above drops the
    // trailing zero ("38,1").
    EXPECT_EQ(testo_elenco(*m).toStdString(), "Avery L7160 — 63,99 × 38,10 mm, 3 × 7, A4");
}

TEST_F(archivio_installato, carta_us_letter_e_la_letter_di_qt) {
    const modello_etichette* m = archivio->trova(u"Avery 5160");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->carta.id, QStringLiteral("US-Letter"));
    // The database's "US-Letter" has to become Qt's own Letter and not a custom size with the same
    // measures. The list shows the paper's readable name, without the hyphen.
    EXPECT_EQ(pagina_del_modello(m->carta).id(), QPageSize::Letter);
    EXPECT_EQ(pagina_del_modello(archivio->trova(u"Avery L7160")->carta).id(), QPageSize::A4);
    EXPECT_TRUE(testo_elenco(*m).endsWith(QStringLiteral(", US Letter")))
        << testo_elenco(*m).toStdString();
}

TEST_F(archivio_installato, descrizione_italiana_dal_catalogo_del_pacchetto) {
    // Avery 7165 is written as "Address Labels"; glabels-data's it catalogue translates it.
    const modello_etichette* m = archivio->trova(u"Avery 7165");
    ASSERT_NE(m, nullptr);
    // Both texts are kept, because the filter searches the original as well as the translation.
    EXPECT_EQ(m->descrizione_originale, QStringLiteral("Address Labels"));
    EXPECT_EQ(m->descrizione, QStringLiteral("Etichette di indirizzo"));
}

TEST_F(archivio_installato, i_valori_riempiti_passano_i_controlli_dei_campi) {
    for (const modello_etichette& m : archivio->modelli()) {
        if (!m.utilizzabile()) continue;
        const campi_modello c = testi_campi(m);
        // Only the four values below are filled in, so only their entries in the table of settings
        // can be judged; the others are skipped.
        impostazioni_etichette i;
        i.et_v = c.et_v;
        i.et_o = c.et_o;
        i.a_e = c.a_e;
        i.l_e = c.l_e;
        // Entries are recognised by the member pointer they carry, not by position or label, so
        // reordering the table does not disturb this test. An empty refusal text means the value
        // is accepted.
        for (const voce_impostazione& k : voci_impostazioni)
            if (k.testo == &impostazioni_etichette::et_v ||
                k.testo == &impostazioni_etichette::et_o ||
                k.testo == &impostazioni_etichette::a_e ||
                k.testo == &impostazioni_etichette::l_e) {
                EXPECT_TRUE(rifiuto_della_voce(k, i).isEmpty()) << m.nome().toStdString();
            }
        // Two characters are enough because a usable template has from 1 to 99 rows and columns.
        for (const QString& t : {c.et_v, c.et_o})
            EXPECT_LE(t.size(), 2) << m.nome().toStdString();
        // Hundredths of a mm, beyond a typed field's 5 characters, within a job file's 6.
        for (const QString& t : {c.a_e, c.l_e, c.d_alto, c.d_sinistra, c.d_e_v, c.d_e_o})
            EXPECT_LE(t.size(), 6) << m.nome().toStdString();
        // A usable sheet may have slightly negative distances; -0.3 mm is the same limit that
        // rettangolo_utilizzabile applies below.
        EXPECT_GE(m.distanza_orizzontale, -0.3) << m.nome().toStdString();
        EXPECT_GE(m.distanza_verticale, -0.3) << m.nome().toStdString();
    }
}

// Sheets once refused for what was the database's rounding or the typing limit of a field.
TEST_F(archivio_installato, fogli_prima_rifiutati) {
    // Worked for the first row: 186.9 - 180.2 = 6.7 pt = 2.36 mm across, and 132.5 - 132.6 = -0.1
    // pt = -0.035 mm down, rounded to -0.04. The negative value is kept as it is, not raised to
    // zero, so the labels stay at the database's step.
    const struct {
        const char* nome;
        double larghezza, altezza, orizzontale, verticale;
    } casi[] = {
        // 180.2 x 132.6 pt at steps of 186.9 and 132.5 pt
        {"Avery L7161", 63.57, 46.78, 2.36, -0.04},
        // 240.94 x 153.07 pt at steps of 269 and 153 pt
        {"Zweckform 32010", 85, 54, 9.9, -0.02},
        // 280.9 x 394 pt at a step of 287.7 pt: 138,99 is one character more than a typed field
        {"Avery 7169", 99.1, 138.99, 2.4, 0},
    };
    for (const auto& c : casi) {
        const modello_etichette* m = archivio->trova(QString::fromUtf8(c.nome));
        ASSERT_NE(m, nullptr) << c.nome;
        EXPECT_TRUE(m->utilizzabile()) << c.nome << ": " << m->motivo.toStdString();
        EXPECT_DOUBLE_EQ(m->larghezza, c.larghezza) << c.nome;
        EXPECT_DOUBLE_EQ(m->altezza, c.altezza) << c.nome;
        EXPECT_DOUBLE_EQ(m->distanza_orizzontale, c.orizzontale) << c.nome;
        EXPECT_DOUBLE_EQ(m->distanza_verticale, c.verticale) << c.nome;
    }
}

TEST_F(archivio_installato, filtro_per_marca) {
    const auto herma = archivio->filtra(u"herma");
    // Without this an empty result would pass, since the loop would have nothing to check.
    ASSERT_FALSE(herma.empty());
    for (const modello_etichette* m : herma)
        EXPECT_TRUE(m->marca.contains(QStringLiteral("herma"), Qt::CaseInsensitive) ||
                    m->parte.contains(QStringLiteral("herma"), Qt::CaseInsensitive) ||
                    m->descrizione.contains(QStringLiteral("herma"), Qt::CaseInsensitive) ||
                    m->descrizione_originale.contains(QStringLiteral("herma"), Qt::CaseInsensitive))
            << m->nome().toStdString();
}

// ---- The independent count.

double in_mm(const QString& testo) {
    // The number and the unit are both optional, but anything else in the text makes the match
    // fail. Units are lower case only.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*([-+0-9.eE]*)\s*(pt|mm|cm|in|pc)?\s*$)"));
    const auto r = forma.match(testo);
    // NaN marks an unreadable length. It passes through the subtractions in
    // rettangolo_utilizzabile and is caught there at the end.
    if (!r.hasMatch()) return std::nan("");
    // A missing attribute arrives as empty text and counts as 0, so a layout without y0 starts at
    // the top edge.
    const double v = r.captured(1).isEmpty() ? 0 : r.captured(1).toDouble();
    const QString u = r.captured(2);
    if (u == QLatin1String("mm")) return v;
    if (u == QLatin1String("cm")) return v * 10;
    if (u == QLatin1String("in")) return v * 25.4;
    if (u == QLatin1String("pc")) return v * 12 * 25.4 / 72;
    // No unit means points, as does "pt": "72" gives 25.4 mm.
    return v * 25.4 / 72;
}

// Limits are compared after rounding, so an overlap of 0.304 mm becomes -0.3 and passes, while
// 0.306 becomes -0.31 and does not.
double centesimi(double mm) {
    return std::round(mm * 100) / 100;
}

bool rettangolo_utilizzabile(const QDomElement& modello) {
    QList<QDomElement> etichette;
    // Only direct children whose tag begins with "Label-" are counted, so a Meta element beside
    // the label does not make it two.
    for (QDomElement e = modello.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName().startsWith(QLatin1String("Label-"))) etichette << e;
    if (etichette.size() != 1 || etichette[0].tagName() != QLatin1String("Label-rectangle"))
        return false;
    const QDomNodeList disposizioni = etichette[0].elementsByTagName(QStringLiteral("Layout"));
    if (disposizioni.size() != 1) return false;
    const QDomElement d = disposizioni.at(0).toElement();
    // A missing or unreadable count converts to 0 and is refused by the range check below.
    const int nx = d.attribute(QStringLiteral("nx")).toInt();
    const int ny = d.attribute(QStringLiteral("ny")).toInt();
    if (nx < 1 || nx > 99 || ny < 1 || ny > 99) return false;
    const double w = in_mm(etichette[0].attribute(QStringLiteral("width")));
    const double h = in_mm(etichette[0].attribute(QStringLiteral("height")));
    const double x0 = in_mm(d.attribute(QStringLiteral("x0")));
    const double y0 = in_mm(d.attribute(QStringLiteral("y0")));
    // With a single column there is no neighbour to keep a distance from, so dx is ignored and the
    // distance is 0; otherwise a dx of 0 would look like an overlap as wide as the label.
    const double sx = nx > 1 ? in_mm(d.attribute(QStringLiteral("dx"))) - w : 0;
    const double sy = ny > 1 ? in_mm(d.attribute(QStringLiteral("dy"))) - h : 0;
    // Overlaps up to 0.3 mm are the database's rounding: touching labels.
    if (centesimi(w) <= 0 || centesimi(h) <= 0 || centesimi(sx) < -0.3 || centesimi(sy) < -0.3)
        return false;
    // Comparisons with NaN are false, so an unreadable length gets through the limits above and
    // has to be looked for explicitly.
    const double valori[] = {w, h, x0, y0, sx, sy};
    return std::none_of(std::begin(valori), std::end(valori),
                        [](double v) { return std::isnan(v); });
}

TEST_F(archivio_installato, conteggio_indipendente_dei_modelli_utilizzabili) {
    const QDir cartella(solo_il_pacchetto().sistema);
    // "Other" is accepted whatever paper-sizes.xml lists, because such a template gives the
    // sheet's measures itself.
    QSet<QString> carte{QStringLiteral("Other")};
    {
        QFile f(cartella.filePath(QStringLiteral("paper-sizes.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(&f));
        const QDomNodeList p = doc.elementsByTagName(QStringLiteral("Paper-size"));
        for (int i = 0; i < p.size(); ++i)
            carte << p.at(i).toElement().attribute(QStringLiteral("id"));
    }
    QHash<QString, bool> utilizzabile; // "brand\npart", first definition wins
    // The name order matters: the first definition of a part wins, and an equivalent finds its
    // original only if that came earlier.
    const QStringList file =
        cartella.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(file.isEmpty());
    for (const QString& nome : file) {
        QFile f(cartella.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(&f)) << nome.toStdString();
        const QDomNodeList modelli = doc.elementsByTagName(QStringLiteral("Template"));
        for (int i = 0; i < modelli.size(); ++i) {
            const QDomElement m = modelli.at(i).toElement();
            const QString marca = m.attribute(QStringLiteral("brand"));
            // The newline keeps brand and part apart, so "A B" with "C" is not confused with "A"
            // with "B C". Lower case makes names differing only in case count as one.
            const QString chiave = (marca + u'\n' + m.attribute(QStringLiteral("part"))).toLower();
            if (utilizzabile.contains(chiave)) continue;
            // An equivalent has no label of its own and takes the answer of its original, sought
            // under the same brand. If the original is not known yet, nothing is stored and the
            // entry counts on neither side.
            if (m.hasAttribute(QStringLiteral("equiv"))) {
                const QString originale =
                    (marca + u'\n' + m.attribute(QStringLiteral("equiv"))).toLower();
                if (utilizzabile.contains(originale))
                    utilizzabile.insert(chiave, utilizzabile.value(originale));
                continue;
            }
            // An unknown paper leaves the template out altogether, which is different from listing
            // it as unusable.
            if (!carte.contains(m.attribute(QStringLiteral("size")))) continue;
            utilizzabile.insert(chiave, rettangolo_utilizzabile(m));
        }
    }
    // Iterating a QHash yields its values, so these count the true and false answers.
    const auto si = std::count(utilizzabile.cbegin(), utilizzabile.cend(), true);
    const auto no = std::count(utilizzabile.cbegin(), utilizzabile.cend(), false);
    const auto letti_si =
        std::count_if(archivio->modelli().cbegin(), archivio->modelli().cend(),
                      [](const modello_etichette& m) { return m.utilizzabile(); });
    EXPECT_EQ(letti_si, si);
    // The unusable ones are compared too; otherwise a template dropped from the list instead of
    // being marked would go unnoticed. The totals are printed, not fixed, since they depend on the
    // installed package.
    EXPECT_EQ(qsizetype(archivio->modelli().size()) - letti_si, no);
    std::printf("modelli utilizzabili: %lld, non utilizzabili: %lld\n",
                static_cast<long long>(letti_si),
                static_cast<long long>(qsizetype(archivio->modelli().size()) - letti_si));
}

} // namespace
