// Texts in the PDF as a reader gets them back: the code text found as one word, right-to-left
// and mixed text in the order it was typed, characters no font has and colour emoji read
// back as themselves, with poppler silent (no broken font).
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

struct uscita_strumento {
    QString uscita, errori;
};

uscita_strumento strumento(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(60000);
    return {QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The words pdftotext finds on the first page, left to right, with where each starts.
std::vector<std::pair<double, QString>> parole(const QString& pdf) {
    const QString html =
        strumento(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
            .uscita;
    static const QRegularExpression parola(
        QStringLiteral(R"x(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)x"));
    std::vector<std::pair<double, QString>> r;
    for (auto m = parola.globalMatch(html); m.hasNext();) {
        const auto p = m.next();
        r.emplace_back(p.captured(1).toDouble(), p.captured(2));
    }
    return r;
}

// pdftotext's text without the direction marks it adds around right-to-left lines.
QString testo_letto(const QString& pdf) {
    QString t = strumento(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).uscita;
    t.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
    return t;
}

QString scrivi(const cartella_temporanea& c, const QStringList& argomenti,
               const QProcessEnvironment& ambiente = ambiente_di_esecuzione()) {
    const QString pdf = c.file(QStringLiteral("t.pdf"));
    QFile::remove(pdf);
    const esecuzione e =
        esegui(argomenti + QStringList{QStringLiteral("--copie"), QStringLiteral("1"),
                                       QStringLiteral("--pdf"), pdf},
               ambiente);
    EXPECT_EQ(e.uscita, 0) << argomenti.join(' ').toStdString() << e.errori.toStdString();
    return pdf;
}

// poppler reads the file and its fonts without a word on standard error. Its pictures go beside
// the PDF: pdftoppm adds "-1.ppm" to the name it is given, so /dev/null would be /dev, root's.
void poppler_tace(const QString& pdf) {
    const QString pagine = pdf + QStringLiteral("-pagina");
    EXPECT_EQ(strumento(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("72"), pdf, pagine})
                  .errori.toStdString(),
              "");
    EXPECT_EQ(
        strumento(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).errori.toStdString(),
        "");
}

} // namespace

TEST(testi_pdf, codice_in_chiaro_trovato_come_una_parola) {
    const struct {
        QStringList argomenti;
        const char* parola;
    } casi[] = {
        {{"--codice", "ABC1234567", "--procedi"}, "ABC1234567"},
        {{"--tipo", "ean13", "--codice", "4006381333931"}, "4006381333931"},
        {{"--tipo", "UPC/A", "--codice", "03600029145"}, "036000291452"}, // check digit added
    };
    cartella_temporanea c;
    for (const auto& k : casi) {
        QStringList trovate;
        for (const auto& [x, p] : parole(scrivi(c, k.argomenti)))
            trovate << p;
        EXPECT_TRUE(trovate.contains(QString::fromUtf8(k.parola)))
            << k.parola << ": " << trovate.join(' ').toStdString();
    }
}

TEST(testi_pdf, da_destra_a_sinistra_nell_ordine_scritto) {
    cartella_temporanea c;
    // A free text all right to left: read back as typed.
    const QString ebraico_arabo = QStringLiteral("\u05D0\u05D1\u05D2 \u0639\u0631\u0628\u064A");
    const QString pdf = scrivi(c, {"--codice", "AB", "--libero1", ebraico_arabo});
    EXPECT_TRUE(testo_letto(pdf).contains(ebraico_arabo)) << testo_letto(pdf).toStdString();
    poppler_tace(pdf);

    // Mixed: the words where the preview shows them, the Hebrew run with its number reversed
    // as a run of the bidirectional algorithm: "Prezzo", "10", then the Hebrew word.
    const QString shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    const QString misto = scrivi(c, {"--codice", "AB", "--descrizione",
                                     QStringLiteral("Prezzo ") + shalom + QStringLiteral(" 10")});
    // pdftotext -bbox gives a right-to-left word's letters as they stand on the page.
    const QString shalom_visivo = QStringLiteral("\u05DD\u05D5\u05DC\u05E9");
    double x_prezzo = -1, x_dieci = -1, x_shalom = -1;
    for (const auto& [x, p] : parole(misto)) {
        if (p == u"Prezzo") x_prezzo = x;
        if (p == u"10") x_dieci = x;
        if (p == shalom_visivo) x_shalom = x;
    }
    // Read as text, the Hebrew word has its letters in the typed order.
    EXPECT_TRUE(testo_letto(misto).contains(shalom)) << testo_letto(misto).toStdString();
    EXPECT_FALSE(testo_letto(misto).contains(shalom_visivo));
    ASSERT_GE(x_prezzo, 0);
    ASSERT_GE(x_shalom, 0) << testo_letto(misto).toStdString();
    ASSERT_GE(x_dieci, 0);
    // The bidirectional algorithm puts the number after the Hebrew word on its left.
    EXPECT_LT(x_prezzo, x_dieci);
    EXPECT_LT(x_dieci, x_shalom);
}

TEST(testi_pdf, caratteri_di_altri_font_e_mancanti) {
    cartella_temporanea c;
    // The snowman from DejaVu; CJK from whatever font has it, or each its own box.
    const QString testo = QStringLiteral("Ab\u2603\u6F22\u5B57x");
    const QString pdf = scrivi(c, {"--codice", "AB", "--descrizione", testo});
    QString letto = testo_letto(pdf);
    letto.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(letto.contains(testo)) << letto.toStdString();
    poppler_tace(pdf);
}

// With a colour emoji font first after the label's own (a private fontconfig file), the emoji
// is not embedded from it (poppler would reject a bitmap-only font): an outline font draws it.
TEST(testi_pdf, emoji_senza_font_a_colori_nel_pdf) {
    if (!QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")))
        GTEST_SKIP() << "fonts-noto-color-emoji non installato";
    cartella_temporanea c;
    const QString conf = c.file(QStringLiteral("fonts.conf"));
    metti_file(conf, R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong">
    <family>Liberation Sans</family>
    <accept><family>Noto Color Emoji</family></accept>
  </alias>
</fontconfig>
)");
    QProcessEnvironment a = ambiente_di_esecuzione();
    a.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    const QString testo = QStringLiteral("Ciao \U0001F600 ok");
    const QString pdf = scrivi(c, {"--codice", "AB", "--descrizione", testo}, a);
    EXPECT_TRUE(testo_letto(pdf).contains(testo)) << testo_letto(pdf).toStdString();
    const QString font = strumento(QStringLiteral("pdffonts"), {pdf}).uscita;
    EXPECT_FALSE(font.contains(QStringLiteral("Emoji"))) << font.toStdString();
    poppler_tace(pdf);
}

namespace {

// The horizontal lines of a picture longer than lunghezza pixels: their top rows and heights.
std::vector<std::pair<int, int>> linee_lunghe(const QImage& img, int lunghezza) {
    std::vector<std::pair<int, int>> linee;
    for (int y = 0; y < img.height(); ++y) {
        int corsa = 0, massima = 0;
        for (int x = 0; x < img.width(); ++x) {
            corsa = qGray(img.pixel(x, y)) < 128 ? corsa + 1 : 0;
            massima = std::max(massima, corsa);
        }
        if (massima < lunghezza) continue;
        if (!linee.empty() && linee.back().first + linee.back().second == y)
            ++linee.back().second;
        else
            linee.emplace_back(y, 1);
    }
    return linee;
}

} // namespace

// Underline and strike-out by one rule: in the PDF where the preview's picture has them, as
// thick, within a pixel of the raster.
TEST(testi_pdf, sottolineato_e_barrato_come_nell_anteprima) {
    cartella_temporanea c;
    const QString lavoro = c.file(QStringLiteral("l.ini"));
    metti_file(lavoro,
               "[lavoro]\nversione = 1\n[font]\nsottolineato = s\xc3\xac\nbarrato = s\xc3\xac\n"
               "dimensione = 14\n");
    const QStringList etichetta{
        "--lavoro", lavoro, "--codice", "AB", "--descrizione", "Sottolineato e barrato",
        "--copie",  "1"};
    const QString png = c.file(QStringLiteral("a.png"));
    const esecuzione e = esegui(etichetta + QStringList{"--png", png, "--dpi", "300"});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    const QString pdf = c.file(QStringLiteral("a.pdf"));
    const esecuzione f = esegui(etichetta + QStringList{"--pdf", pdf});
    ASSERT_EQ(f.uscita, 0) << f.errori.toStdString();

    const auto anteprima = linee_lunghe(QImage(png), 150);
    const auto documento = linee_lunghe(rasterizza_pdf(pdf, 300), 150);
    ASSERT_EQ(anteprima.size(), 2u); // the underline and the strike-out
    ASSERT_EQ(documento.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(documento[i].first, anteprima[i].first, 1) << i;
        EXPECT_NEAR(documento[i].second, anteprima[i].second, 1) << i;
    }
}

namespace {

// The share of a's dark pixels that have a dark pixel of b within one pixel.
double accordo(const QImage& a, const QImage& b) {
    const auto scuro = [](const QImage& i, int x, int y) {
        return x >= 0 && y >= 0 && x < i.width() && y < i.height() && qGray(i.pixel(x, y)) < 128;
    };
    long scuri = 0, vicini = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!scuro(a, x, y)) continue;
            ++scuri;
            bool trovato = false;
            for (int dy = -1; dy <= 1 && !trovato; ++dy)
                for (int dx = -1; dx <= 1 && !trovato; ++dx)
                    trovato = scuro(b, x + dx, y + dy);
            vicini += trovato;
        }
    return scuri ? double(vicini) / double(scuri) : 1;
}

} // namespace

// The PDF draws the preview's glyphs at the preview's places: right-to-left, mixed and
// fallback texts, rasterised at the preview's resolution, match its picture pixel for pixel
// within the anti-aliasing of the edges.
TEST(testi_pdf, stessi_glifi_dell_anteprima) {
    const QString testi[] = {
        QStringLiteral("\u05D0\u05D1\u05D2 \u0639\u0631\u0628\u064A"),
        QStringLiteral("Prezzo \u05E9\u05DC\u05D5\u05DD 10"),
        QStringLiteral("Neve \u2603 e \u00E8"),
    };
    cartella_temporanea c;
    for (const QString& t : testi) {
        // Bars of a tenth of a millimetre and no other marks: the dark pixels are the texts'.
        const QStringList lavoro{
            "--codice",          "AB",  "--descrizione",  t,
            "--libero1",         t,     "--copie",        "1",
            "--righe",           "1",   "--colonne",      "1",
            "--altezza-barre",   "0.1", "--senza-angoli", "--senza-codice-in-chiaro",
            "--senza-didascalia"};
        const QString png = c.file(QStringLiteral("a.png"));
        const QString pdf = c.file(QStringLiteral("a.pdf"));
        ASSERT_EQ(esegui(lavoro + QStringList{"--png", png, "--dpi", "300"}).uscita, 0);
        ASSERT_EQ(esegui(lavoro + QStringList{"--pdf", pdf}).uscita, 0);
        const QImage anteprima(png);
        const QImage documento = rasterizza_pdf(pdf, 300);
        ASSERT_FALSE(documento.isNull());
        const double a = accordo(documento, anteprima), b = accordo(anteprima, documento);
        // Measured: 0.976 to 0.994 either way; words in the wrong place fall far below.
        EXPECT_GE(a, 0.96) << t.toStdString();
        EXPECT_GE(b, 0.96) << t.toStdString();
    }
}
