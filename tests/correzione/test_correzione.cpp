// Each printer's stored correction, and how it moves a position.
#include "correzione/correzione.h"
#include "correzione/preferenze.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives each test its own folder, removed together with the fixture. The conf subfolder does not
// exist at the start, so a first scrivi also proves that the missing folder gets created.
class archivio_temporaneo : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cartella.isValid()); }
    QString file() const { return cartella.filePath(QStringLiteral("conf/ktp0strv.conf")); }
    QTemporaryDir cartella;
};

TEST_F(archivio_temporaneo, andata_e_ritorno_per_stampante) {
    const archivio_correzioni a(file());
    // The order is x and y offset in mm, then x and y scale in percent. No correction is 0, 0,
    // 100, 100, which is what nulla() stands for.
    const correzione_stampante pdf{-1.5, 2.25, 99.5, 100.4};
    const correzione_stampante ufficio{0.3, -0.7, 100, 101};
    // Names as CUPS allows them, with characters QSettings would read as groups or escapes.
    const QString nome_strano = QStringLiteral("Ufficio/piano 2\\ì%20");
    ASSERT_TRUE(a.scrivi(QStringLiteral("PDF"), pdf));
    ASSERT_TRUE(a.scrivi(nome_strano, ufficio));

    // A second object on the same path shows that the values reached the disk and do not just live
    // in the first one.
    const archivio_correzioni di_nuovo(file());
    EXPECT_EQ(di_nuovo.leggi(QStringLiteral("PDF")), pdf);
    EXPECT_EQ(di_nuovo.leggi(nome_strano), ufficio);
    // Printer names are matched whole and with case: "Ufficio" must not find the entry that merely
    // begins with it, nor "pdf" the one for "PDF". A printer without an entry gets no correction.
    EXPECT_EQ(di_nuovo.leggi(QStringLiteral("Ufficio")), correzione_stampante{});
    EXPECT_EQ(di_nuovo.leggi(QStringLiteral("pdf")), correzione_stampante{});

    // Back to none: the entry goes, the others stay.
    ASSERT_TRUE(a.scrivi(QStringLiteral("PDF"), correzione_stampante{}));
    EXPECT_TRUE(a.leggi(QStringLiteral("PDF")).nulla());
    EXPECT_EQ(a.leggi(nome_strano), ufficio);
}

TEST_F(archivio_temporaneo, file_mancante_nessuna_correzione) {
    const archivio_correzioni a(file());
    EXPECT_TRUE(a.leggi(QStringLiteral("PDF")).nulla());
    // Reading must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(archivio_temporaneo, file_illeggibile_nessuna_correzione) {
    // The bytes begin with a nul, so the length has to be passed along; taken as a plain C string
    // they would be empty. The 1 subtracted below leaves out the closing nul.
    static const char spazzatura[] = "\x00\xff\xfe garbage [[[ = = \n\x01\x02";
    // Three kinds of damage: raw bytes, values that are not usable numbers, and numbers outside
    // the limits. Each must end as no correction.
    const QList<QByteArray> contenuti = {
        QByteArray(spazzatura, sizeof spazzatura - 1),
        QByteArray("[stampanti]\nPDF\\spostamento_x=tre\nPDF\\scala_x=nan\n"),
        QByteArray("[stampanti]\nPDF\\spostamento_x=1e300\nPDF\\scala_x=0\nPDF\\scala_y=-5\n"),
    };
    for (const QByteArray& c : contenuti) {
        // QFile creates a missing file but not its folder.
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c);
        // Closing flushes the content, so the archive created next reads the whole file.
        f.close();
        const archivio_correzioni a(file());
        EXPECT_TRUE(a.leggi(QStringLiteral("PDF")).nulla()) << c.toHex().toStdString();
        // And it can be written over.
        const correzione_stampante k{1, 2, 101, 99};
        EXPECT_TRUE(a.scrivi(QStringLiteral("PDF"), k)) << c.toHex().toStdString();
        EXPECT_EQ(a.leggi(QStringLiteral("PDF")), k);
    }
}

TEST_F(archivio_temporaneo, un_valore_buono_accanto_a_uno_cattivo) {
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[stampanti]\nPDF\\spostamento_x=1.25\nPDF\\spostamento_y=abc\nPDF\\scala_y=99.5\n");
    f.close();
    const correzione_stampante c = archivio_correzioni(file()).leggi(QStringLiteral("PDF"));
    // Each field falls back alone: "abc" becomes 0 and the absent scala_x stays 100, while the
    // good 1.25 and 99.5 are kept.
    EXPECT_EQ(c, (correzione_stampante{1.25, 0, 100, 99.5}));
}

// Whatever cannot be read is said, with the file and the line or key; the rest still reads.
TEST_F(archivio_temporaneo, quello_che_non_si_legge_si_dice) {
    // A bad value costs just its own field: "1,5" is refused, since decimals take a point here,
    // and 70 goes back to 0, not to the limit of 50. A bad line costs the whole file, so the valid
    // spostamento_x=1 before it reads as 0. Comments and blank lines raise no warning.
    const struct {
        const char* contenuto;
        correzione_stampante attesa;
        const char* avviso; // after "FILE"
    } casi[] = {
        {"[stampanti]\nPDF\\scala_x=1,5\n",
         {0, 0, 100, 100},
         ", stampante PDF, scala_x: valore non leggibile: 1,5"},
        {"[stampanti]\nPDF\\spostamento_y=70\nPDF\\scala_y=99\n",
         {0, 0, 100, 99},
         ", stampante PDF, spostamento_y: 70 fuori dai limiti (da -50 a 50)"},
        // QSettings reads nothing of such a file: none of it is used.
        {"[stampanti]\nPDF\\spostamento_x=1\nuna riga qualunque\n",
         {0, 0, 100, 100},
         ", riga 3: riga non leggibile: una riga qualunque"},
        {"[stampanti]\nPDF\\spostamento_x=1\n; commento\n\n", {1, 0, 100, 100}, nullptr},
    };
    for (const auto& c : casi) {
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenuto);
        f.close();
        QStringList avvisi;
        EXPECT_EQ(archivio_correzioni(file()).leggi(QStringLiteral("PDF"), avvisi), c.attesa)
            << c.contenuto;
        const QStringList attesi =
            c.avviso ? QStringList{file() + QString::fromUtf8(c.avviso)} : QStringList{};
        // Comparing the joined lists checks number, order and wording at once; a null avviso
        // expects no warning at all.
        EXPECT_EQ(avvisi.join(u'\n').toStdString(), attesi.join(u'\n').toStdString());
        // Another printer's entry is not this one's fault.
        QStringList altri;
        archivio_correzioni(file()).leggi(QStringLiteral("Altra"), altri);
        // A bad line concerns the whole file and is reported whichever printer is asked for; a bad
        // value is reported for its own printer. The word "riga" in the expected warning tells
        // them apart: 1 for the third case, 0 for the others.
        EXPECT_EQ(altri.size(), c.avviso && QByteArray(c.avviso).contains("riga") ? 1 : 0);
    }
}

TEST_F(archivio_temporaneo, valori_fuori_dai_limiti_non_si_scrivono) {
    const archivio_correzioni a(file());
    EXPECT_FALSE(a.scrivi(QStringLiteral("PDF"), {spostamento_massimo + 1, 0, 100, 100}));
    EXPECT_FALSE(a.scrivi(QStringLiteral("PDF"), {0, 0, 0, 100}));
    // The values are within limits here; the empty printer name alone is the reason to refuse.
    EXPECT_FALSE(a.scrivi(QString(), {1, 0, 100, 100}));
    EXPECT_TRUE(a.leggi(QStringLiteral("PDF")).nulla());
}

TEST(correzione, file_in_una_cartella_che_non_si_crea) {
    // A regular file stands where the folder should be.
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("occupato")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const archivio_correzioni a(d.filePath(QStringLiteral("occupato/ktp0strv.conf")));
    // The folder cannot be created over a file, so scrivi has to report the failure, and reading
    // the same path still gives no correction.
    EXPECT_FALSE(a.scrivi(QStringLiteral("PDF"), {1, 0, 100, 100}));
    EXPECT_TRUE(a.leggi(QStringLiteral("PDF")).nulla());
}

TEST(correzione, posizioni_spostate_e_scalate) {
    // The new position is the old one times scale / 100, plus the offset times unita_per_mm. The
    // scale does not touch the offset: in the last case 2 mm at 10 units per mm stays 20 although
    // the x scale is 50.
    const struct {
        correzione_stampante c;
        QPointF prima;
        double unita_per_mm;
        QPointF dopo;
    } casi[] = {
        {{}, {12.5, 40}, 1, {12.5, 40}},
        {{-1.5, 2, 100, 100}, {10, 10}, 1, {8.5, 12}},
        {{0, 0, 99, 101}, {100, 200}, 1, {99, 202}},
        // The offset in mm is turned into the positions' unit (here 600 dpi pixels).
        {{1, -1, 100, 100}, {600, 600}, 600 / 25.4, {600 + 600 / 25.4, 600 - 600 / 25.4}},
        {{2, 3, 50, 150}, {0, 0}, 10, {20, 30}},
    };
    for (const auto& k : casi) {
        const QPointF p = applica_correzione(k.c, k.prima, k.unita_per_mm);
        EXPECT_NEAR(p.x(), k.dopo.x(), 1e-9);
        EXPECT_NEAR(p.y(), k.dopo.y(), 1e-9);
        // The single-axis functions must agree with applica_correzione, so callers can use either.
        EXPECT_DOUBLE_EQ(corretta_x(k.c, k.prima.x(), k.unita_per_mm), p.x());
        EXPECT_DOUBLE_EQ(corretta_y(k.c, k.prima.y(), k.unita_per_mm), p.y());
    }
}

TEST(correzione, file_predefinito_nella_configurazione_dell_utente) {
    // Just the end of the path is checked, since the part before it depends on the user's
    // configuration folder.
    EXPECT_TRUE(archivio_correzioni::file_predefinito().endsWith(
        QStringLiteral("/ktp0strv/ktp0strv.conf")));
}

} // namespace

// The window's memory shares the file: the corrections' reader reads past its keys without a
// word, and writing a correction keeps them.
TEST_F(archivio_temporaneo, le_preferenze_della_finestra_nello_stesso_file) {
    const archivio_preferenze p(file());
    ASSERT_TRUE(p.aggiungi_recente(QStringLiteral("/tmp/a b.ini")));
    // The stored text has section headers and line breaks of its own. It must come back unchanged
    // and not be taken for sections of the shared file, or the correction reader would warn about
    // them.
    ASSERT_TRUE(p.salva_predefinite("[lavoro]\nversione = 1\n[stampa]\ncopie = 7\n"));
    const archivio_correzioni a(file());
    // Written after the window's entries, so the checks below show that this write kept them.
    ASSERT_TRUE(a.scrivi(QStringLiteral("PDF"), {1, 2, 101, 99}));
    QStringList avvisi;
    EXPECT_EQ(a.leggi(QStringLiteral("PDF"), avvisi), (correzione_stampante{1, 2, 101, 99}));
    EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join(u'\n').toStdString();
    EXPECT_EQ(p.recenti(), QStringList{QStringLiteral("/tmp/a b.ini")});
    EXPECT_EQ(p.predefinite(), "[lavoro]\nversione = 1\n[stampa]\ncopie = 7\n");
    // The reverse direction: removing the stored defaults must leave the printer's correction in
    // place.
    ASSERT_TRUE(p.togli_predefinite());
    EXPECT_TRUE(p.predefinite().isEmpty());
    EXPECT_EQ(a.leggi(QStringLiteral("PDF")), (correzione_stampante{1, 2, 101, 99}));
}

// A damaged file says its first bad line and how many more, in two lines whatever its size; a
// file over the cap is neither read nor written over, by the corrections or by the window's
// memory, and says so.
TEST_F(archivio_temporaneo, file_guasto_o_troppo_grande) {
    QDir().mkpath(QFileInfo(file()).absolutePath());
    const auto scrivi_file = [this](const QByteArray& dati) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    };
    scrivi_file("[stampanti]\nPDF\\spostamento_x=1\n" + QByteArray("rotta\n").repeated(5000));
    QStringList avvisi;
    archivio_correzioni(file()).leggi(QStringLiteral("PDF"), avvisi);
    EXPECT_EQ(avvisi,
              (QStringList{file() + QStringLiteral(", riga 3: riga non leggibile: rotta"),
                           file() + QStringLiteral(": e altre 4.999 righe non leggibili")}));

    QByteArray grande = "[stampanti]\nPDF\\spostamento_x=1\n";
    grande += "; " + QByteArray(int(byte_massimi_impostazioni), 'x') + '\n';
    scrivi_file(grande);
    avvisi.clear();
    EXPECT_TRUE(archivio_correzioni(file()).leggi(QStringLiteral("PDF"), avvisi).nulla());
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_TRUE(avvisi.front().startsWith(file() + QStringLiteral(": il file supera il limite di "
                                                                  "1 MB (")))
        << avvisi.front().toStdString();
    EXPECT_TRUE(avvisi.front().endsWith(u"byte): non è letto, e il programma non lo riscrive"));
    const archivio_preferenze p(file());
    EXPECT_FALSE(archivio_correzioni(file()).scrivi(QStringLiteral("PDF"), {2, 0, 100, 100}));
    EXPECT_FALSE(p.salva_predefinite("[lavoro]\nversione = 1\n"));
    EXPECT_FALSE(p.aggiungi_recente(QStringLiteral("/tmp/a.ini")));
    EXPECT_FALSE(p.togli_predefinite());
    EXPECT_TRUE(p.recenti().isEmpty());
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), grande); // untouched
}
