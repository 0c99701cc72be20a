// The preflight's reading of the PDF that goes out: poppler's raster of it, drawn by pdftoppm
// run as a program of its own, held against pdftoppm's files and Ghostscript's (the renderer CUPS
// uses for raster printers), and the warnings of a label that reads.
#include "common/numeri.h"
#include "encoding/gs1.h"
#include "encoding/tipi_codifica.h"
#include "job/impostazioni.h"
#include "platform/lettura_pdf.h"
#include "platform/secondi_lettori.h"
#include "platform/verifica.h"
#include "support/finti.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QProcess>

#include <cmath>

namespace {

// The job's settings on the default sheet, one code.
impostazioni_etichette lavoro(const char16_t* tipo, const char16_t* codice, const char* modulo) {
    impostazioni_etichette imp = impostazioni_predefinite();
    const riga_tipo_codifica* riga = riga_del_codice(QString::fromUtf16(tipo));
    imp.cbo_tipo = QString::fromUtf16(riga->voce.data(), qsizetype(riga->voce.size()));
    imp.regole = ricava_tipo_codifica(imp.cbo_tipo);
    imp.codice = QString::fromUtf16(codice);
    imp.larghezza_barre = QString::fromLatin1(modulo);
    return imp;
}

documento_destinazione a4(double dpi) {
    documento_destinazione d;
    d.pagina_punti = QPageSize(QPageSize::A4).size(QPageSize::Point);
    d.dpi_documento = dpi;
    return d;
}

// Ghostscript's grey raster of a PDF's first page, as CUPS's gstoraster draws it: no
// anti-aliasing.
QImage raster_ghostscript(const QString& pdf, int dpi) {
    const QString png = pdf + QStringLiteral(".png");
    QProcess p;
    p.start(QStringLiteral("gs"),
            {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
             QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"),
             QStringLiteral("-r") + QString::number(dpi), QStringLiteral("-dTextAlphaBits=1"),
             QStringLiteral("-dGraphicsAlphaBits=1"), QStringLiteral("-dFirstPage=1"),
             QStringLiteral("-dLastPage=1"), QStringLiteral("-sOutputFile=") + png, pdf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    return QImage(png).convertToFormat(QImage::Format_Grayscale8);
}

// The bars and spaces along row y, from x to x + larghezza: each run's width, bars positive.
std::vector<int> tratti(const QImage& im, int x, int y, int larghezza) {
    std::vector<int> t;
    const QImage g = im.convertToFormat(QImage::Format_Grayscale8);
    const uchar* riga = g.constScanLine(y);
    for (int i = x; i < x + larghezza; ++i) {
        const int segno = riga[i] < 128 ? 1 : -1;
        if (t.empty() || (t.back() > 0) != (segno > 0))
            t.push_back(segno);
        else
            t.back() += segno;
    }
    return t;
}

} // namespace

class lettura_pdf : public ::testing::Test {
  protected:
    con_locale locale{locale_virgola()};
    messaggi_registrati box; // the size question, should one come
};

// The labels are cut from poppler's drawing of their own part of the page: the same dots as the
// whole page drawn by pdftoppm, and by Ghostscript where the document is on the destination's
// dot grid.
TEST_F(lettura_pdf, lo_stesso_raster_di_pdftoppm_e_ghostscript) {
    const struct {
        const char16_t* tipo;
        const char16_t* codice;
        const char* modulo;
        int dpi;
    } casi[] = {
        {u"39", u"ABC123", "0,39", 300},
        {u"128B", u"Abc-123", "0,25", 203},
        {u"EAN13", u"4006381333931", "0,26", 203},
        {u"2/5INT", u"12345678", "0,3", 600},
    };
    cartella_temporanea c;
    for (const auto& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.codice).toStdString());
        const esito_verifica e =
            verifica_foglio(lavoro(k.tipo, k.codice, k.modulo), a4(k.dpi), k.dpi);
        ASSERT_TRUE(e.completato);
        const QString pdf = c.file(QStringLiteral("d.pdf"));
        metti_file(pdf, e.documento);
        const QImage poppler = pagina_pdf(e.documento, 0, k.dpi);
        // pdftoppm rounds the page's size up: the same dots where both have them.
        const QImage di_pdftoppm = rasterizza_pdf(pdf, k.dpi);
        const QRect comune = poppler.rect().intersected(di_pdftoppm.rect());
        EXPECT_GE(comune.width(), poppler.width() - 1);
        EXPECT_GE(comune.height(), poppler.height() - 1);
        EXPECT_EQ(poppler.copy(comune),
                  di_pdftoppm.copy(comune).convertToFormat(QImage::Format_Grayscale8));
        // The second label, drawn alone.
        const QRect seconda(int(std::lround(75.5 / 25.4 * k.dpi)), int(std::lround(k.dpi / 25.4)),
                            int(std::lround(72 / 25.4 * k.dpi)),
                            int(std::lround(23 / 25.4 * k.dpi)));
        EXPECT_EQ(pagina_pdf(e.documento, 0, k.dpi, seconda), poppler.copy(seconda));
        // Across the bars of the first label, the same runs as Ghostscript's.
        const QImage gs = raster_ghostscript(pdf, k.dpi);
        const int y = int(std::lround(6 / 25.4 * k.dpi));
        const int larghezza = int(std::lround(72 / 25.4 * k.dpi));
        const int x = int(std::lround(1 / 25.4 * k.dpi));
        EXPECT_EQ(tratti(poppler, x, y, larghezza), tratti(gs, x, y, larghezza));
    }
}
// A label that reads but would not read everywhere is a warning that says what was measured,
// in modules and millimetres; a text over the bars is named.
TEST_F(lettura_pdf, avvertenze_e_motivi) {
    const struct {
        impostazioni_etichette imp;
        double dpi_documento, dpi;
        bool leggibili, avvertenze;
        const char16_t* resoconto;
    } casi[] = {
        {[] {
             impostazioni_etichette i = lavoro(u"39", u"ABC123456", "0,3");
             i.cl1 = QStringLiteral("Prezzo");
             return i;
         }(),
         1200, 203, true, true,
         u"3 etichette su 3 leggibili a 203 dpi; etichetta 1: leggibile, ma zona di rispetto di "
         u"7,5 moduli a destra: ne servono 10 (2,3 mm su 3 mm); il testo libero 1 entra nella "
         u"zona di rispetto (e altre 2)"},
        // Below GS1's minimum for the point of sale, 0.264 mm, on every label.
        {lavoro(u"EAN13", u"4006381333931", "0,26"), 1200, 203, true, true,
         u"3 etichette su 3 leggibili a 203 dpi; etichetta 1: leggibile, ma modulo di 0,260 mm = "
         u"2,08 punti a 203 dpi: sotto il minimo di 0,264 mm per EAN13 (e altre 2)"},
        {lavoro(u"39", u"ABC123", "0,39"), 300, 300, true, false,
         u"3 etichette su 3 leggibili a 300 dpi"},
        {[] {
             impostazioni_etichette i = lavoro(u"128B", u"ABC123456", "0,4");
             i.cl1 = QStringLiteral("Prezzo 12,50");
             return i;
         }(),
         1200, 300, false, false,
         u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato dal bordo dell'etichetta: "
         u"esce di 1 mm a sinistra; il testo libero 1 entra nella zona di rispetto"},
        {lavoro(u"128B", u"ABCDEFGHIJKLMNOPQRST", "0,39"), 1200, 300, false, false,
         u"0 etichette su 3 leggibili a 300 dpi: il simbolo è tagliato dal bordo dell'etichetta: "
         u"il simbolo è largo 99,5 mm, l'etichetta 72 mm (255 moduli e 185)"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.imp.codice.toStdString());
        box.rispondi(risposta_si); // to the size question, should it come
        const esito_verifica e = verifica_foglio(k.imp, a4(k.dpi_documento), k.dpi);
        ASSERT_TRUE(e.completato);
        EXPECT_EQ(e.leggibili, k.leggibili);
        EXPECT_EQ(e.avvertenze, k.avvertenze);
        EXPECT_EQ(e.resoconto.toStdString(), QString::fromUtf16(k.resoconto).toStdString());
    }
}

TEST_F(lettura_pdf, un_documento_illeggibile_lo_dice) {
    etichetta_nel_documento e;
    e.tipo = &riga_di(tipo_codifica::codice_39);
    const lettura_documento l = leggi_etichette_pdf(QByteArrayLiteral("%PDF-1.7 rotto"), 300, {e});
    EXPECT_EQ(l.errore, u"documento PDF non leggibile");
    EXPECT_TRUE(l.esiti.empty());
    EXPECT_TRUE(pagina_pdf(QByteArrayLiteral("niente"), 0, 300).isNull());
}

// Pages read for many labels at once: each label's result
// still comes in its own place. 70 codes on 4 pages; one label is expected to carry another code.
TEST_F(lettura_pdf, le_pagine_lette_insieme_danno_gli_esiti_in_ordine) {
    std::vector<voce_elenco> righe;
    const auto codice = [](int k) { return QStringLiteral("C%1").arg(k, 3, 10, QChar(u'0')); };
    for (int k = 0; k < 70; ++k)
        righe.emplace_back(codice(k), QString(), QString(), QString(), QString(), QString(), 1,
                           k + 2);
    const esito_verifica v = verifica_foglio(lavoro(u"39", u"X", "0,39"), a4(300), 300, &righe);
    ASSERT_TRUE(v.completato);
    EXPECT_TRUE(v.leggibili) << v.resoconto.toStdString();
    EXPECT_EQ(v.pagine, 4);
    std::vector<etichetta_nel_documento> etichette;
    constexpr double mm = 72 / 25.4;
    for (int k = 0; k < 70; ++k) {
        etichetta_nel_documento e;
        e.tipo = &riga_di(tipo_codifica::codice_39);
        e.codice = k == 45 ? QStringLiteral("ALTRO") : codice(k);
        e.pagina = k / 20;
        const int posto = k % 20;
        e.riquadro =
            QRectF((1 + 74.5 * (posto % 2)) * mm, (1 + 25 * (posto / 2)) * mm, 72 * mm, 23 * mm);
        etichette.push_back(e);
    }
    const lettura_documento l = leggi_etichette_pdf(v.documento, 300, etichette);
    EXPECT_TRUE(l.errore.isEmpty()) << l.errore.toStdString();
    ASSERT_EQ(l.esiti.size(), etichette.size());
    for (int k = 0; k < 70; ++k) {
        EXPECT_EQ(l.esiti[std::size_t(k)].letto, codice(k)) << k;
        EXPECT_EQ(l.esiti[std::size_t(k)].esito,
                  k == 45 ? esito_lettura::stato::diversa : esito_lettura::stato::letta)
            << k;
    }
}

// The second reader of each type reads its label as ZXing gives it: GS1 data with the group
// separator between elements, UPC-A in twelve digits, Code 32 as its Code 39 text; a type no
// second reader reads gives nothing.
TEST_F(lettura_pdf, il_secondo_lettore_di_ogni_tipo) {
    const auto gs1 = [](const char16_t* s) {
        return gs1_con_separatore(esamina_gs1(QString::fromUtf16(s)).elementi).toStdString();
    };
    const struct {
        const char16_t* tipo;
        const char16_t* codice;
        std::string letto;
        const char* lettore;
    } casi[] = {
        {u"2/5INT", u"12345678", "12345678", "zbar"},
        {u"39", u"ABC123", "ABC123", "zbar"},
        {u"32", u"012345676", "0CSSBD", "zbar"},
        {u"EAN8", u"96385074", "96385074", "zbar"},
        {u"EAN13", u"4006381333931", "4006381333931", "zbar"},
        {u"UPC/A", u"03600029145", "036000291452", "zbar"},
        {u"128B", u"Abc-123", "Abc-123", "zbar"},
        {u"GS1128", u"(01)08012345678907(10)L1(21)S1", gs1(u"(01)08012345678907(10)L1(21)S1"),
         "zbar"},
        {u"QR", u"Prova 123", "Prova 123", "zbar"},
        {u"DM", u"ABC123", "ABC123", "libdmtx"},
        {u"GS1DM", u"(01)08012345678907(10)L1(21)S1", gs1(u"(01)08012345678907(10)L1(21)S1"),
         "libdmtx"},
        {u"2/5IND", u"1234", "", ""},
    };
    constexpr int dpi = 300;
    for (const auto& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.tipo).toStdString());
        const esito_verifica e = verifica_foglio(lavoro(k.tipo, k.codice, "0,25"), a4(dpi), dpi);
        ASSERT_TRUE(e.completato);
        // The first label, 72 x 23 mm at (1, 1) mm, on white.
        const auto px = [](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
        const QImage etichetta =
            pagina_pdf(e.documento, 0, dpi, QRect(px(1), px(1), px(72), px(23)));
        ASSERT_FALSE(etichetta.isNull());
        constexpr int margine = 40;
        figura_grigia f;
        f.larghezza = etichetta.width() + 2 * margine;
        f.altezza = etichetta.height() + 2 * margine;
        f.punti.assign(std::size_t(f.larghezza) * std::size_t(f.altezza), 255);
        for (int y = 0; y < etichetta.height(); ++y)
            std::copy_n(etichetta.constScanLine(y), etichetta.width(),
                        f.punti.begin() + std::ptrdiff_t(y + margine) * f.larghezza + margine);
        const riga_tipo_codifica& tipo = *riga_del_codice(QString::fromUtf16(k.tipo));
        EXPECT_EQ(leggi_con_secondo_lettore(f, tipo), k.letto);
        EXPECT_STREQ(nome_secondo_lettore(tipo), k.lettore);
    }
}

// A label on a page the document does not have is named with its page, the others read; without
// pdftoppm nothing is read, and the message names the package to install.
TEST_F(lettura_pdf, pagina_assente_e_pdftoppm_mancante) {
    const esito_verifica v = verifica_foglio(lavoro(u"39", u"ABC123", "0,39"), a4(300), 300);
    ASSERT_TRUE(v.completato);
    etichetta_nel_documento prima;
    prima.tipo = &riga_di(tipo_codifica::codice_39);
    prima.codice = QStringLiteral("ABC123");
    prima.riquadro = QRectF(1 / 25.4 * 72, 1 / 25.4 * 72, 72 / 25.4 * 72, 23 / 25.4 * 72);
    etichetta_nel_documento lontana = prima;
    lontana.pagina = 5;
    lontana.codice = QStringLiteral("ALTRO");
    const lettura_documento l = leggi_etichette_pdf(v.documento, 300, {prima, lontana});
    EXPECT_TRUE(l.errore.isEmpty()) << l.errore.toStdString();
    ASSERT_EQ(l.esiti.size(), 2u);
    EXPECT_NE(l.esiti[0].motivo, u"pagina 1 assente nel documento");
    EXPECT_EQ(l.esiti[1].motivo, u"pagina 6 assente nel documento");

    cartella_temporanea vuota;
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", vuota.cartella().toLocal8Bit());
    const lettura_documento senza = leggi_etichette_pdf(v.documento, 300, {prima});
    const QImage pagina = pagina_pdf(v.documento, 0, 300);
    qputenv("PATH", percorso);
    EXPECT_EQ(senza.errore,
              u"documento PDF non disegnabile: manca pdftoppm (pacchetto poppler-utils)");
    EXPECT_TRUE(senza.esiti.empty());
    EXPECT_TRUE(pagina.isNull());
}
