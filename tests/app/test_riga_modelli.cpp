// The command line with the stock templates, the first free label, the printer's correction
// and the calibration page: label positions measured in pdftoppm's raster of the PDF written.
#include "modelli/modelli.h"
#include "support/angoli.h"
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// The resolution at which the pages are rasterized and measured in this group of tests: one pixel
// is 25.4 / 300, about 0.085 mm.
constexpr int dpi = 300;

// A raster of a paper of that size in mm, within the pixels pdftoppm rounds up.
bool misura_della_carta(const QImage& pagina, double larghezza_mm, double altezza_mm) {
    // A4 is 2480.3 x 3507.9 pixels at 300 dpi, and 2 pixels either way are accepted. A null image
    // has width 0, so a page that could not be read is refused here too.
    return std::abs(pagina.width() - in_pixel(larghezza_mm, dpi)) <= 2 &&
           std::abs(pagina.height() - in_pixel(altezza_mm, dpi)) <= 2;
}

// Skipping the empty parts drops the one after the last line break: "a\nb\n" gives two lines, not
// three.
QStringList righe(const QString& testo) {
    return testo.split(u'\n', Qt::SkipEmptyParts);
}

// Both ends are included: da_a(5, 7) is 5, 6, 7. These lists are compared with the positions found
// on a page, which are numbered from 1.
std::vector<int> da_a(int primo, int ultimo) {
    std::vector<int> v;
    for (int p = primo; p <= ultimo; ++p)
        v.push_back(p);
    return v;
}

// Common ground for the tests: a folder of their own, the archive of templates read in this
// process, and one known template from it. The tests compare what the program does with what this
// archive says.
class riga_modelli : public ::testing::Test {
  protected:
    // The variable has to be set before the archive is read, or the user's own templates would
    // enter it. A failed ASSERT here keeps the body of the test from running, so the tests can use
    // l7160 without checking it.
    void SetUp() override {
        // The user's own templates (in the configuration folder) stay out: only the package's.
        qputenv("XDG_CONFIG_HOME", cartella.file(QStringLiteral("config")).toUtf8());
        archivio = archivio_modelli::leggi();
        ASSERT_TRUE(archivio.letto()) << archivio.errore().toStdString();
        l7160 = archivio.trova(u"Avery L7160");
        ASSERT_NE(l7160, nullptr);
    }
    // The environment belongs to the whole process, so the change must not outlast the test. A
    // variable that was set but empty is treated as one that was not set.
    void TearDown() override {
        if (configurazione.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configurazione);
    }
    // Taken while the fixture is being built, so before SetUp changes the variable. This is the
    // value TearDown puts back.
    const QByteArray configurazione = qgetenv("XDG_CONFIG_HOME");
    cartella_temporanea cartella;
    archivio_modelli archivio;
    // Found in archivio and pointing to its data, so archivio must not be read again while this
    // pointer is in use.
    const modello_etichette* l7160 = nullptr;
};

} // namespace

TEST_F(riga_modelli, elenco_filtrato_come_il_lettore) {
    // The same name in two cases, a piece of a part number, and the empty filter that lets
    // everything through.
    for (const char* filtro : {"herma", "HERMA", "L716", ""}) {
        const esecuzione e = esegui({QStringLiteral("--modelli"), QString::fromUtf8(filtro)});
        EXPECT_EQ(e.uscita, 0) << filtro;
        EXPECT_EQ(e.errori, u"");
        QStringList attese;
        // The expected lines come from the same filter and text functions, called here directly.
        // The C locale gives the decimal point that the command line prints.
        for (const modello_etichette* m : archivio.filtra(QString::fromUtf8(filtro)))
            attese << testo_elenco(*m, QLocale::c());
        EXPECT_EQ(righe(e.uscita_normale), attese) << filtro;
        // Two empty lists would be equal: this makes sure that the comparison above had something
        // to compare.
        EXPECT_FALSE(attese.isEmpty()) << filtro;
    }
    // Herma's sheets are there, usable ones with their measures and paper.
    const QStringList herma =
        righe(esegui({QStringLiteral("--modelli"), QStringLiteral("herma")}).uscita_normale);
    // A line written out by hand, so that a fault in testo_elenco can't hide on both sides of the
    // comparison. The 4 is the number of columns: 4 x 45.72 mm fits the width of an A4 sheet, 12 x
    // 45.72 mm does not.
    EXPECT_TRUE(herma.contains(u"Herma 4097 — 45.72 × 21.20 mm, 4 × 12, A4"));
    // With no filter there is one line for each template in the archive.
    EXPECT_EQ(righe(esegui({QStringLiteral("--modelli"), QString()}).uscita_normale).size(),
              qsizetype(archivio.modelli().size()));
}

// Without the stock templates, both the list and a job that names a template must stop with a
// message that says where they were looked for and what to install.
TEST_F(riga_modelli, senza_archivio) {
    QProcessEnvironment a = ambiente_di_esecuzione();
    // The folder is named but not created. The variable goes to the program alone; this process
    // keeps its environment.
    a.insert(QStringLiteral("KTP0STRV_MODELLI"), cartella.file(QStringLiteral("nessuna")));
    const QString atteso = QStringLiteral("archivio dei modelli non trovato in ") +
                           cartella.file(QStringLiteral("nessuna")) +
                           QStringLiteral(": installare il pacchetto glabels-data\n");
    // The two ways of needing the archive: to list it and to take a template from it.
    for (const QStringList& argomenti :
         {QStringList{"--modelli", "herma"}, QStringList{"--modello", "Avery L7160", "--codice",
                                                         "A", "--pdf", cartella.file("x.pdf")}}) {
        const esecuzione e = esegui(argomenti, a);
        EXPECT_EQ(e.uscita, 1) << argomenti.join(u' ').toStdString();
        EXPECT_EQ(e.errori, atteso);
        // The message goes to standard error, and standard output stays empty for whoever reads
        // the list from it.
        EXPECT_EQ(e.uscita_normale, u"");
    }
    // The job stopped before its PDF was created.
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("x.pdf"))));
}

TEST_F(riga_modelli, rifiuti) {
    const QString pdf = cartella.file(QStringLiteral("r.pdf"));
    const struct {
        QStringList argomenti;
        int uscita;
        const char16_t* inizio;
    } casi[] = {
        {{"--modello", "Avery NESSUNO", "--codice", "A"},
         2,
         u"ktp0strv: modello sconosciuto: Avery NESSUNO"},
        {{"--modello", "Herma 4093", "--codice", "A"},
         1,
         u"Modello non utilizzabile: Herma 4093: etichette per CD/DVD\n"},
        {{"--prima-etichetta", "0", "--codice", "A"},
         1,
         u"Prima etichetta non ammessa: da 1 a 20\n"},
        {{"--prima-etichetta", "21", "--codice", "A"},
         1,
         u"Prima etichetta non ammessa: da 1 a 20\n"},
        {{"--modello", "Avery L7160", "--prima-etichetta", "22", "--codice", "A"},
         1,
         u"Prima etichetta non ammessa: da 1 a 21\n"},
        // The window's order: the first free label comes after every designed field.
        {{"--prima-etichetta", "0", "--codice", "A", "--copie", "0"},
         1,
         u"Numero copie per codice non ammesso\n"},
        {{"--prima-etichetta", "+2", "--codice", "A"},
         2,
         u"ktp0strv: --prima-etichetta: numero non valido: +2"},
        {{"--prima-etichetta", "2,5", "--codice", "A"},
         2,
         u"ktp0strv: --prima-etichetta: numero non valido: 2,5"},
        {{"--correzione-x", "1..5", "--codice", "A"},
         2,
         u"ktp0strv: --correzione-x: numero non valido: 1..5"},
        {{"--correzione-y", "51", "--codice", "A"},
         2,
         u"ktp0strv: --correzione-y: un numero da -50 a 50"},
        {{"--scala-x", "-100", "--codice", "A"},
         2,
         u"ktp0strv: --scala-x: numero non valido: -100"},
        {{"--scala-y", "49", "--codice", "A"}, 2, u"ktp0strv: --scala-y: un numero da 50 a 150"},
        {{"--modelli", "x", "--pagina-di-prova"},
         2,
         u"ktp0strv: --modelli e --pagina-di-prova insieme"},
        {{"--modelli", "x", "--stampa"}, 2, u"ktp0strv: --modelli e --stampa insieme"},
        // A filter that matches nothing says so, and is not a success.
        {{"--modelli", "L7159"},
         1,
         u"nessun modello contiene \"L7159\" nella marca, nel codice o nella descrizione\n"},
        {{"--pagina-di-prova", "--png", "x.png"},
         2,
         u"ktp0strv: --pagina-di-prova va con --pdf o --stampa"},
        {{"--pagina-di-prova"}, 2, u"ktp0strv: indicare una destinazione"},
    };
    for (const auto& c : casi) {
        QStringList argomenti = c.argomenti;
        if (!argomenti.contains(u"--modelli") && !argomenti.contains(u"--png") &&
            argomenti != QStringList{"--pagina-di-prova"})
            argomenti << QStringLiteral("--pdf") << pdf;
        const esecuzione e = esegui(argomenti);
        EXPECT_EQ(e.uscita, c.uscita) << argomenti.join(u' ').toStdString();
        EXPECT_TRUE(e.errori.startsWith(QString::fromUtf16(c.inizio)))
            << argomenti.join(u' ').toStdString() << ": " << e.errori.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << argomenti.join(u' ').toStdString();
    }
}

TEST_F(riga_modelli, etichette_dove_il_modello_dice_dalla_quinta) {
    // Two pages: the first from position 5 to the end of the sheet (17 labels of 21), the
    // second from 1 (the 3 left).
    const QString pdf = cartella.file(QStringLiteral("e.pdf"));
    // The template's name is in lower case here: it is found whatever the case of its letters. The
    // 20 labels start at position 5.
    const esecuzione e = esegui({"--modello", "avery l7160", "--prima-etichetta", "5", "--copie",
                                 "20", "--codice", "ABC123", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"");
    ASSERT_EQ(pagine_pdf(pdf), 2);
    const QImage prima = rasterizza_pdf(pdf, dpi, 1);
    const QImage seconda = rasterizza_pdf(pdf, dpi, 2);
    // Without the first page the measures that follow would be meaningless, so the test stops.
    ASSERT_FALSE(prima.isNull());
    // The template's paper: A4, at 300 dpi.
    EXPECT_TRUE(misura_della_carta(prima, 210, 297));
    // The whole list is compared, so the test also fails if a label is found in one of the first
    // four positions, which are already used on the sheet.
    EXPECT_EQ(posti_con_etichetta(prima, *l7160, dpi), da_a(5, 21));
    // The offset holds for the first page alone: the second starts again from position 1.
    EXPECT_EQ(posti_con_etichetta(seconda, *l7160, dpi), da_a(1, 3));
    EXPECT_EQ(leggi(in_grigio(seconda), lettore::code39), "ABC123");
}

TEST_F(riga_modelli, le_opzioni_date_valgono_piu_del_modello) {
    // Two rows fewer and a wider left margin than the template; the rest as it says.
    const QString pdf = cartella.file(QStringLiteral("o.pdf"));
    // Some options come before --modello and some after: those given explicitly win in either
    // place.
    const esecuzione e =
        esegui({"--righe", "5", "--margine-sinistro", "10", "--modello", "Avery L7160", "--copie",
                "15", "--codice", "ABC", "--pagina", "A5", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    // 5 rows by the template's 3 columns make 15 labels, exactly the copies asked for, so one page
    // is enough.
    EXPECT_EQ(pagine_pdf(pdf), 1);
    const QImage pagina = rasterizza_pdf(pdf, dpi, 1);
    EXPECT_TRUE(misura_della_carta(pagina, 148, 210)); // --pagina wins over the template's A4
    // The expected sheet is a copy of the template with the same two changes as the command line.
    // The shared l7160 stays as it was.
    modello_etichette m = *l7160;
    m.righe = 5;
    m.margine_sinistro = 10;
    // With the template's own margin or number of rows the labels would not be found at these
    // places.
    EXPECT_EQ(posti_con_etichetta(pagina, m, dpi), da_a(1, 15));
}

TEST_F(riga_modelli, carta_propria_del_modello) {
    // A template on a paper of its own ("Other") sizes the PDF's page.
    const QString cartella_modelli = cartella.file(QStringLiteral("modelli"));
    // A small archive made by hand takes the place of the stock one, so the test doesn't depend on
    // which odd papers the package contains.
    QDir().mkpath(cartella_modelli);
    // The archive has its paper sizes in a file apart from the templates. The one listed here is
    // A4, so the 100 x 150 mm paper can come from the template alone.
    QFile carte(cartella_modelli + QStringLiteral("/paper-sizes.xml"));
    ASSERT_TRUE(carte.open(QIODevice::WriteOnly));
    carte.write(R"(<?xml version="1.0"?><Glabels-paper-sizes>
<Paper-size id="A4" _name="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>)");
    // Closing writes the content to disk: the program is another process and reads it from there.
    carte.close();
    QFile modelli(cartella_modelli + QStringLiteral("/prova-templates.xml"));
    ASSERT_TRUE(modelli.open(QIODevice::WriteOnly));
    // The layout gives the step from one label to the next (dx, dy), not the space between them.
    // Both columns end at 8 + 45 + 40 = 93 mm and the six rows at 10 + 5 x 22 + 20 = 140 mm,
    // inside the paper.
    modelli.write(R"(<?xml version="1.0"?><Glabels-templates>
<Template brand="Prova" part="Striscia" size="Other" width="100mm" height="150mm" description="x">
  <Label-rectangle id="0" width="40mm" height="20mm">
    <Layout nx="2" ny="6" x0="8mm" y0="10mm" dx="45mm" dy="22mm"/>
  </Label-rectangle>
</Template></Glabels-templates>)");
    modelli.close();
    QProcessEnvironment a = ambiente_di_esecuzione();
    // Given to the run of the program alone; the archive of the fixture is still the stock one.
    a.insert(QStringLiteral("KTP0STRV_MODELLI"), cartella_modelli);
    const QString pdf = cartella.file(QStringLiteral("s.pdf"));
    const esecuzione e =
        esegui({"--modello", "prova striscia", "--copie", "12", "--codice", "A1", "--pdf", pdf}, a);
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    const QImage pagina = rasterizza_pdf(pdf, dpi, 1);
    // The page has the template's own size, although no --pagina was given.
    EXPECT_TRUE(misura_della_carta(pagina, 100, 150));
    // Built by hand and not read from the file. The gaps are the steps less the label: 45 - 40 = 5
    // mm across and 22 - 20 = 2 mm down.
    modello_etichette m;
    m.colonne = 2;
    m.righe = 6;
    m.larghezza = 40;
    m.altezza = 20;
    m.margine_sinistro = 8;
    m.margine_alto = 10;
    m.distanza_orizzontale = 5;
    m.distanza_verticale = 2;
    EXPECT_EQ(posti_con_etichetta(pagina, m, dpi), da_a(1, 12));
}

TEST_F(riga_modelli, correzione_solo_se_data_e_barre_uguali) {
    // Prints a full sheet of 21 labels with the given correction and returns its raster. It uses
    // EXPECT and not ASSERT because it returns a value, and ASSERT works just in functions that
    // return nothing.
    const auto scrivi = [&](const QString& nome, const QStringList& correzione) {
        const QString pdf = cartella.file(nome);
        const esecuzione e = esegui(QStringList{"--modello", "Avery L7160", "--copie", "21",
                                                "--codice", "ABC123", "--pdf", pdf} +
                                    correzione);
        EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
        return rasterizza_pdf(pdf, dpi, 1);
    };
    // The same job without and with the correction, so that any difference between the two pages
    // comes from the correction.
    const QImage senza = scrivi(QStringLiteral("senza.pdf"), {});
    const QImage con =
        scrivi(QStringLiteral("con.pdf"), {"--correzione-x", "1.5", "--correzione-y", "-2",
                                           "--scala-x", "101", "--scala-y", "99"});
    // No correction unless asked; with one, every label moved and its place scaled.
    EXPECT_EQ(posti_con_etichetta(senza, *l7160, dpi), da_a(1, 21));
    // The last argument repeats the correction: shift across and down in mm, then the two scales
    // in percent. The positions are looked for where the correction should have taken them.
    EXPECT_EQ(posti_con_etichetta(con, *l7160, dpi, {1.5, -2, 101, 99}), da_a(1, 21));
    // The bars keep their widths: the same row of the first label's bars, moved.
    const auto larghezze = [](const QImage& pagina, QPointF angolo_mm) {
        // Across the label's middle, through its bars.
        const int y = int(in_pixel(angolo_mm.y() + 19, dpi));
        std::vector<int> strisce;
        // Where the dark strip being crossed began, or -1 while on white.
        int da = -1;
        // From 2 to 62 mm from the label's left edge, which is about 709 pixels.
        for (int x = int(in_pixel(angolo_mm.x() + 2, dpi));
             x < int(in_pixel(angolo_mm.x() + 62, dpi)); ++x) {
            const bool nero = qGray(pagina.pixel(x, y)) < 128;
            if (nero && da < 0) da = x;
            // A strip is recorded when the first light pixel after it is met, so one still open at
            // the end of the range is not counted.
            if (!nero && da >= 0) {
                strisce.push_back(x - da);
                da = -1;
            }
        }
        return strisce;
    };
    const QPointF primo = posto_mm(*l7160, 1);
    const auto barre_senza = larghezze(senza, primo);
    // The place is scaled first and then shifted, as x 1.01 + 1.5 and y 0.99 - 2. The row is read
    // at the same depth inside the moved label.
    const auto barre_con = larghezze(con, QPointF(primo.x() * 1.01 + 1.5, primo.y() * 0.99 - 2));
    EXPECT_EQ(barre_senza.size(), 40u); // *ABC123*: 8 characters of 5 bars
    // The loop below uses one index for both lists, so they must have the same length.
    ASSERT_EQ(barre_con.size(), barre_senza.size());
    // A moved bar falls differently on the grid of pixels, and its width may change by one when it
    // is rasterized.
    for (std::size_t i = 0; i < barre_con.size(); ++i)
        EXPECT_LE(std::abs(barre_con[i] - barre_senza[i]), 1) << i;
    // The moved bars must still be readable, besides having the same widths.
    EXPECT_EQ(leggi(in_grigio(con), lettore::code39), "ABC123");
}

TEST_F(riga_modelli, pagina_di_prova_in_pdf) {
    const QString pdf = cartella.file(QStringLiteral("prova.pdf"));
    // No code is needed for the calibration page. The template is there for its paper.
    const esecuzione e = esegui({"--pagina-di-prova", "--modello", "Avery L7160", "--pdf", pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 1);
    const QImage pagina = rasterizza_pdf(pdf, dpi, 1);
    // The pixels read below are at fixed places, so a page of another size must stop the test
    // here.
    ASSERT_TRUE(misura_della_carta(pagina, 210, 297));
    // The line 10 mm from the left edge, down the middle of the page.
    const int x = int(in_pixel(10, dpi));
    // About 3508 / 2 + 7, which is row 1761 of the page.
    const int y = pagina.height() / 2 + 7;
    int scuro = -1;
    // 10 mm are 118.11 pixels, so x is 118 and columns 115 to 121 are searched from the left. The
    // search stops at the first dark one.
    for (int dx = -3; dx <= 3 && scuro < 0; ++dx)
        if (qGray(pagina.pixel(x + dx, y)) < 128) scuro = x + dx;
    EXPECT_GE(scuro, 0);
    // Half a pixel is added to compare the middle of the column with the exact place: for column
    // 118 that is 118.5 against 118.11.
    EXPECT_LE(scarto(scuro + 0.5, in_pixel(10, dpi)), 1.0);
}

// Every document's page is its paper's millimetres in points to three decimals, not a whole
// point: pdfinfo's figures (which drop trailing zeros) for the paper's mm x 72 / 25.4.
TEST_F(riga_modelli, pagine_esatte_dai_millimetri) {
    struct caso {
        QStringList argomenti;
        // Width and height in points, as text, so that the decimals are compared too.
        const char* pagina;
    };
    // For A4, 210 x 72 / 25.4 = 595.2756 and 297 x 72 / 25.4 = 841.8898, written 595.276 and
    // 841.89. A page in whole points would be 595 x 842 and fail. The calibration page follows the
    // same rule as the labels.
    const caso casi[] = {
        {{"--codice", "A1"}, "595.276 x 841.89"},                             // A4, 210 x 297
        {{"--codice", "A1", "--pagina", "Letter"}, "612 x 792"},              // 8.5 x 11 in
        {{"--codice", "A1", "--pagina", "A5"}, "419.528 x 595.276"},          // 148 x 210
        {{"--codice", "A1", "--pagina", "B4"}, "708.661 x 1000.63"},          // 250 x 353
        {{"--codice", "A1", "--modello", "Avery 6141"}, "206.986 x 350.986"}, // 73.02 x 123.82
        {{"--pagina-di-prova"}, "595.276 x 841.89"},
        {{"--pagina-di-prova", "--modello", "Avery 6141"}, "206.986 x 350.986"},
    };
    for (const caso& c : casi) {
        const QString pdf = cartella.file(QStringLiteral("p.pdf"));
        const esecuzione e = esegui(c.argomenti + QStringList{"--pdf", pdf});
        // The file is the same for each case: going on after a failed run could measure the page
        // of the case before.
        ASSERT_EQ(e.uscita, 0) << c.argomenti.join(' ').toStdString() << e.errori.toStdString();
        EXPECT_EQ(pagina_pdf(pdf), QString::fromUtf8(c.pagina))
            << c.argomenti.join(' ').toStdString();
    }
}

// The user's own templates: a fault is said with its file and line on every run that reads
// them, a template that takes a stock one's name is marked in the list.
TEST_F(riga_modelli, modelli_propri_con_file_e_riga) {
    // Below the folder that SetUp gave to XDG_CONFIG_HOME. The archive of the fixture was read
    // before this file existed, so it doesn't contain these templates.
    const QString cartella_propri = cartella.file(QStringLiteral("config/libglabels/templates"));
    QDir().mkpath(cartella_propri);
    const QString file = cartella_propri + QStringLiteral("/Mia.template");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The unreadable height "30xx" is on the fourth line of this text, counting the XML
    // declaration as the first: the warning must give that number. The second template is sound
    // and has the name of a stock one.
    f.write(R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Mia" part="E1" size="A4" description="x">
    <Label-rectangle id="0" width="50mm" height="30xx"><Layout nx="2" ny="2" x0="0" y0="0" dx="50mm" dy="30mm"/></Label-rectangle>
  </Template>
  <Template brand="Avery" part="L7160" size="A4" description="mia">
    <Label-rectangle id="0" width="50mm" height="30mm"><Layout nx="2" ny="2" x0="0" y0="0" dx="50mm" dy="30mm"/></Label-rectangle>
  </Template>
</Glabels-templates>
)");
    f.close();
    // The complete warning, with the file's path, the line, the template and the attribute as it
    // was written.
    const QString avviso = QStringLiteral("Modello non letto: ") + file +
                           QStringLiteral(", riga 4: Mia E1: lunghezza non leggibile: "
                                          "height=\"30xx\"\n");
    const esecuzione elenco = esegui({"--modelli", "L7160"});
    // One bad template doesn't make the run fail: the rest of the list is printed, with the
    // warning on standard error.
    EXPECT_EQ(elenco.uscita, 0);
    EXPECT_EQ(elenco.errori, avviso);
    // The measures are those of the user's template, 50 x 30 mm, which shows that it has replaced
    // the stock one and not just marked it.
    EXPECT_TRUE(elenco.uscita_normale.contains(
        QStringLiteral("Avery L7160 — 50.00 × 30.00 mm, 2 × 2, A4 (modello proprio, al posto di "
                       "quello del pacchetto)\n")))
        << elenco.uscita_normale.toStdString();
    // The faulty template was left out, so asking for it is like asking for a name that doesn't
    // exist. The warning comes first and explains why.
    const esecuzione sconosciuto =
        esegui({"--modello", "Mia E1", "--codice", "A", "--pdf", cartella.file("m.pdf")});
    EXPECT_EQ(sconosciuto.uscita, 2);
    EXPECT_TRUE(sconosciuto.errori.startsWith(
        avviso + QStringLiteral("ktp0strv: modello sconosciuto: Mia E1")))
        << sconosciuto.errori.toStdString();
}

// Sheets once refused (an overlap of the database's rounding, a length longer than a typed
// one) print each label where the sheet says, and their job file opens again.
TEST_F(riga_modelli, fogli_prima_rifiutati_al_posto_giusto) {
    for (const char* nome : {"Avery L7161", "Zweckform 32010", "Avery 7169"}) {
        SCOPED_TRACE(nome);
        const modello_etichette* m = archivio.trova(QString::fromUtf8(nome));
        ASSERT_NE(m, nullptr);
        // As many copies as there are places, so the first page is full and each position is
        // checked.
        const int etichette = m->righe * m->colonne;
        const QString pdf = cartella.file(QStringLiteral("f.pdf"));
        const QString lavoro = cartella.file(QStringLiteral("f.ini"));
        // One run writes both the PDF and the job file, so the two describe the same sheet.
        const esecuzione e = esegui({"--modello", nome, "--copie", QString::number(etichette),
                                     "--codice", "A1", "--salva-lavoro", lavoro, "--pdf", pdf});
        ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
        EXPECT_EQ(posti_con_etichetta(rasterizza_pdf(pdf, dpi, 1), *m, dpi), da_a(1, etichette));
        const QString di_nuovo = cartella.file(QStringLiteral("g.pdf"));
        // Neither the template nor the code nor the copies are given again: what is printed now
        // comes from the job file.
        const esecuzione r = esegui({"--lavoro", lavoro, "--pdf", di_nuovo});
        ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
        // The second PDF is held to the same places as the first, so a measure rounded or refused
        // while saving or opening the job would show here.
        EXPECT_EQ(posti_con_etichetta(rasterizza_pdf(di_nuovo, dpi, 1), *m, dpi),
                  da_a(1, etichette));
    }
}
