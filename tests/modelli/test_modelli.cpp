// The template database: a small fixture written here, in glabels' format, and the installed one.
#include "modelli/catalogo_mo.h"
#include "modelli/modelli.h"
#include "modelli/pagina_modello.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace {

// The assertion needs a void function and, on failure, leaves only this one: the caller goes on,
// with the failure already recorded.
void scrivi(const QString& file, const QByteArray& testo) {
    // The "sistema" and "utente" folders do not exist in the new temporary directory, and QFile
    // does not create missing folders.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// A gettext catalogue as msgfmt lays it out: header, two tables of (length, offset), strings.
QByteArray catalogo(const std::map<QByteArray, QByteArray>& voci) {
    // Writes the lowest byte first whatever the machine's own order, so 28 becomes 1c 00 00 00.
    const auto parola = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    const quint32 n = quint32(voci.size());
    // The header is seven words of 4 bytes, 28 in all, and each table takes 8 bytes per entry.
    // With one entry the originals' table is at 28, the translations' at 36 and the strings begin
    // at 44.
    const quint32 originali = 28, traduzioni = 28 + 8 * n;
    quint32 posizione = 28 + 16 * n;
    QByteArray testa, tabella_o, tabella_t, stringhe_o, stringhe_t;
    // The map gives its keys in byte order, which gettext expects of the originals. The second
    // loop walks the same map, so entry i of one table pairs with entry i of the other.
    for (const auto& [id, t] : voci) {
        parola(tabella_o, quint32(id.size()));
        parola(tabella_o, posizione);
        // The closing NUL is written but not counted in the length, so the position moves on by
        // the size plus 1. For "a" and "b" the strings are at 44 and 46, and the file is 48 bytes
        // long.
        stringhe_o += id + '\0';
        posizione += quint32(id.size()) + 1;
    }
    for (const auto& [id, t] : voci) {
        parola(tabella_t, quint32(t.size()));
        parola(tabella_t, posizione);
        stringhe_t += t + '\0';
        posizione += quint32(t.size()) + 1;
    }
    // The words follow gettext's header: magic number, revision 0, number of strings, offsets of
    // the two tables, then size and offset of the hash table, both 0 because the format allows
    // leaving it out.
    for (const quint32 v : {0x950412deu, 0u, n, originali, traduzioni, 0u, 0u})
        parola(testa, v);
    return testa + tabella_o + tabella_t + stringhe_o + stringhe_t;
}

// One paper is in mm and one in inches, so the reading of units is tried on sheets too. "Other"
// and "B99" are both missing: the first has to be accepted all the same, the second has to be
// reported as unknown.
const char* const carte_prova = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4" pwg_size="iso_a4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" pwg_size="na_letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>
)";

// One sheet of each unit, an equivalent, an "Other" paper, and one unusable sheet of each kind.
const char* const modelli_prova = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Prova" part="MM" size="A4" _description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="2mm">
      <Markup-margin size="5"/>
      <Layout nx="3" ny="7" x0="7.25mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="MM-EQ" equiv="MM"/>
  <Template brand="Prova" part="CM" size="A4" description="Centimetri">
    <Label-rectangle id="0" width="7cm" height="3.7cm">
      <Layout nx="3" ny="8" x0="0cm" y0="0.45cm" dx="7cm" dy="3.7cm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="IN" size="US-Letter" _description="Pollici">
    <Label-rectangle id="0" width="4in" height="1.5in">
      <Layout nx="2" ny="6" x0="0.25in" y0="0.5in" dx="4.2in" dy="1.5in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="PT" size="A4" _description="Punti">
    <Label-rectangle id="0" width="144" height="72pt">
      <Layout nx="0x3" ny="4" x0="36" y0="18" dx="150" dy="75"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="PC" size="A4" _description="Pica">
    <Label-rectangle id="0" width="6pc" height="3pc">
      <Layout nx="2" ny="2" x0="1pc" dx="7pc" dy="4pc"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="ALTRO" size="Other" width="100mm" height="150mm" _description="Rotolo">
    <Label-rectangle id="0" width="90mm" height="45mm">
      <Layout nx="1" ny="3" x0="5mm" y0="5mm" dx="0" dy="50mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="TONDE" size="A4" _description="Tonde">
    <Label-round id="0" radius="30mm"><Layout nx="3" ny="4" x0="5mm" y0="5mm" dx="65mm" dy="65mm"/></Label-round>
  </Template>
  <Template brand="Prova" part="ELLISSI" size="A4" _description="Ellissi">
    <Label-ellipse id="0" width="60mm" height="40mm"><Layout nx="3" ny="6" x0="5mm" y0="5mm" dx="65mm" dy="45mm"/></Label-ellipse>
  </Template>
  <Template brand="Prova" part="CD" size="A4" _description="CD">
    <Label-cd id="0" radius="58mm" hole="20mm"><Layout nx="1" ny="2" x0="47mm" y0="20mm" dx="0" dy="140mm"/></Label-cd>
  </Template>
  <Template brand="Prova" part="ROTOLO" size="Other" width="62mm" height="100mm" _description="Continuo">
    <Label-continuous id="0" width="62mm" min_height="10mm" max_height="1000mm" default_height="30mm">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
    </Label-continuous>
  </Template>
  <Template brand="Prova" part="DUE" size="A4" _description="Due disposizioni">
    <Label-rectangle id="0" width="50mm" height="20mm">
      <Layout nx="2" ny="5" x0="5mm" y0="5mm" dx="55mm" dy="25mm"/>
      <Layout nx="1" ny="5" x0="120mm" y0="5mm" dx="0" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="CENTO" size="A4" _description="Cento colonne">
    <Label-rectangle id="0" width="2mm" height="5mm"><Layout nx="100" ny="5" x0="0" y0="0" dx="2mm" dy="5mm"/></Label-rectangle>
  </Template>
  <Template brand="Prova" part="SOVRAPPOSTE" size="A4" _description="Sovrapposte">
    <Label-rectangle id="0" width="60mm" height="20mm"><Layout nx="3" ny="5" x0="5mm" y0="5mm" dx="59mm" dy="25mm"/></Label-rectangle>
  </Template>
  <Template brand="Prova" part="ALTE" size="A4" _description="Sovrapposte in verticale">
    <Label-rectangle id="0" width="60mm" height="20mm"><Layout nx="3" ny="5" x0="5mm" y0="5mm" dx="65mm" dy="19.6mm"/></Label-rectangle>
  </Template>
  <Template brand="Prova" part="TOCCANTI" size="A4" _description="Sovrapposte per arrotondamento">
    <Label-rectangle id="0" width="60mm" height="20mm"><Layout nx="3" ny="5" x0="5mm" y0="5mm" dx="59.7mm" dy="19.99mm"/></Label-rectangle>
  </Template>
  <Template brand="Prova" part="LARGHE" size="A4" _description="Troppo larghe per il campo">
    <Label-rectangle id="0" width="100.25mm" height="20mm"><Layout nx="2" ny="5" x0="3mm" y0="5mm" dx="102mm" dy="25mm"/></Label-rectangle>
  </Template>
  <Template brand="Prova" part="CARTA" size="B99" _description="Carta sconosciuta">
    <Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The user's own, as glabels saves them: one replaces a stock part, one is new.
const char* const modelli_utente = R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Prova" part="CM" size="A4" description="Mio">
    <Label-rectangle id="0" width="50mm" height="25mm">
      <Layout nx="4" ny="11" x0="5mm" y0="11mm" dx="50mm" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Mia" part="SPAZIO " size="A4" description="Parte che finisce in uno spazio">
    <Label-rectangle id="0" width="50mm" height="25mm"><Layout nx="4" ny="11" x0="5mm" y0="11mm" dx="50mm" dy="25mm"/></Label-rectangle>
  </Template>
  <Template brand="Mia%4" part="%1" size="A4" description="Per cento">
    <Label-rectangle id="0" width="50mm" height="25mm"><Layout nx="4" ny="11" x0="5mm" y0="11mm" dx="50mm" dy="25mm"/></Label-rectangle>
  </Template>
  <Template brand="Mia" part="E1" size="A4" description="Altezza sbagliata">
    <Label-rectangle id="0" width="50mm" height="30xx"><Layout nx="4" ny="9" x0="5mm" y0="11mm" dx="50mm" dy="30mm"/></Label-rectangle>
  </Template>
  <Template brand="Mia" part="1" size="US-Letter" description="Fatta da me">
    <Label-rectangle id="0" width="2in" height="1in">
      <Layout nx="4" ny="10" x0="0.25in" y0="0.5in" dx="2in" dy="1in"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// Each test gets its own temporary directory with a stock folder, a user folder and a catalogue,
// and an archive read from them, so nothing installed on the machine takes part. The files have to
// be written before the archive is read, at the end of SetUp.
class archivio_di_prova : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The order is stock folder, user folder, translations; the last is the path of the
        // catalogue file itself, not of a folder.
        cartelle = {cartella.filePath(QStringLiteral("sistema")),
                    cartella.filePath(QStringLiteral("utente")),
                    cartella.filePath(QStringLiteral("it.mo"))};
        scrivi(cartelle.sistema + QStringLiteral("/paper-sizes.xml"), carte_prova);
        scrivi(cartelle.sistema + QStringLiteral("/prova-templates.xml"), modelli_prova);
        // Not a template file by its name, and a broken one: neither stops the others.
        scrivi(cartelle.sistema + QStringLiteral("/vendors.xml"), "<Glabels-vendors/>");
        scrivi(cartelle.sistema + QStringLiteral("/rotto-templates.xml"),
               "<Glabels-templates><Template brand=\"Rotto\" part=\"1\" size=\"A4\">");
        scrivi(cartelle.utente + QStringLiteral("/Mia_1.template"), modelli_utente);
        scrivi(
            cartelle.utente + QStringLiteral("/Rotto.template"),
            "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"Mio\" part=\"R\"\n");
        // Of the fixture's stock descriptions only "Address Labels" and "Pollici" have a
        // translation here; the others, such as "Punti", show what happens when the catalogue has
        // no entry.
        scrivi(cartelle.traduzioni, catalogo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                              {"Address Labels", "Etichette per indirizzi"},
                                              {"Pollici", "Inch"}}));
        archivio = archivio_modelli::leggi(cartelle);
        ASSERT_TRUE(archivio.letto()) << archivio.errore().toStdString();
    }
    // The default locale belongs to the whole process and would otherwise carry over into the
    // tests that follow.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Returns a reference into the archive, valid as long as the archive is not assigned again.
    // ASSERT_ macros cannot be used in a function that returns a value, so a missing name throws,
    // and the test fails with that name instead of following a null pointer.
    const modello_etichette& modello(const char* nome) {
        const modello_etichette* m = archivio.trova(QString::fromUtf8(nome));
        if (!m) throw std::runtime_error(std::string("manca ") + nome);
        return *m;
    }

    QTemporaryDir cartella;
    cartelle_modelli cartelle;
    archivio_modelli archivio;
};

TEST_F(archivio_di_prova, ogni_unita_sui_campi_del_foglio) {
    struct caso {
        const char* nome;
        const char* carta;
        int colonne, righe;
        // The last two are distances between labels, not the steps written in the fixture: for MM,
        // 66.04 - 63.5 = 2.54 across and 38.1 - 38.1 = 0 down. For PT, 150 - 144 = 6 pt = 2.117
        // mm, rounded to 2.12. PT also writes its width without a unit, meaning points, and nx as
        // "0x3", which has to be read as 3.
        double larghezza, altezza, sinistro, alto, orizzontale, verticale;
    };
    // Worked by hand from the fixture: pt = 25.4/72 mm, pc = 12 pt, in = 25.4 mm.
    const caso casi[] = {
        {"Prova MM", "A4", 3, 7, 63.5, 38.1, 7.25, 15.15, 2.54, 0},
        {"Prova MM-EQ", "A4", 3, 7, 63.5, 38.1, 7.25, 15.15, 2.54, 0},
        {"Prova IN", "US-Letter", 2, 6, 101.6, 38.1, 6.35, 12.7, 5.08, 0},
        // 150 pt = 52.917 mm, 75 pt = 26.458 mm.
        {"Prova PT", "A4", 3, 4, 50.8, 25.4, 12.7, 6.35, 2.12, 1.06},
        // 1 pc = 4.233 mm; y0 is not written and is 0.
        {"Prova PC", "A4", 2, 2, 25.4, 12.7, 4.23, 0, 4.23, 4.23},
        // One column: dx (written as 0) is not a distance between labels.
        {"Prova ALTRO", "Other", 1, 3, 90, 45, 5, 5, 0, 5},
        // The user's own replaces the stock part of the same name.
        {"Prova CM", "A4", 4, 11, 50, 25, 5, 11, 0, 0},
        // Overlapping by the rounding of a database's inches: touching, placed as written.
        {"Prova TOCCANTI", "A4", 3, 5, 60, 20, 5, 5, -0.3, -0.01},
        // Longer than a typed value may be: taken at its hundredths.
        {"Prova LARGHE", "A4", 2, 5, 100.25, 20, 3, 5, 1.75, 5},
        // Names as listed: a trailing space, a "%".
        {"Mia SPAZIO ", "A4", 4, 11, 50, 25, 5, 11, 0, 0},
        {"Mia%4 %1", "A4", 4, 11, 50, 25, 5, 11, 0, 0},
        {"Mia 1", "US-Letter", 4, 10, 50.8, 25.4, 6.35, 12.7, 0, 0},
    };
    // The values are compared as doubles without a tolerance of their own, which works because the
    // archive stores hundredths: an unrounded 2.1167 would not equal 2.12.
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const modello_etichette& m = modello(c.nome);
        EXPECT_TRUE(m.utilizzabile()) << m.motivo.toStdString();
        EXPECT_EQ(m.carta.id.toStdString(), c.carta);
        EXPECT_EQ(m.colonne, c.colonne);
        EXPECT_EQ(m.righe, c.righe);
        EXPECT_DOUBLE_EQ(m.larghezza, c.larghezza);
        EXPECT_DOUBLE_EQ(m.altezza, c.altezza);
        EXPECT_DOUBLE_EQ(m.margine_sinistro, c.sinistro);
        EXPECT_DOUBLE_EQ(m.margine_alto, c.alto);
        EXPECT_DOUBLE_EQ(m.distanza_orizzontale, c.orizzontale);
        EXPECT_DOUBLE_EQ(m.distanza_verticale, c.verticale);
    }
    // An equivalent keeps its own part and remembers which one it copies; its geometry, checked in
    // the table above, is the original's.
    EXPECT_EQ(modello("Prova MM-EQ").equivalente_di, QStringLiteral("MM"));
    EXPECT_TRUE(modello("Prova MM").equivalente_di.isEmpty());
    // For "Other" the sheet's measures come from the template's own width and height. The
    // US-Letter ones below come from the list of papers: 8.5 * 25.4 = 215.9 and 11 * 25.4 = 279.4.
    EXPECT_DOUBLE_EQ(modello("Prova ALTRO").carta.larghezza_mm, 100);
    EXPECT_DOUBLE_EQ(modello("Prova ALTRO").carta.altezza_mm, 150);
    EXPECT_DOUBLE_EQ(modello("Prova IN").carta.larghezza_mm, 215.9);
    EXPECT_DOUBLE_EQ(modello("Prova IN").carta.altezza_mm, 279.4);
}

// A template of a shape or layout that the fields cannot describe stays in the archive with its
// reason, so that the user can find it and see why. The last two cases overlap by 60 - 59 = 1 mm
// and 20 - 19.6 = 0.4 mm, beyond the 0.3 mm that TOCCANTI is allowed.
TEST_F(archivio_di_prova, non_utilizzabili_con_il_motivo) {
    const struct {
        const char* nome;
        const char* motivo;
    } casi[] = {
        {"Prova TONDE", "etichette rotonde"},
        {"Prova ELLISSI", "etichette ellittiche"},
        {"Prova CD", "etichette per CD/DVD"},
        {"Prova ROTOLO", "etichette in rotolo continuo"},
        {"Prova DUE", "più disposizioni di etichette sullo stesso foglio"},
        {"Prova CENTO", "100 colonne: il campo ne ammette da 1 a 99"},
        {"Prova SOVRAPPOSTE", "distanza orizzontale negativa: le etichette si sovrappongono"},
        {"Prova ALTE", "distanza verticale negativa: le etichette si sovrappongono"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const modello_etichette& m = modello(c.nome);
        EXPECT_FALSE(m.utilizzabile());
        EXPECT_EQ(m.motivo.toStdString(), c.motivo);
        // The list gives the reason in place of the measures, the counts and the paper.
        EXPECT_EQ(testo_elenco(m).toStdString(),
                  std::string(c.nome) + " — non utilizzabile: " + c.motivo);
    }
}

// Twenty are left: 18 stock templates less the one on unknown paper, plus the user's three new
// ones. The user's "Prova CM" takes the place of a stock one and adds nothing, and "Mia E1" is
// left out.
TEST_F(archivio_di_prova, quello_che_non_si_legge_resta_fuori_con_un_avviso) {
    // An unknown paper and a broken file: listed as warnings, not as templates.
    EXPECT_EQ(archivio.trova(u"Prova CARTA"), nullptr);
    EXPECT_EQ(archivio.trova(u"Rotto 1"), nullptr);
    const QString avvisi = archivio.avvisi().join(u'\n');
    EXPECT_TRUE(avvisi.contains(QStringLiteral("formato di carta sconosciuto: B99")))
        << avvisi.toStdString();
    EXPECT_TRUE(avvisi.contains(QStringLiteral("rotto-templates.xml"))) << avvisi.toStdString();
    // 12 usable, 8 unusable; the user's "Prova CM" replaced the stock one.
    EXPECT_EQ(archivio.modelli().size(), 20u);
}

// The user's own files: each fault once, with its file and line, apart from the package's; a
// user's template that takes a stock one's name is marked as such in the list.
TEST_F(archivio_di_prova, i_propri_con_file_e_riga) {
    const QString mia = cartelle.utente + QStringLiteral("/Mia_1.template");
    const QString rotto = cartelle.utente + QStringLiteral("/Rotto.template");
    const QStringList attesi{
        mia + QStringLiteral(", riga 15: Mia E1: lunghezza non leggibile: height=\"30xx\""),
        rotto + QStringLiteral(", riga 4: Premature end of document."),
    };
    // Comparing the joined lists checks the order as well, Mia_1 before Rotto, and that there are
    // no further warnings.
    EXPECT_EQ(archivio.avvisi_propri().join(u'\n').toStdString(), attesi.join(u'\n').toStdString());
    // The user's warnings are also part of the general list and must appear there once, not once
    // per list.
    for (const QString& a : attesi)
        EXPECT_EQ(archivio.avvisi().count(a), 1) << a.toStdString();
    EXPECT_FALSE(archivio.avvisi_propri().join(u'\n').contains(u"rotto-templates.xml"));
    // A length that cannot be read drops the template, unlike a readable but unsuitable shape,
    // which is listed as unusable.
    EXPECT_EQ(archivio.trova(u"Mia E1"), nullptr);

    const modello_etichette& cm = modello("Prova CM");
    EXPECT_TRUE(cm.proprio);
    // The path of the file that held the replaced definition is kept, and its presence goes with
    // the note added to the list text.
    EXPECT_EQ(cm.sostituito, cartelle.sistema + QStringLiteral("/prova-templates.xml"));
    EXPECT_EQ(testo_elenco(cm).toStdString(),
              "Prova CM — 50,00 × 25,00 mm, 4 × 11, A4 (modello proprio, al posto di quello del "
              "pacchetto)");
    // A user's template with no stock namesake has nothing to record here and gets no note in the
    // list.
    EXPECT_TRUE(modello("Mia 1").sostituito.isEmpty());
    // Brand and part contain "%4" and "%1", which chained QString::arg calls would take for places
    // still to be filled. The name has to come out unchanged.
    EXPECT_EQ(testo_elenco(modello("Mia%4 %1")).toStdString(),
              "Mia%4 %1 — 50,00 × 25,00 mm, 4 × 11, A4");
    // Chosen as listed, and with the spaces a user may add around the name.
    for (const char16_t* nome : {u"Mia SPAZIO ", u" mia spazio"}) {
        // Outer spaces are ignored on both sides of the comparison: " mia spazio" finds a part
        // stored as "SPAZIO ". The stored part keeps its space, as the next check shows.
        ASSERT_NE(archivio.trova(nome), nullptr);
        EXPECT_EQ(archivio.trova(nome)->parte, QStringLiteral("SPAZIO "));
    }
}

TEST_F(archivio_di_prova, descrizioni_tradotte_dal_catalogo) {
    // The fixture writes this text as "_description", the form that is looked up in the catalogue;
    // plain "description" is taken as it is.
    EXPECT_EQ(modello("Prova MM").descrizione, QStringLiteral("Etichette per indirizzi"));
    EXPECT_EQ(modello("Prova MM").descrizione_originale, QStringLiteral("Address Labels"));
    // The equivalent carries its original's description.
    EXPECT_EQ(modello("Prova MM-EQ").descrizione, QStringLiteral("Etichette per indirizzi"));
    EXPECT_EQ(modello("Prova IN").descrizione, QStringLiteral("Inch"));
    // Not in the catalogue, or not marked for translation: as written.
    EXPECT_EQ(modello("Prova PT").descrizione, QStringLiteral("Punti"));
    // The user's file writes "description" without the underscore, so no translation is sought.
    EXPECT_EQ(modello("Mia 1").descrizione, QStringLiteral("Fatta da me"));
}

TEST_F(archivio_di_prova, filtro_e_ricerca_per_nome) {
    // An empty filter leaves everything in, the unusable templates included.
    EXPECT_EQ(archivio.filtra(u"").size(), archivio.modelli().size());
    // Joining the names makes each check cover the order too. The results follow the names, not
    // the files: "Mia 1" is the last template in its file and comes first here.
    const auto nomi = [&](QStringView filtro) {
        QStringList n;
        for (const modello_etichette* m : archivio.filtra(filtro))
            n << m->nome();
        return n.join(u',').toStdString();
    };
    EXPECT_EQ(nomi(u"mia"), "Mia 1,Mia SPAZIO ,Mia%4 %1");        // brand
    EXPECT_EQ(nomi(u"mm"), "Prova MM,Prova MM-EQ");               // part
    EXPECT_EQ(nomi(u"PER INDIRIZZI"), "Prova MM,Prova MM-EQ");    // description, translated
    EXPECT_EQ(nomi(u"address"), "Prova MM,Prova MM-EQ");          // and as written in the database
    EXPECT_EQ(nomi(u"prova c"), "Prova CD,Prova CENTO,Prova CM"); // brand and part together
    EXPECT_EQ(nomi(u"nessuno"), "");

    // Unlike the filter, the lookup wants the whole name: the brand alone, or a name with one
    // character too many, finds nothing. Only upper and lower case may differ.
    ASSERT_NE(archivio.trova(u"prova mm-eq"), nullptr);
    EXPECT_EQ(archivio.trova(u"prova mm-eq")->parte, QStringLiteral("MM-EQ"));
    EXPECT_EQ(archivio.trova(u"Prova"), nullptr);
    EXPECT_EQ(archivio.trova(u"Prova MM2"), nullptr);
}

TEST_F(archivio_di_prova, testo_dell_elenco_e_dei_campi) {
    EXPECT_EQ(testo_elenco(modello("Prova MM")).toStdString(),
              "Prova MM — 63,50 × 38,10 mm, 3 × 7, A4");
    // The paper appears under its readable name, "US Letter", not under the id "US-Letter" used in
    // the templates.
    EXPECT_EQ(testo_elenco(modello("Prova IN")).toStdString(),
              "Prova IN — 101,60 × 38,10 mm, 2 × 6, US Letter");
    // "Other" would tell the reader nothing, so the sheet's own measures are shown instead.
    EXPECT_EQ(testo_elenco(modello("Prova ALTRO")).toStdString(),
              "Prova ALTRO — 90,00 × 45,00 mm, 1 × 3, foglio 100,00 × 150,00 mm");
    // PT is used because its distances need rounding: 6 pt = 2.117 mm becomes "2,12" and 3 pt =
    // 1.058 mm becomes "1,06". Zeros at the end are dropped, so 50.80 is "50,8".
    const campi_modello c = testi_campi(modello("Prova PT"));
    EXPECT_EQ(c.et_o, QStringLiteral("3"));
    EXPECT_EQ(c.et_v, QStringLiteral("4"));
    EXPECT_EQ(c.l_e, QStringLiteral("50,8"));
    EXPECT_EQ(c.a_e, QStringLiteral("25,4"));
    EXPECT_EQ(c.d_sinistra, QStringLiteral("12,7"));
    EXPECT_EQ(c.d_alto, QStringLiteral("6,35"));
    EXPECT_EQ(c.d_e_o, QStringLiteral("2,12"));
    EXPECT_EQ(c.d_e_v, QStringLiteral("1,06"));
}

TEST(modelli, archivio_mancante) {
    QTemporaryDir vuota;
    // The path lies inside a new temporary directory and is never created, so the folder is
    // missing on every machine.
    const QString cartella = vuota.filePath(QStringLiteral("templates"));
    const archivio_modelli a = archivio_modelli::leggi({cartella, QString(), QString()});
    EXPECT_FALSE(a.letto());
    EXPECT_TRUE(a.modelli().empty());
    // The error has to help whoever sees it: it says what is missing, where it was sought and
    // which package provides it.
    EXPECT_TRUE(a.errore().startsWith(QStringLiteral("archivio dei modelli non trovato")));
    EXPECT_TRUE(a.errore().contains(cartella)) << a.errore().toStdString();
    EXPECT_TRUE(a.errore().contains(QStringLiteral("glabels-data"))) << a.errore().toStdString();
}

TEST(modelli, testo_campo) {
    // The locales are passed explicitly, so this test does not depend on the process default.
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QLocale c = QLocale::c();
    // The text is rounded to hundredths, loses its trailing zeros and has no thousands separator:
    // 1234.5 is "1234,5", not "1.234,5". A value such as -0.001 rounds to zero and must not keep
    // its sign, which would give "-0".
    const struct {
        double mm;
        const char* italiano;
        const char* c;
    } casi[] = {
        {63.994, "63,99", "63.99"},   {38.1, "38,1", "38.1"},  {0, "0", "0"},
        {-0.001, "0", "0"},           {2.046, "2,05", "2.05"}, {100, "100", "100"},
        {1234.5, "1234,5", "1234.5"}, {-1.5, "-1,5", "-1.5"},  {15.4875, "15,49", "15.49"},
    };
    for (const auto& k : casi) {
        EXPECT_EQ(testo_campo(k.mm, it).toStdString(), k.italiano) << k.mm;
        EXPECT_EQ(testo_campo(k.mm, c).toStdString(), k.c) << k.mm;
    }
}

TEST(modelli, lunghezze_con_unita) {
    // Every readable unit is tried with an inch, so one wrong factor stands out: 72 pt, 6 pc and
    // 2.54 cm are all 25.4 mm. A unit without a number is refused, and so are "1,5mm", because the
    // format uses a point whatever the locale, and "inf", which Qt's number conversion would
    // accept.
    const struct {
        const char* testo;
        std::optional<double> mm;
    } casi[] = {
        {"72", 25.4},
        {"72pt", 25.4},
        {" 72 pt ", 25.4},
        {"25.4mm", 25.4},
        {"2.54cm", 25.4},
        {"1in", 25.4},
        {"6pc", 25.4},
        {"-1in", -25.4},
        {"1e1mm", 10},
        {"", std::nullopt},
        {"mm", std::nullopt},
        {"1km", std::nullopt},
        {"1,5mm", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : casi) {
        const auto mm = lunghezza_mm(QString::fromUtf8(c.testo));
        // Fatal, so that a result and an expectation that disagree about having a value stop the
        // test before either is dereferenced.
        ASSERT_EQ(mm.has_value(), c.mm.has_value()) << c.testo;
        if (mm) {
            // The conversions multiply and divide, so the last digits may differ; these lengths
            // are not rounded to hundredths yet.
            EXPECT_NEAR(*mm, *c.mm, 1e-9) << c.testo;
        }
    }
}

TEST(modelli, catalogo_malformato_vuoto) {
    // These 15 bytes are shorter than the 28-byte header, so there is nothing to read beyond them.
    EXPECT_TRUE(leggi_catalogo_mo(QByteArray("non un catalogo")).isEmpty());
    // A table that points past the end of the file.
    QByteArray rotto = catalogo({{"a", "b"}});
    // The catalogue is 48 bytes and its strings are the last four, "a" and "b" with their NULs.
    // Without them the tables are whole but point to 44 and 46 in a file of 44 bytes; the result
    // is an empty catalogue, not a partial one.
    rotto.chop(4);
    EXPECT_TRUE(leggi_catalogo_mo(rotto).isEmpty());
    // The same catalogue uncut is read back correctly, so the empty result above comes from the
    // cut and not from the way the test builds it.
    EXPECT_EQ(leggi_catalogo_mo(catalogo({{"a", "b"}})).value(QStringLiteral("a")),
              QStringLiteral("b"));
}

TEST(modelli, pagina_qt_della_carta) {
    // The fields are id, readable name, width and height in mm.
    EXPECT_EQ(pagina_del_modello({QStringLiteral("A4"), QStringLiteral("A4"), 210, 297}).id(),
              QPageSize::A4);
    EXPECT_EQ(
        pagina_del_modello({QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 215.9, 279.4})
            .id(),
        QPageSize::Letter);
    const QPageSize altro = pagina_del_modello({QStringLiteral("Other"), QString(), 62, 100});
    // A sheet with no standard counterpart becomes a custom page with the measures given, width
    // first and height second.
    EXPECT_EQ(altro.id(), QPageSize::Custom);
    EXPECT_NEAR(altro.size(QPageSize::Millimeter).width(), 62, 0.01);
    EXPECT_NEAR(altro.size(QPageSize::Millimeter).height(), 100, 0.01);
}

} // namespace
