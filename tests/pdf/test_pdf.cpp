// The PDF writer and its drawing target, without external tools.
#include "foglio_prova.h"
#include "lavoro_prova.h"

#include "pdf/scrittore_pdf.h"
#include "pdf/superficie_pdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <zlib.h>

#include <set>

namespace {

QSizeF a4() {
    return {595.2756, 841.8898};
}

// A device that takes limite bytes, then fails as a full disk does.
class dispositivo_fragile : public QIODevice {
  public:
    explicit dispositivo_fragile(qint64 l) : limite(l) { open(QIODevice::WriteOnly); }
    qint64 scritti = 0;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override {
        const qint64 posto = limite - scritti;
        if (posto <= 0) {
            setErrorString(QStringLiteral("disco pieno"));
            return -1;
        }
        // What fits, then the failure, as a full disk answers.
        const qint64 presi = std::min(n, posto);
        scritti += presi;
        if (presi < n) setErrorString(QStringLiteral("disco pieno"));
        return presi;
    }

  private:
    qint64 limite;
};

QByteArray foglio(int etichette, bool gruppi, scrittore_pdf::conteggio* c = nullptr) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    superficie_pdf o(b, a4(), 1200);
    disegna_foglio_etichette(o, etichette, gruppi);
    EXPECT_TRUE(o.fine()) << o.errore().toStdString();
    if (c) *c = o.scrittore().conta();
    return b.data();
}

QByteArray flussi_gonfiati(const QByteArray& pdf);

// How many distinct objects the pages name as their content (the pages' dictionaries are in
// compressed object streams).
int contenuti_distinti(const QByteArray& pdf) {
    std::set<QString> n;
    static const QRegularExpression contenuto(QStringLiteral("/Contents (\\d+) 0 R"));
    auto it = contenuto.globalMatch(QString::fromLatin1(pdf + flussi_gonfiati(pdf)));
    while (it.hasNext())
        n.insert(it.next().captured(1));
    return int(n.size());
}

// Every stream of the file, inflated when it is compressed, one after the other.
QByteArray flussi_gonfiati(const QByteArray& pdf) {
    QByteArray r;
    for (qsizetype da = 0;;) {
        const qsizetype inizio = pdf.indexOf(">>\nstream\n", da);
        if (inizio < 0) break;
        const qsizetype corpo = inizio + 10;
        const qsizetype fine = pdf.indexOf("\nendstream", corpo);
        if (fine < 0) break;
        const QByteArray grezzo = pdf.mid(corpo, fine - corpo);
        QByteArray aperto(1 << 20, 0);
        uLongf n = uLongf(aperto.size());
        if (uncompress(reinterpret_cast<Bytef*>(aperto.data()), &n,
                       reinterpret_cast<const Bytef*>(grezzo.constData()),
                       uLong(grezzo.size())) == Z_OK)
            r += aperto.left(qsizetype(n));
        else
            r += grezzo;
        da = fine;
    }
    return r;
}

// The label job's document: copie labels of Code 39 "ABC1234567" with every part of the default
// sheet, at 1200 dpi.
QByteArray lavoro(int copie, scrittore_pdf::conteggio& c) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    superficie_pdf o(b, a4(), 1200);
    EXPECT_TRUE(
        esegui_lavoro(o, {QStringLiteral("ABC1234567"), copie, true}, [&] { return o.errore(); }));
    EXPECT_TRUE(o.fine()) << o.errore().toStdString();
    c = o.scrittore().conta();
    return b.data();
}

} // namespace

TEST(superficie_pdf, il_lavoro_di_etichette_uguali_le_scrive_una_volta) {
    scrittore_pdf::conteggio c49, c50, c999;
    const QByteArray p49 = lavoro(49 * 20, c49);
    const QByteArray p50 = lavoro(50 * 20, c50);
    const QByteArray p999 = lavoro(999, c999);
    EXPECT_EQ(c50.pagine, 50);
    // Each further full page of the same labels: at most 200 bytes.
    EXPECT_LE(p50.size() - p49.size(), 200) << p49.size() << " -> " << p50.size();
    // One content stream for every full page, one for the last of 19 labels; the code's parts
    // and the fixed parts of a label are forms, a few for the fractions of a pixel where the
    // labels fall.
    EXPECT_EQ(c50.contenuti, 1);
    EXPECT_EQ(contenuti_distinti(p50), 1);
    EXPECT_EQ(c999.contenuti, 2);
    EXPECT_GE(c50.moduli, 2);
    EXPECT_LE(c50.moduli, 2 * 20);
    EXPECT_EQ(p50.count("/Subtype/Form"), c50.moduli);
    EXPECT_EQ(c50.facce, 1);
    EXPECT_LT(p999.size(), 65000);
    std::printf("lavoro: 49 pagine %lld byte, 50 pagine %lld byte, 999 etichette %lld byte, "
                "%d moduli\n",
                (long long)p49.size(), (long long)p50.size(), (long long)p999.size(), c999.moduli);
}

TEST(scrittore_pdf, pagine_piene_uguali_aggiungono_al_piu_200_byte) {
    scrittore_pdf::conteggio c49, c50;
    const QByteArray p49 = foglio(49 * 20, true, &c49);
    const QByteArray p50 = foglio(50 * 20, true, &c50);
    EXPECT_EQ(c50.pagine, 50);
    EXPECT_LE(p50.size() - p49.size(), 200) << p49.size() << " -> " << p50.size();
    // Every page is the same: one content stream for all; the labels of one page differ
    // only in how their fractions of a pixel round, so a handful of forms at most.
    EXPECT_EQ(c50.contenuti, 1);
    EXPECT_EQ(contenuti_distinti(p50), 1);
    EXPECT_GE(c50.moduli, 1);
    EXPECT_LE(c50.moduli, 20);
    EXPECT_EQ(p50.count("/Subtype/Form"), c50.moduli);
    EXPECT_EQ(c50.facce, 1);
    std::printf("49 pagine: %lld byte, 50 pagine: %lld byte, %d moduli\n", (long long)p49.size(),
                (long long)p50.size(), c50.moduli);
}

TEST(scrittore_pdf, foglio_di_999_etichette_sotto_65_kb) {
    scrittore_pdf::conteggio c;
    const QByteArray pdf = foglio(999, true, &c);
    EXPECT_EQ(c.pagine, 50);
    EXPECT_LT(pdf.size(), 65000);
    // The last page, of 19 labels, has its own content.
    EXPECT_EQ(c.contenuti, 2);
    std::printf("999 etichette: %lld byte (senza gruppi: %lld)\n", (long long)pdf.size(),
                (long long)foglio(999, false).size());
}

TEST(scrittore_pdf, un_dispositivo_che_si_guasta_non_passa_per_riuscito) {
    const qint64 intero = foglio(45, true).size();
    for (const qint64 limite : {qint64(0), qint64(9), qint64(300), intero / 2, intero - 1}) {
        dispositivo_fragile d(limite);
        superficie_pdf o(d, a4(), 1200);
        disegna_foglio_etichette(o, 45, true);
        EXPECT_FALSE(o.fine()) << limite;
        EXPECT_TRUE(o.errore().startsWith(QStringLiteral("Scrittura del PDF non riuscita")))
            << o.errore().toStdString();
        EXPECT_LE(d.scritti, limite);
    }
    dispositivo_fragile abbastanza(intero);
    superficie_pdf o(abbastanza, a4(), 1200);
    disegna_foglio_etichette(o, 45, true);
    EXPECT_TRUE(o.fine()) << o.errore().toStdString();
    EXPECT_EQ(abbastanza.scritti, intero);
}

TEST(scrittore_pdf, un_dispositivo_chiuso_e_un_errore) {
    QBuffer b; // not open
    scrittore_pdf p(b, 600);
    EXPECT_FALSE(p.fine());
    EXPECT_FALSE(p.errore().isEmpty());
}

TEST(scrittore_pdf, ogni_pagina_finita_esce_da_un_tampone_limitato) {
    // The document is never held whole: a finished page goes out, through a buffer of at
    // most 64 KiB, while the next is drawn.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    superficie_pdf o(b, a4(), 600);
    o.ScaleMode(unita_pixel);
    for (int pagina = 0; pagina < 40; ++pagina) {
        for (int i = 0; i < 1000; ++i)
            o.LineBF((i * 7919 + pagina * 104729) % 4000, (i * 6007) % 6000, 3 + i % 5, 9, nero);
        o.NewPage();
        EXPECT_LE(o.scrittore().byte_scritti() - b.size(), 65536) << pagina;
    }
    EXPECT_GT(b.size(), 65536); // pages already on the device before the end
    o.EndDoc();
    EXPECT_TRUE(o.fine());
    EXPECT_EQ(o.scrittore().byte_scritti(), b.size());
    EXPECT_EQ(o.scrittore().conta().pagine, 41);
    EXPECT_TRUE(b.data().endsWith("%%EOF\n"));
}

TEST(scrittore_pdf, carattere_che_il_font_non_ha) {
    struct caso {
        QString testo;
        int facce; // Liberation Sans, and the face fontconfig offers for what it lacks
    };
    const caso casi[] = {
        {QStringLiteral("ABC"), 1},
        // A snowman: not in Liberation Sans, in DejaVu Sans.
        {QStringLiteral("A\u2603B"), 2},
        // A private-use character no installed font has: the .notdef glyph of the face.
        {QStringLiteral("A\U000FFFFDB"), 1},
    };
    for (const caso& c : casi) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        scrittore_pdf p(b, 600);
        p.inizia_pagina(1000, 1000);
        const font_pdf f;
        const double l = p.larghezza_testo(c.testo, f);
        EXPECT_GT(l, p.larghezza_testo(QStringLiteral("AB"), f)) << c.testo.toStdString();
        p.testo(10, 100, c.testo, f, nero);
        p.chiudi();
        EXPECT_TRUE(p.fine()) << p.errore().toStdString();
        EXPECT_EQ(p.conta().facce, c.facce) << c.testo.toStdString();
    }
}

TEST(scrittore_pdf, misure_come_quelle_di_qt) {
    struct caso {
        const char* famiglia;
        double punti;
        bool grassetto, corsivo;
        int dpi;
    };
    const caso casi[] = {
        {"Liberation Sans", 10, false, false, 1200}, {"Liberation Sans", 8, false, false, 600},
        {"Liberation Sans", 12, true, true, 600},    {"Liberation Serif", 11, false, false, 300},
        {"DejaVu Sans", 10, false, false, 1200},     {"DejaVu Sans Mono", 9, true, false, 600},
    };
    const QString testi[] = {QStringLiteral("ABC1234567"), QStringLiteral("Articolo 42"),
                             QStringLiteral("Descrizione dell'articolo"), QStringLiteral("AVAW")};
    double massima_altezza = 0, massima_larghezza = 0;
    for (const caso& c : casi) {
        QImage dispositivo(10, 10, QImage::Format_RGB32);
        dispositivo.setDotsPerMeterX(int(std::round(c.dpi / 0.0254)));
        dispositivo.setDotsPerMeterY(int(std::round(c.dpi / 0.0254)));
        QFont q(QString::fromLatin1(c.famiglia));
        q.setPointSizeF(c.punti);
        q.setBold(c.grassetto);
        q.setItalic(c.corsivo);
        q.setStyleStrategy(QFont::PreferMatch);
        const QFontMetricsF qt(q, &dispositivo);

        QBuffer b;
        b.open(QIODevice::WriteOnly);
        scrittore_pdf p(b, c.dpi);
        font_pdf f;
        f.famiglia = QString::fromLatin1(c.famiglia);
        f.punti = c.punti;
        f.grassetto = c.grassetto;
        f.corsivo = c.corsivo;
        const misure_testo m = p.misure(f);
        const double em = c.punti * c.dpi / 72;
        // Qt keeps its metrics in 1/64 of a pixel.
        EXPECT_NEAR(m.ascesa, qt.ascent(), 0.02) << c.famiglia << ' ' << c.dpi;
        EXPECT_NEAR(m.discesa, qt.descent(), 0.02) << c.famiglia << ' ' << c.dpi;
        EXPECT_NEAR(m.altezza, qt.height(), 0.02) << c.famiglia << ' ' << c.dpi;
        massima_altezza = std::max(massima_altezza, std::abs(m.altezza - qt.height()) / em);
        std::printf("%s %g pt %d dpi: ascesa %.3f/%.3f discesa %.3f/%.3f altezza %.3f/%.3f px\n",
                    c.famiglia, c.punti, c.dpi, m.ascesa, qt.ascent(), m.discesa, qt.descent(),
                    m.altezza, qt.height());
        for (const QString& t : testi) {
            const double nostra = p.larghezza_testo(t, f);
            const double di_qt = qt.horizontalAdvance(t);
            // Qt's advances are in 1/64 of a pixel each.
            EXPECT_NEAR(nostra, di_qt, 0.02 * t.size())
                << c.famiglia << ' ' << t.toStdString() << ' ' << c.dpi;
            massima_larghezza = std::max(massima_larghezza, std::abs(nostra - di_qt) / di_qt);
            std::printf("  %s: %.2f/%.2f px\n", qPrintable(t), nostra, di_qt);
        }
    }
    std::printf("scarto massimo da Qt: altezza %.5f em, larghezza %.4f%%\n", massima_altezza,
                100 * massima_larghezza);
}

TEST(superficie_pdf, regole_di_qt_per_unita_pagina_e_testo) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    superficie_pdf o(b, a4(), 1200);
    EXPECT_TRUE(o.e_documento());
    EXPECT_EQ(o.ScaleMode(), unita_twip);
    EXPECT_NEAR(o.Width(), 595.2756 * 20, 1e-6);
    EXPECT_NEAR(o.Height(), 841.8898 * 20, 1e-6);
    EXPECT_NEAR(o.ScaleWidth(), o.Width(), 1e-6);
    o.ScaleMode(unita_millimetri);
    EXPECT_NEAR(o.ScaleWidth(), 210, 0.01);
    EXPECT_NEAR(o.ScaleX(25.4, unita_millimetri, unita_pixel), 1200, 1e-9);
    EXPECT_NEAR(o.ScaleY(1440, unita_twip, unita_punti), 72, 1e-9);
    EXPECT_EQ(o.ScaleX(1, 4, unita_pixel), 0); // 4 is no unit
    o.ScaleMode(4);
    EXPECT_EQ(o.ScaleMode(), unita_millimetri);

    o.ScaleMode(unita_pixel);
    o.DrawWidth(0);
    EXPECT_EQ(o.DrawWidth(), 1);
    const QString t = QStringLiteral("Articolo");
    const double w = o.TextWidth(t);
    const double h = o.TextHeight(t);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    o.CurrentX(100.5);
    o.CurrentY(200);
    o.Print(t, forma_print::continua);
    EXPECT_DOUBLE_EQ(o.CurrentX(), 100.5 + w);
    EXPECT_DOUBLE_EQ(o.CurrentY(), 200);
    o.Print(t);
    EXPECT_EQ(o.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(o.CurrentY(), 200 + h);
    // In millimetres the same text measures the same length.
    o.ScaleMode(unita_millimetri);
    EXPECT_NEAR(o.TextWidth(t), w / 1200 * 25.4, 1e-9);
    o.FontSize(0); // no size: no room
    EXPECT_EQ(o.TextWidth(t), 0);
    EXPECT_EQ(o.TextHeight(t), 0);
    o.EndDoc();
    EXPECT_TRUE(o.fine());
}

TEST(superficie_pdf, testi_consecutivi_di_una_riga_in_una_sola_corsa_di_glifi) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    scrittore_pdf p(b, 1200);
    p.inizia_pagina(2000, 2000);
    const font_pdf f;
    p.inizia_gruppo();
    // The spaced characters of a code text, as the renderer prints them one by one.
    for (int i = 0; i < 10; ++i)
        p.testo(100 + 98.5 * i, 300, QString(QChar(u'0' + i)), f, nero, ancora_testo::alto);
    p.testo(100, 600, QStringLiteral("altra riga"), f, nero, ancora_testo::alto);
    const int g = p.fine_gruppo();
    ASSERT_GE(g, 0);
    p.disegna_gruppo(g, 0, 0);
    p.chiudi();
    ASSERT_TRUE(p.fine());
    EXPECT_EQ(p.conta().moduli, 1);
    const QByteArray contenuto = flussi_gonfiati(b.data());
    EXPECT_EQ(contenuto.count("]TJ ET"), 2);
    EXPECT_EQ(contenuto.count("BT "), 2);
}

TEST(scrittore_pdf, etichette_che_arrotondano_uguale_sono_un_solo_modulo) {
    struct caso {
        double x1, x2; // two labels' left edges, in pixels
        int moduli;
    };
    const caso casi[] = {
        {1000.25, 5000.25, 1},     // the same fraction: the same pixels
        {1000.3, 5000.3000001, 1}, // fractions too close to round otherwise
        {1000, 5000.5, 2},         // halves round upwards: 1 px further for part of the bars
    };
    for (const caso& c : casi) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        superficie_pdf o(b, a4(), 1200);
        o.ScaleMode(unita_pixel);
        disegna_etichetta_prova(o, c.x1, 1000, true);
        disegna_etichetta_prova(o, c.x2, 1000, true);
        o.EndDoc();
        ASSERT_TRUE(o.fine());
        EXPECT_EQ(o.scrittore().conta().moduli, c.moduli) << c.x1 << ' ' << c.x2;
        EXPECT_EQ(b.data().count("/Subtype/Form"), c.moduli);
        EXPECT_EQ(b.data().count(" Do Q"), 0); // the page content is compressed
    }
}

TEST(scrittore_pdf, font_cff_come_opentype) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    scrittore_pdf p(b, 600);
    p.inizia_pagina(1000, 1000);
    font_pdf f;
    f.famiglia = QStringLiteral("Nimbus Sans");
    p.testo(10, 100, QStringLiteral("Nimbus"), f, nero);
    p.chiudi();
    ASSERT_TRUE(p.fine()) << p.errore().toStdString();
    // The fonts' dictionaries are in a compressed object stream.
    const QByteArray tutto = b.data() + flussi_gonfiati(b.data());
    if (!tutto.contains("/FontFile3")) GTEST_SKIP() << "Nimbus Sans (fonts-urw-base35) non c'è";
    EXPECT_TRUE(tutto.contains("/Subtype/CIDFontType0/"));
    EXPECT_TRUE(tutto.contains("/Subtype/OpenType"));
    EXPECT_FALSE(tutto.contains("/CIDToGIDMap"));
}
