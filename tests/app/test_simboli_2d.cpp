// Data Matrix, GS1 Data Matrix, QR Code and GS1-128 from the command line: read back from our
// PDF by an independent reader, GS1 checks before anything prints, the size question, a list of
// serialised packs, and the modules on whole dots.
#include "support/decodifica.h"
#include "support/dmtx.h"
#include "support/eseguibile.h"
#include "support/pdf.h"
#include "support/zbar.h"

#include "encoding/codifica.h"
#include "encoding/gs1.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

namespace {

// Character 29 is the ASCII group separator, which a reader returns where an FNC1 ends a GS1 field
// of variable length. The expected texts below place it by hand.
const QChar gs(29);

// Turns the bracketed form typed on the command line into the text a reader returns. It drops
// whatever else the parser reports, so the tests pass it strings that are valid GS1.
QString gs1_letto(const QString& tra_parentesi) {
    return gs1_con_separatore(esamina_gs1(tra_parentesi).elementi);
}

// Cuts one label's symbol out of the page and decodes it. The label is a zero-based place on the
// default sheet, and dpi must be the resolution the page was rasterised at, or the crop falls
// elsewhere. Where nothing can be read the result is an empty string.
std::string letto(const QImage& pagina, int etichetta, int dpi, lettore l) {
    return leggi(simbolo_in_alto(pagina, etichetta_predefinita(etichetta, dpi)), l);
}

QImage in_figura(const immagine_grigia& g) {
    QImage f(g.larghezza, g.altezza, QImage::Format_Grayscale8);
    for (int y = 0; y < g.altezza; ++y)
        std::copy_n(g.punti.begin() + std::ptrdiff_t(y) * g.larghezza, g.larghezza, f.scanLine(y));
    return f;
}

} // namespace

// Text as typed: what is not plain ASCII goes as UTF-8 under ECI 26, and three readers of their
// own give back the very bytes typed, from our PDF at 300 dpi: ZXing for both types, zbar for
// QR Code, libdmtx for Data Matrix. Plain ASCII (the last rows) has no ECI, as before.
TEST(simboli_2d, testo_come_digitato_letto_da_tre_lettori) {
    const QString testi[] = {
        QStringLiteral("L’acqua"),
        QStringLiteral("Привет"),
        QStringLiteral("東京"),
        QStringLiteral("±0,5"),
        QStringLiteral("25 ℃"),
        QStringLiteral("“ciao”"),
        QStringLiteral("Attendere…"),
        QStringLiteral("→ uscita"),
        QStringLiteral("Ω"),
        QStringLiteral("Etichetta di prova àèé 123"),
        QStringLiteral("città 😀"),
        QStringLiteral("ABC123"),
        QStringLiteral("https://esempio.it/?a=1&b=2"),
    };
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("t.pdf"));
    for (const QString& testo : testi)
        for (const char* tipo : {"QR", "DM"}) {
            SCOPED_TRACE(std::string(tipo) + " " + testo.toStdString());
            const esecuzione e =
                esegui({QStringLiteral("--tipo"), QString::fromLatin1(tipo),
                        QStringLiteral("--codice"), testo, QStringLiteral("--pdf"), pdf});
            ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
            EXPECT_FALSE(e.errori.contains(u"Codice")) << e.errori.toStdString();
            const immagine_grigia simbolo =
                simbolo_in_alto(rasterizza_pdf(pdf, 300), etichetta_predefinita(0, 300));
            const bool qr = QByteArray(tipo) == "QR";
            // libdmtx applies no ECI: it gives the designator's number (26) as a byte before
            // the data.
            const bool ascii =
                std::all_of(testo.begin(), testo.end(), [](QChar k) { return k.unicode() < 0x80; });
            EXPECT_EQ(leggi(simbolo, qr ? lettore::qr : lettore::data_matrix), testo.toStdString());
            if (qr)
                EXPECT_EQ(leggi_con_zbar(in_figura(simbolo)), QStringList{testo});
            else
                EXPECT_EQ(leggi_con_dmtx(in_figura(simbolo)),
                          testo.toUtf8().prepend(ascii ? "" : "\x1a"));
        }
}

// Each case goes the whole way: command line, PDF, raster image, reader. No number of copies is
// given, so the three labels looked for are the program's default.
TEST(simboli_2d, letti_dal_nostro_pdf_a_300_e_600_dpi) {
    // In the GS1 rows a separator is expected just where a variable-length field has another after
    // it: after batch LOTTO1 before (21), and after A1 before (17). Fields (00), (01) and (17)
    // have fixed lengths and take none, nor does the last field. Only the last row fills altro, to
    // ask for a narrower module.
    const struct {
        const char* tipo;
        QString codice;
        lettore l;
        QString atteso;
        QStringList altro = {};
    } casi[] = {
        {"DM", QStringLiteral("Lotto a-12/b, città"), lettore::data_matrix,
         QStringLiteral("Lotto a-12/b, città")},
        {"QR", QStringLiteral("Prova € 日本 https://esempio.it/x?y=1"), lettore::qr,
         QStringLiteral("Prova € 日本 https://esempio.it/x?y=1")},
        {"GS1DM", QStringLiteral("(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1"),
         lettore::data_matrix,
         QStringLiteral("0108012345678907"
                        "17271231"
                        "10LOTTO1") +
             gs + QStringLiteral("21SERIALE1")},
        {"GS1128", QStringLiteral("(00)380123451234567891"), lettore::code128,
         QStringLiteral("00380123451234567891")},
        {"GS1128",
         QStringLiteral("(01)08012345678907(10)A1(17)271231"),
         lettore::code128,
         QStringLiteral("0108012345678907") + QStringLiteral("10A1") + gs +
             QStringLiteral("17271231"),
         {QStringLiteral("--modulo"), QStringLiteral("0.25")}},
    };
    cartella_temporanea c;
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string(k.tipo) + " " + k.codice.toStdString());
        // The cases share one file name, so each run replaces the PDF before it. The fatal check
        // on the exit status keeps a failed run from being judged on the previous case's page.
        const QString pdf = c.file(QStringLiteral("s.pdf"));
        const esecuzione e =
            esegui(QStringList{QStringLiteral("--tipo"), QString::fromUtf8(k.tipo),
                               QStringLiteral("--codice"), k.codice, QStringLiteral("--pdf"), pdf} +
                   k.altro);
        ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
        // One PDF is rasterised at both resolutions, since the same module width falls on a
        // different number of pixels in each.
        for (const int dpi : {300, 600}) {
            const QImage pagina = rasterizza_pdf(pdf, dpi);
            ASSERT_FALSE(pagina.isNull());
            for (int etichetta = 0; etichetta < 3; ++etichetta)
                EXPECT_EQ(letto(pagina, etichetta, dpi, k.l), k.atteso.toStdString())
                    << dpi << " dpi, etichetta " << etichetta;
            EXPECT_TRUE(letto(pagina, 3, dpi, k.l).empty()); // three copies, no fourth
        }
        // The GS1 text is compared as a reader gives it.
        if (QByteArray(k.tipo).startsWith("GS1")) {
            // This ties gs1_letto to texts written by hand. The later tests use it for their
            // expected values, so an error in the parser or the joiner shows here instead of
            // cancelling out.
            EXPECT_EQ(gs1_letto(k.codice), k.atteso);
        }
    }
}

TEST(simboli_2d, gs1dm_verificato_e_scritto) {
    cartella_temporanea c;
    const QString f = c.file(QStringLiteral("f.pdf"));
    const QString stringa = QStringLiteral("(01)08012345678907(17)271231(10)L1(21)S1");
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--codice"),
                stringa, QStringLiteral("--verifica"), QStringLiteral("--pdf"), f});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    // The window's module, 0.39 mm, is a little narrower than GS1's 0.396 mm.
    EXPECT_EQ(e.errori, u"3 etichette su 3 leggibili a 300 dpi; etichetta 1: leggibile, ma modulo "
                        u"di 0.390 mm = 4.61 punti a 300 dpi: sotto il minimo di 0.396 mm per "
                        u"GS1DM (e altre 2)\n");
    const QImage pagina = rasterizza_pdf(f, 300);
    for (int etichetta = 0; etichetta < 3; ++etichetta)
        EXPECT_EQ(letto(pagina, etichetta, 300, lettore::data_matrix),
                  gs1_letto(stringa).toStdString());
}

TEST(simboli_2d, cifra_di_controllo_gs1_errata) {
    cartella_temporanea c;
    const QString g = c.file(QStringLiteral("g.pdf"));
    const QStringList argomenti = {
        QStringLiteral("--tipo"),   QStringLiteral("GS1DM"),
        QStringLiteral("--codice"), QStringLiteral("(01)08012345678904(17)271231"),
        QStringLiteral("--pdf"),    g};
    const esecuzione no = esegui(argomenti);
    EXPECT_EQ(no.uscita, 1);
    EXPECT_EQ(no.errori, u"Cifra di controllo errata nel codice:\n(01)08012345678904(17)271231\n"
                         u"la cifra corretta è 7\n\nIntendi procedere ugualmente?\nrisposta: No; "
                         u"--procedi per rispondere Sì\n");
    EXPECT_FALSE(QFile::exists(g));
    // Answered Yes, the symbol carries the string as typed.
    const esecuzione si = esegui(argomenti + QStringList{QStringLiteral("--procedi")});
    ASSERT_EQ(si.uscita, 0) << si.errori.toStdString();
    EXPECT_EQ(letto(rasterizza_pdf(g, 300), 0, 300, lettore::data_matrix),
              "010801234567890417271231");
    // Every other fault refuses, naming its AI.
    const esecuzione data =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1128"), QStringLiteral("--codice"),
                QStringLiteral("(01)08012345678907(17)271332"), QStringLiteral("--procedi"),
                QStringLiteral("--pdf"), g});
    EXPECT_EQ(data.uscita, 1);
    EXPECT_EQ(data.errori, u"AI (17): data \"271332\" non valida (AAMMGG, giorno 00 se manca)\n"
                           u"(01)08012345678907(17)271332\n");
    // Every wrong digit in one question, each with its AI; Yes makes the symbol as typed.
    const QString due = QStringLiteral("(01)08012345678904(8003)04012345678909A1");
    const QStringList con_due = {QStringLiteral("--tipo"),   QStringLiteral("GS1DM"),
                                 QStringLiteral("--codice"), due,
                                 QStringLiteral("--pdf"),    g};
    const esecuzione domanda = esegui(con_due);
    EXPECT_EQ(domanda.uscita, 1);
    EXPECT_EQ(domanda.errori, QStringLiteral("Cifra di controllo errata nel codice:\n") + due +
                                  QStringLiteral("\nle cifre corrette sono 7 nell'AI (01) e 1 "
                                                 "nell'AI (8003)\n\nIntendi procedere "
                                                 "ugualmente?\nrisposta: No; --procedi per "
                                                 "rispondere Sì\n"));
    const esecuzione avanti = esegui(con_due + QStringList{QStringLiteral("--procedi")});
    ASSERT_EQ(avanti.uscita, 0) << avanti.errori.toStdString();
    EXPECT_EQ(letto(rasterizza_pdf(g, 300), 0, 300, lettore::data_matrix), "0108012345678904"
                                                                           "8003"
                                                                           "04012345678909A1");
}

// GS1-128 is at most 165 mm wide with its quiet zones (GS1 standard 5.4.4.5):
// the same string fits at a module of 0.25 mm (about 99 mm) and is refused at 0.5 mm.
TEST(simboli_2d, gs1_128_al_massimo_165_mm) {
    cartella_temporanea c;
    const QString g = c.file(QStringLiteral("g.pdf"));
    const QStringList lavoro = {QStringLiteral("--tipo"),
                                QStringLiteral("GS1128"),
                                QStringLiteral("--codice"),
                                QStringLiteral("(01)08012345678907(10)ABCDEFGHIJ(21)ABCDEFGH"),
                                QStringLiteral("--procedi"),
                                QStringLiteral("--pdf"),
                                g};
    const esecuzione largo = esegui(lavoro + QStringList{QStringLiteral("--modulo=0.5")});
    EXPECT_EQ(largo.uscita, 1);
    EXPECT_TRUE(largo.errori.startsWith(u"Simbolo GS1-128 largo 203.5 mm con le zone di rispetto: "
                                        u"al massimo 165 mm\n"))
        << largo.errori.toStdString();
    EXPECT_FALSE(QFile::exists(g));
    const esecuzione giusto = esegui(lavoro + QStringList{QStringLiteral("--modulo=0.25")});
    EXPECT_EQ(giusto.uscita, 0) << giusto.errori.toStdString();
    EXPECT_TRUE(QFile::exists(g));
}

TEST(simboli_2d, troppo_grande_per_l_etichetta) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("grande.pdf"));
    // 300 characters make a QR Code of 65 modules: 25 mm, on a label 23 mm high.
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
                QString(300, u'x'), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.uscita, 1);
    EXPECT_TRUE(e.errori.startsWith(u"Le dimensioni del codice a barre:\n"))
        << e.errori.toStdString();
    EXPECT_TRUE(
        e.errori.endsWith(u"superano la/le dimensione/i dell'etichetta.\n\nIntendi "
                          u"procedere ugualmente?\nrisposta: No; --procedi per rispondere Sì\n"));
    EXPECT_FALSE(QFile::exists(pdf));
    // Smaller modules make it fit with its quiet zone and its text (13 mm, 1.6 mm and a line);
    // the bar height plays no part.
    EXPECT_EQ(esegui({QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
                      QString(300, u'x'), QStringLiteral("--modulo"), QStringLiteral("0.2"),
                      QStringLiteral("--altezza-barre"), QStringLiteral("100"),
                      QStringLiteral("--pdf"), pdf})
                  .uscita,
              0);
    // Up to 1,000 characters, then the option is refused.
    const esecuzione lungo =
        esegui({QStringLiteral("--tipo"), QStringLiteral("DM"), QStringLiteral("--codice"),
                QString(1001, u'a'), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(lungo.uscita, 2);
    EXPECT_TRUE(lungo.errori.startsWith(u"ktp0strv: --codice: al massimo 1000 caratteri\n"));
    const esecuzione lineare =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1128"), QStringLiteral("--codice"),
                QString(100, u'1'), QStringLiteral("--pdf"), pdf});
    EXPECT_TRUE(lineare.errori.startsWith(u"ktp0strv: --codice: al massimo 99 caratteri\n"));
}

TEST(simboli_2d, elenco_di_confezioni_serializzate) {
    cartella_temporanea c;
    QByteArray csv = "codice,descrizione\n";
    QStringList stringhe;
    for (int i = 1; i <= 20; ++i) {
        // Product, expiry, batch and serial: different on every pack.
        const QString s = QStringLiteral("(01)08012345678907(17)2712%1(10)LOTTO%2(21)SN%3")
                              .arg(i, 2, 10, QChar(u'0'))
                              .arg(i % 3)
                              .arg(i * 7919, 8, 10, QChar(u'0'));
        stringhe << s;
        csv += s.toUtf8() + ",Confezione " + QByteArray::number(i) + "\n";
    }
    const QString elenco = c.file(QStringLiteral("confezioni.csv"));
    metti_file(elenco, csv);
    const QString pdf = c.file(QStringLiteral("confezioni.pdf"));
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--elenco"),
                elenco, QStringLiteral("--modulo"), QStringLiteral("0.4"),
                QStringLiteral("--verifica"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"20 etichette su 20 leggibili a 300 dpi\n");
    const QImage pagina = rasterizza_pdf(pdf, 300);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(letto(pagina, k, 300, lettore::data_matrix), gs1_letto(stringhe[k]).toStdString())
            << "riga " << k + 2;

    // A wrong row is refused before anything prints, naming its line and AI.
    csv.replace("(17)271205", "(17)271235");
    metti_file(elenco, csv);
    const esecuzione no =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--elenco"),
                elenco, QStringLiteral("--pdf"), c.file(QStringLiteral("no.pdf"))});
    EXPECT_EQ(no.uscita, 1);
    EXPECT_EQ(no.errori, u"riga 6, codice: AI (17): data \"271235\" non valida (AAMMGG, giorno 00 "
                         u"se manca)\n");
    EXPECT_FALSE(QFile::exists(c.file(QStringLiteral("no.pdf"))));
}

TEST(simboli_2d, moduli_su_punti_interi_a_203_dpi) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("punti.pdf"));
    const QString testo = QStringLiteral("(01)08012345678907(17)271231(10)L1(21)S1");
    const esecuzione e = esegui(
        {QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--codice"), testo,
         QStringLiteral("--modulo"), QStringLiteral("0.4"), QStringLiteral("--modulo-sui-punti"),
         QStringLiteral("--dpi"), QStringLiteral("203"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"modulo effettivo 0.375 mm = 3 punti a 203 dpi: sotto il minimo di "
                        u"0.396 mm per GS1DM\n");
    const QImage pagina = rasterizza_pdf(pdf, 203);
    ASSERT_FALSE(pagina.isNull());
    const immagine_grigia g = simbolo_in_alto(pagina, etichetta_predefinita(0, 203));
    const matrice_moduli m = codifica(*riga_del_codice(u"GS1DM"), testo).matrice;
    ASSERT_GT(m.righe, 0);
    // The symbol's ink is exactly its modules of 3 x 3 dots, every dot of each.
    const int margine = 40, punti = 3;
    EXPECT_EQ(g.larghezza - 2 * margine, m.colonne * punti);
    EXPECT_EQ(g.altezza - 2 * margine, m.righe * punti);
    int diversi = 0;
    for (int y = 0; y < m.righe * punti; ++y)
        for (int x = 0; x < m.colonne * punti; ++x) {
            const bool nero = g.punti[std::size_t(y + margine) * std::size_t(g.larghezza) +
                                      std::size_t(x + margine)] < 128;
            if (nero != m.nero(y / punti, x / punti)) ++diversi;
        }
    EXPECT_EQ(diversi, 0);
    EXPECT_EQ(leggi(g, lettore::data_matrix), gs1_letto(testo).toStdString());
}

TEST(simboli_2d, serie_dentro_la_stringa_gs1) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("serie.pdf"));
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--serie"),
                QStringLiteral("(01)08012345678907(21){000001-000005}"), QStringLiteral("--modulo"),
                QStringLiteral("0.4"), QStringLiteral("--verifica"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(e.errori, u"5 etichette su 5 leggibili a 300 dpi\n");
    const QImage pagina = rasterizza_pdf(pdf, 300);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(letto(pagina, k, 300, lettore::data_matrix),
                  gs1_letto(QStringLiteral("(01)08012345678907(21)00000") + QString::number(k + 1))
                      .toStdString());
    // The check digit is the element string's own: a computed "?" is not for these types.
    const esecuzione cifra =
        esegui({QStringLiteral("--tipo"), QStringLiteral("GS1DM"), QStringLiteral("--serie"),
                QStringLiteral("(01)0801234567890{0-9}?"), QStringLiteral("--pdf"),
                c.file(QStringLiteral("no.pdf"))});
    EXPECT_NE(cifra.uscita, 0);
    EXPECT_TRUE(
        cifra.errori.contains(u"la cifra di controllo calcolata \"?\" vale solo per i tipi"))
        << cifra.errori.toStdString();
    EXPECT_FALSE(QFile::exists(c.file(QStringLiteral("no.pdf"))));
}

TEST(simboli_2d, livello_e_dimensione_nel_file_di_lavoro) {
    cartella_temporanea c;
    const QString ini = c.file(QStringLiteral("l.ini"));
    // This run only saves the job. The QR level is given although the type is Data Matrix, to see
    // that it is stored even when the current symbol does not use it.
    ASSERT_EQ(esegui({QStringLiteral("--tipo"), QStringLiteral("DM"), QStringLiteral("--codice"),
                      QStringLiteral("città"), QStringLiteral("--dimensione-dm"),
                      QStringLiteral("16x48"), QStringLiteral("--livello-qr"), QStringLiteral("q"),
                      QStringLiteral("--salva-lavoro"), ini})
                  .uscita,
              0);
    const QByteArray salvato = contenuto_file(ini);
    EXPECT_TRUE(salvato.contains("livello-qr = \"q\"")) << salvato.toStdString();
    EXPECT_TRUE(salvato.contains("dimensione-dm = \"16x48\"")) << salvato.toStdString();
    // Read back, the symbol is the size asked for: 16 rows of 48 modules at 300 dpi.
    const QString pdf = c.file(QStringLiteral("l.pdf"));
    // Type, code and symbol size come from the job file alone; the command line adds only the
    // output and the rounding to whole dots.
    ASSERT_EQ(esegui({QStringLiteral("--lavoro"), ini, QStringLiteral("--modulo-sui-punti"),
                      QStringLiteral("--pdf"), pdf})
                  .uscita,
              0);
    const immagine_grigia g =
        simbolo_in_alto(rasterizza_pdf(pdf, 300), etichetta_predefinita(0, 300));
    // The 80 is the crop's two borders of 40 pixels. At 300 dpi 0.39 mm is 4.6 dots, rounded to 5,
    // so the ink is 240 pixels wide and 80 high.
    EXPECT_EQ(g.larghezza - 80, 48 * 5); // the module 0.39 mm on 5 dots
    EXPECT_EQ(g.altezza - 80, 16 * 5);
    EXPECT_EQ(leggi(g, lettore::data_matrix), "città");
    // A value the field refuses is refused from the file too, naming file, line and key.
    metti_file(ini, QByteArray(salvato).replace("16x48", "11x11"));
    // The stored size is changed to one that is not allowed. The status is 2, as for a bad value
    // on the command line.
    const esecuzione no = esegui({QStringLiteral("--lavoro"), ini, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(no.uscita, 2);
    EXPECT_TRUE(no.errori.contains(u"dimensione-dm: Dimensione Data Matrix non ammessa"))
        << no.errori.toStdString();
}

// The 1,000-character limit counts characters as the user sees them: an emoji is one. (The
// symbol is larger than the default label: the question is answered Yes.)
TEST(simboli_2d, limite_di_mille_caratteri_come_li_vede_l_utente) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("m.pdf"));
    const QString faccina = QStringLiteral("😀"); // two UTF-16 units
    for (const char* tipo : {"DM", "QR"}) {
        SCOPED_TRACE(tipo);
        const QString mille = QString(999, u'a') + faccina;
        const esecuzione si =
            esegui({QStringLiteral("--tipo"), QString::fromLatin1(tipo), QStringLiteral("--codice"),
                    mille, QStringLiteral("--procedi"), QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(si.uscita, 0) << si.errori.toStdString();
        const esecuzione no =
            esegui({QStringLiteral("--tipo"), QString::fromLatin1(tipo), QStringLiteral("--codice"),
                    mille + u'a', QStringLiteral("--procedi"), QStringLiteral("--pdf"), pdf});
        EXPECT_NE(no.uscita, 0);
        EXPECT_TRUE(no.errori.contains(u"al massimo 1000 caratteri")) << no.errori.toStdString();
        // A list's row is counted the same way.
        const QString elenco = c.file(QStringLiteral("e.csv"));
        for (const auto& [codice, riuscito] :
             {std::pair{mille, true}, std::pair{mille + u'a', false}}) {
            QFile f(elenco);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(("codice\n" + codice + u'\n').toUtf8());
            f.close();
            const esecuzione e = esegui(
                {QStringLiteral("--tipo"), QString::fromLatin1(tipo), QStringLiteral("--elenco"),
                 elenco, QStringLiteral("--procedi"), QStringLiteral("--pdf"), pdf});
            EXPECT_EQ(e.uscita == 0, riuscito) << e.errori.toStdString();
        }
    }
}
