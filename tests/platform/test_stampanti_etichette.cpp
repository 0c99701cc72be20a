// The label printers of the tests' scheduler, proved end to end: a label drawn on the printer's
// own dots goes through CUPS's ZPL and DYMO drivers and through LPrint, and what the printer
// would get is decoded back into a picture, read and measured in dots.
#include "encoding/codifica.h"
#include "pdf/superficie_pdf.h"
#include "platform/invio_cups.h"
#include "render/disegna_barre.h"
#include "support/ascolto_tcp.h"
#include "support/cups.h"
#include "support/eseguibile.h"
#include "support/etichette_stampate.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <cmath>
#include <memory>
#include <ostream>

namespace {

enum class cattura { file, lprint };

struct caso {
    const char* coda;
    int dpi;
    QSizeF mm;
    const char* supporto; // the media the queue offers for that size
    cattura come;
    etichette_lette (*decodifica)(const QByteArray&);
};

// A case as gtest names it in its output: the queue, its dots and the media.
void PrintTo(const caso& c, std::ostream* os) {
    *os << c.coda << ", " << c.dpi << " dpi, " << c.mm.width() << " x " << c.mm.height() << " mm, "
        << c.supporto << (c.come == cattura::lprint ? ", via LPrint" : "");
}

// The port the LPrint printer's device connects to (scripts/lprint.sh); 0 when the LPrint
// server is not there.
int porta_lprint() {
    QFile f(QFileInfo(QString::fromLocal8Bit(qgetenv("CUPS_SERVER")))
                .dir()
                .filePath(QStringLiteral("lprint/porta_dispositivo")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

// The widths in dots of the symbol's bars and spaces at punti dots a module.
std::vector<int> larghezze_attese(const risultato_codifica& simbolo, int punti) {
    std::vector<int> attese;
    for (const QChar c : simbolo.strisce) {
        const int moduli = moduli_striscia(c);
        if (moduli == 0) break;
        attese.push_back(moduli * punti);
    }
    return attese;
}

// One label of Code 39 at 2 dots a module, on a page of the media, drawn on the printer's
// dots: the grid begins where its margins end.
QByteArray etichetta_sui_punti(const supporto_coda& s, int dpi, const risultato_codifica& simbolo) {
    QByteArray pdf;
    QBuffer uscita(&pdf);
    uscita.open(QIODevice::WriteOnly);
    superficie_pdf o(uscita, s.mm * 72 / 25.4, dpi);
    const QPointF inizio = inizio_dei_punti(s, dpi);
    o.scosta_griglia(inizio.x(), inizio.y());
    o.ScaleMode(unita_pixel);
    const double margine_x = s.margini.left() / 25.4 * dpi,
                 margine_y = s.margini.top() / 25.4 * dpi;
    o.CurrentX(std::ceil(margine_x) + 24);
    o.CurrentY(std::ceil(margine_y) + 24);
    const double altezza = std::min(100.0, s.mm.height() / 25.4 * dpi / 2);
    disegna_barre(o, simbolo, QStringLiteral("ABC123"), &riga_di(tipo_codifica::codice_39), altezza,
                  2, db_sui_punti);
    o.EndDoc();
    return pdf;
}

// Saved beside the build for a person to look at.
void conserva(const QImage& etichetta, const QString& nome) {
    const QString cartella = QStringLiteral(KTP_ETICHETTE_DECODIFICATE);
    QDir().mkpath(cartella);
    etichetta.save(cartella + u'/' + nome + QStringLiteral(".png"));
}

class stampanti_etichette : public ::testing::TestWithParam<caso> {};

TEST_P(stampanti_etichette, l_etichetta_sui_punti_della_stampante_si_legge_a_punti_interi) {
    SALTA_SENZA_CUPS_PRIVATO();
    const caso& c = GetParam();
    const QString coda = QString::fromLatin1(c.coda);
    std::unique_ptr<ascolto_tcp> dispositivo;
    if (c.come == cattura::lprint) {
        const int porta = porta_lprint();
        if (porta == 0) GTEST_SKIP() << "the LPrint server is not running (scripts/lprint.sh)";
        dispositivo = std::make_unique<ascolto_tcp>(porta);
        ASSERT_TRUE(dispositivo->errore().isEmpty()) << dispositivo->errore().toStdString();
    }
    ASSERT_TRUE(coda_pronta(coda).isEmpty()) << coda_pronta(coda).toStdString();

    const descrizione_coda d = descrivi_coda_cups(coda);
    ASSERT_TRUE(d.errore.isEmpty()) << d.errore.toStdString();
    EXPECT_TRUE(d.etichette());
    EXPECT_EQ(d.dpi, c.dpi);
    const supporto_coda* s = d.piu_vicino(c.mm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nome, QString::fromLatin1(c.supporto));

    const risultato_codifica simbolo =
        codifica(riga_di(tipo_codifica::codice_39), QStringLiteral("ABC123"));
    QByteArray pdf = etichetta_sui_punti(*s, c.dpi, simbolo);
    QBuffer documento(&pdf);
    documento.open(QIODevice::ReadOnly);
    const QString titolo = titolo_unico(QStringLiteral("etichetta_"));
    opzioni_cups opzioni;
    opzioni.media = s->nome;
    const esito_cups esito =
        invia_a_cups(coda, titolo, documento, QStringLiteral("application/pdf"), opzioni);
    ASSERT_EQ(esito.esito, esito_cups::stato::accettato) << esito.messaggio.toStdString();

    QByteArray catturato;
    if (c.come == cattura::file) {
        catturato = attendi_uscita(coda, titolo);
    } else {
        EXPECT_TRUE(attendi_lavoro_finito(coda, titolo));
        catturato = dispositivo->attendi("^XZ", 60);
    }
    ASSERT_FALSE(catturato.isEmpty()) << "nothing reached the printer";
    const etichette_lette lette = c.decodifica(catturato);
    ASSERT_TRUE(lette.errore.isEmpty()) << lette.errore.toStdString();
    ASSERT_EQ(lette.etichette.size(), 1u);
    const QImage& etichetta = lette.etichette.front();
    conserva(etichetta, QStringLiteral("prova_") + coda);

    // The picture is the printable part of the label, in the printer's dots.
    const int larghezza =
        int(std::lround((s->mm.width() - s->margini.left() - s->margini.right()) / 25.4 * c.dpi));
    EXPECT_NEAR(etichetta.width(), larghezza, 8); // whole bytes a row
    EXPECT_EQ(leggi(in_grigio(etichetta), lettore::code39), "ABC123");
    EXPECT_EQ(elementi_della_riga(etichetta, riga_delle_barre(etichetta)),
              larghezze_attese(simbolo, 2));
}

INSTANTIATE_TEST_SUITE_P(
    code, stampanti_etichette,
    ::testing::Values(
        caso{"ZPL", 203, {50.8, 25.4}, "custom_2x1in_2x1in", cattura::file, etichette_zpl},
        caso{"DYMO",
             300,
             {36, 89},
             "custom_35.63x88.9mm_35.63x88.9mm",
             cattura::file,
             etichette_dymo},
        caso{"LPRINT", 203, {50.8, 25.4}, "custom_2x1in_2x1in", cattura::lprint, etichette_zpl}),
    [](const ::testing::TestParamInfo<caso>& i) { return std::string(i.param.coda); });

} // namespace

namespace {

// --stampanti lists every queue of the scheduler, the label printers as such.
TEST(stampanti_riga, elenca_le_code_e_le_stampanti_di_etichette) {
    SALTA_SENZA_CUPS_PRIVATO();
    const esecuzione r = esegui({QStringLiteral("--stampanti")});
    ASSERT_EQ(r.uscita, 0) << r.errori.toStdString();
    const QStringList righe = r.uscita_normale.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(righe.contains(u"ZPL — 203 dpi, custom_2x1in_2x1in 50.80 × 25.40 mm, stampante "
                               u"di etichette, rotolo"))
        << r.uscita_normale.toStdString();
    EXPECT_TRUE(righe.contains(u"DYMO — 300 dpi, custom_35.63x88.9mm_35.63x88.9mm 35.63 × 88.90 "
                               u"mm, stampante di etichette"))
        << r.uscita_normale.toStdString();
    EXPECT_TRUE(righe.contains(u"PDF — 300 dpi, iso_a4_210x297mm 210.00 × 297.00 mm, predefinita"))
        << r.uscita_normale.toStdString();
    if (porta_lprint() != 0) {
        EXPECT_TRUE(righe.contains(u"LPRINT — 203 dpi, custom_2x1in_2x1in 50.80 × 25.40 mm, "
                                   u"stampante di etichette, rotolo"))
            << r.uscita_normale.toStdString();
    }
}

TEST(stampanti_riga, senza_sistema_di_stampa_o_con_un_altra_azione) {
    QProcessEnvironment senza = ambiente_di_esecuzione();
    senza.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
    const esecuzione irraggiungibile = esegui({QStringLiteral("--stampanti")}, senza);
    EXPECT_EQ(irraggiungibile.uscita, 1);
    EXPECT_TRUE(irraggiungibile.errori.startsWith(
        u"il sistema di stampa (CUPS) non risponde a /nonexistent/cups.sock: la presa non c'è\n"
        u"per avviarlo: sudo systemctl start cups\n"))
        << irraggiungibile.errori.toStdString();
    EXPECT_TRUE(irraggiungibile.uscita_normale.isEmpty());

    const esecuzione insieme =
        esegui({QStringLiteral("--stampanti"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")});
    EXPECT_EQ(insieme.uscita, 2);
    EXPECT_TRUE(insieme.errori.contains(u"--stampanti e --pdf insieme"))
        << insieme.errori.toStdString();
}

} // namespace

namespace {

// A print job of the program on a label printer of the tests, as a user gives it, and what
// the printer got, decoded.
struct lavoro_su_etichette {
    esecuzione esito;
    etichette_lette lette;
};

lavoro_su_etichette stampa_su(const QString& coda, const QString& codice,
                              const QStringList& altri) {
    lavoro_su_etichette l;
    std::unique_ptr<ascolto_tcp> dispositivo;
    const bool lprint = coda == u"LPRINT";
    if (lprint) {
        dispositivo = std::make_unique<ascolto_tcp>(porta_lprint());
        if (!dispositivo->errore().isEmpty()) {
            l.lette.errore = dispositivo->errore();
            return l;
        }
    }
    l.esito = esegui(
        QStringList{QStringLiteral("--stampante"), coda, QStringLiteral("--codice"), codice} +
        altri);
    if (l.esito.uscita != 0) return l;
    const QString titolo = QStringLiteral("ktp0strv ") + codice;
    QByteArray catturato;
    if (lprint)
        catturato = attendi_lavoro_finito(coda, titolo, 120) ? dispositivo->attendi("^XZ", 60)
                                                             : QByteArray();
    else
        catturato = attendi_uscita(coda, titolo, 120);
    if (catturato.isEmpty()) {
        l.lette.errore = QStringLiteral("nothing reached the printer");
        return l;
    }
    l.lette = coda == u"DYMO" ? etichette_dymo(catturato) : etichette_zpl(catturato);
    return l;
}

QString unico(const char* radice) {
    return QString::fromLatin1(radice) +
           QString::number(QCoreApplication::applicationPid() % 100000);
}

// Every bar and space of the label, along the row through its bars, whole modules of punti
// dots.
void barre_a_punti_interi(const QImage& etichetta, const QString& codice, int punti) {
    const risultato_codifica simbolo = codifica(riga_di(tipo_codifica::codice_39), codice);
    EXPECT_EQ(elementi_della_riga(etichetta, riga_delle_barre(etichetta)),
              larghezze_attese(simbolo, punti));
}

// The one label the queue should print, and its bars in the printer's dots.
struct caso_stampa {
    const char* coda;
    const char* radice;
    QStringList opzioni;
    QSize punti;          // the label in the printer's dots (the printable width for DYMO)
    bool girata;          // the bars run along the label's long side
    int modulo;           // dots a module, as the program says
    const char* immagine; // saved for a person to look at
};

// A case as gtest names it in its output: the queue, the options, the label in dots.
void PrintTo(const caso_stampa& c, std::ostream* os) {
    *os << c.coda << ' ' << c.opzioni.join(u' ').toStdString() << ", " << c.punti.width() << " x "
        << c.punti.height() << " dots" << (c.girata ? ", turned" : "") << ", " << c.modulo
        << " dots a module";
}

class stampa_su_etichette : public ::testing::TestWithParam<caso_stampa> {};

TEST_P(stampa_su_etichette, ogni_etichetta_si_legge_a_punti_interi) {
    SALTA_SENZA_CUPS_PRIVATO();
    const caso_stampa& c = GetParam();
    const QString coda = QString::fromLatin1(c.coda);
    if (coda == u"LPRINT" && porta_lprint() == 0)
        GTEST_SKIP() << "the LPrint server is not running (scripts/lprint.sh)";
    const QString codice = unico(c.radice);
    const lavoro_su_etichette l = stampa_su(
        coda, codice, c.opzioni + QStringList{QStringLiteral("--copie"), QStringLiteral("3")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    EXPECT_TRUE(l.esito.errori.contains(QStringLiteral(" = %1 punti a ").arg(c.modulo)))
        << l.esito.errori.toStdString();
    // The preflight reads the document as it goes out, turned or not.
    if (c.opzioni.contains(QStringLiteral("--verifica"))) {
        EXPECT_TRUE(l.esito.errori.contains(QStringLiteral("3 etichette su 3 leggibili a %1 dpi")
                                                .arg(c.punti.width() > 406 ? 300 : 203)))
            << l.esito.errori.toStdString();
    }
    ASSERT_TRUE(l.lette.errore.isEmpty()) << l.lette.errore.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 3u); // one label a page
    for (const QImage& e : l.lette.etichette) {
        EXPECT_EQ(e.size(), c.punti);
        // Read as it lies on the label: turned back when the program turned it.
        const QImage letta = c.girata ? e.transformed(QTransform().rotate(90)) : e;
        EXPECT_EQ(leggi(in_grigio(letta), lettore::code39), codice.toStdString());
        barre_a_punti_interi(letta, codice, c.modulo);
    }
    conserva(l.lette.etichette.front(), QString::fromLatin1(c.immagine));
}

INSTANTIATE_TEST_SUITE_P(
    code, stampa_su_etichette,
    ::testing::Values(
        // No template: one label of the queue's default media, 2 x 1 in.
        caso_stampa{"ZPL", "Z", {QStringLiteral("--senza-angoli")}, {406, 203}, false, 3, "zpl"},
        caso_stampa{
            "LPRINT", "L", {QStringLiteral("--senza-angoli")}, {406, 203}, false, 3, "lprint"},
        // DYMO 99012, 36 x 89 mm fed short edge first: the bars turned along it by default.
        caso_stampa{"DYMO",
                    "D",
                    {QStringLiteral("--modello"), QStringLiteral("Dymo 99012"),
                     QStringLiteral("--senza-angoli"), QStringLiteral("--verifica")},
                    {408, 1050},
                    true,
                    5,
                    "dymo_girata"},
        caso_stampa{"DYMO",
                    "E",
                    {QStringLiteral("--modello"), QStringLiteral("Dymo 99012"),
                     QStringLiteral("--senza-ruota"), QStringLiteral("--modulo"),
                     QStringLiteral("0.17"), QStringLiteral("--senza-angoli")},
                    {408, 1050},
                    false,
                    2,
                    "dymo"}),
    [](const ::testing::TestParamInfo<caso_stampa>& i) { return std::string(i.param.immagine); });

TEST(stampa_su_etichette, un_rotolo_tagliato_alla_lunghezza_data) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("R");
    const lavoro_su_etichette l = stampa_su(
        QStringLiteral("ZPL"), codice,
        {QStringLiteral("--lunghezza-rotolo"), QStringLiteral("30"), QStringLiteral("--copie"),
         QStringLiteral("2"), QStringLiteral("--senza-angoli")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    ASSERT_TRUE(l.lette.errore.isEmpty()) << l.lette.errore.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 2u);
    for (const QImage& e : l.lette.etichette) {
        EXPECT_EQ(e.width(), 406);
        EXPECT_EQ(e.height(), 240); // 30 mm at 203 dpi
        EXPECT_EQ(leggi(in_grigio(e), lettore::code39), codice.toStdString());
    }

    const esecuzione corto =
        esegui({QStringLiteral("--stampante"), QStringLiteral("ZPL"), QStringLiteral("--codice"),
                codice, QStringLiteral("--lunghezza-rotolo"), QStringLiteral("5")});
    EXPECT_EQ(corto.uscita, 1);
    EXPECT_TRUE(corto.errori.contains(
        u"Lunghezza del rotolo fuori dai limiti della stampante ZPL: da 12.7 a 1270 mm"))
        << corto.errori.toStdString();
}

// Turned, a 2 x 1 in label is 1 in wide: the size check compares the bars along the turned axis.
TEST(stampa_su_etichette, il_controllo_delle_dimensioni_lungo_l_asse_girato) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("G");
    const esecuzione girata =
        esegui({QStringLiteral("--stampante"), QStringLiteral("ZPL"), QStringLiteral("--codice"),
                codice, QStringLiteral("--ruota")});
    EXPECT_EQ(girata.uscita, 1);
    EXPECT_TRUE(girata.errori.contains(u"superano la/le dimensione/i dell'etichetta"))
        << girata.errori.toStdString();
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("ZPL"), QStringLiteral("ktp0strv ") + codice, true)
                    .empty());
}

TEST(stampa_su_etichette, un_elenco_di_50_codici_su_un_rotolo_da_50_etichette_in_ordine) {
    SALTA_SENZA_CUPS_PRIVATO();
    const cartella_temporanea c;
    QStringList codici;
    QByteArray elenco("codice\n");
    for (int i = 1; i <= 50; ++i) {
        codici << QStringLiteral("EL%1").arg(i, 3, 10, QChar(u'0'));
        elenco += codici.back().toLatin1() + '\n';
    }
    metti_file(c.file(QStringLiteral("elenco.csv")), elenco);
    const QString segno = unico("S");
    const lavoro_su_etichette l =
        stampa_su(QStringLiteral("ZPL"), segno,
                  {QStringLiteral("--elenco"), c.file(QStringLiteral("elenco.csv")),
                   QStringLiteral("--lunghezza-rotolo"), QStringLiteral("25.4"),
                   QStringLiteral("--senza-angoli")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    ASSERT_TRUE(l.lette.errore.isEmpty()) << l.lette.errore.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(leggi(in_grigio(l.lette.etichette[std::size_t(i)]), lettore::code39),
                  codici[i].toStdString())
            << "label " << i + 1;
}

TEST(stampa_su_etichette, senza_modulo_sui_punti_il_modulo_resta_com_e) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("M");
    const lavoro_su_etichette l =
        stampa_su(QStringLiteral("ZPL"), codice,
                  {QStringLiteral("--senza-modulo-sui-punti"), QStringLiteral("--modulo"),
                   QStringLiteral("0.3"), QStringLiteral("--copie"), QStringLiteral("1")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    EXPECT_FALSE(l.esito.errori.contains(u"modulo effettivo")) << l.esito.errori.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 1u);
    EXPECT_EQ(leggi(in_grigio(l.lette.etichette.front()), lettore::code39), codice.toStdString());
}

} // namespace

namespace {

// The sheet's options given win over the label printer's default media; a job file's module
// setting, chosen when it was saved, wins over its default.
TEST(stampa_su_etichette, le_opzioni_del_foglio_e_il_file_di_lavoro_vincono) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("O");
    const lavoro_su_etichette l = stampa_su(
        QStringLiteral("ZPL"), codice,
        {QStringLiteral("--altezza-etichetta"), QStringLiteral("25"), QStringLiteral("--copie"),
         QStringLiteral("1"), QStringLiteral("--senza-angoli")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 1u);
    // A label of 50.8 x 25 mm is within a millimetre of the 2 x 1 in media it prints on.
    EXPECT_EQ(l.lette.etichette.front().size(), QSize(406, 203));
    EXPECT_EQ(leggi(in_grigio(l.lette.etichette.front()), lettore::code39), codice.toStdString());

    const cartella_temporanea c;
    const QString file = c.file(QStringLiteral("lavoro.ini"));
    const esecuzione salvato =
        esegui({QStringLiteral("--codice"), codice, QStringLiteral("--senza-modulo-sui-punti"),
                QStringLiteral("--salva-lavoro"), file});
    ASSERT_EQ(salvato.uscita, 0) << salvato.errori.toStdString();
    ASSERT_TRUE(contenuto_file(file).contains("modulo-sui-punti = no"));
    const esecuzione dal_file =
        esegui({QStringLiteral("--lavoro"), file, QStringLiteral("--stampante"),
                QStringLiteral("ZPL"), QStringLiteral("--righe"), QStringLiteral("1"),
                QStringLiteral("--colonne"), QStringLiteral("1"), QStringLiteral("--procedi")});
    EXPECT_EQ(dal_file.uscita, 0) << dal_file.errori.toStdString();
    EXPECT_FALSE(dal_file.errori.contains(u"modulo effettivo")) << dal_file.errori.toStdString();
}

} // namespace

namespace {

// A label size that is none of the queue's goes as a size made to measure, exactly the label,
// one page a label; what is sent is said.
TEST(stampa_su_etichette, una_misura_non_della_coda_va_su_misura) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("C");
    const lavoro_su_etichette l = stampa_su(
        QStringLiteral("ZPL"), codice,
        {QStringLiteral("--copie"), QStringLiteral("3"), QStringLiteral("--larghezza-etichetta"),
         QStringLiteral("60"), QStringLiteral("--altezza-etichetta"), QStringLiteral("30"),
         QStringLiteral("--senza-angoli")});
    ASSERT_EQ(l.esito.uscita, 0) << l.esito.errori.toStdString();
    EXPECT_TRUE(l.esito.errori.contains(u"Stampante di etichette ZPL: un'etichetta per pagina di "
                                        u"60 × 30 mm (formato personalizzato)"))
        << l.esito.errori.toStdString();
    ASSERT_TRUE(l.lette.errore.isEmpty()) << l.lette.errore.toStdString();
    ASSERT_EQ(l.lette.etichette.size(), 3u);
    for (const QImage& e : l.lette.etichette) {
        // 60 x 30 mm at 203 dpi: 480 x 240 dots, less the driver's own rounding of the width.
        EXPECT_NEAR(e.width(), 480, 1);
        EXPECT_EQ(e.height(), 240);
        EXPECT_EQ(leggi(in_grigio(e), lettore::code39), codice.toStdString());
    }
}

// A size the queue cannot take is refused naming its sizes, and nothing is sent; --supporto
// picks one of its media; with no default queue nothing is guessed; a queue that is not
// there is named alone.
TEST(stampa_su_etichette, supporti_rifiuti_e_nessuna_stampante_indovinata) {
    SALTA_SENZA_CUPS_PRIVATO();
    const QString codice = unico("X");
    const esecuzione troppo =
        esegui({QStringLiteral("--stampante"), QStringLiteral("ZPL"), QStringLiteral("--codice"),
                codice, QStringLiteral("--larghezza-etichetta"), QStringLiteral("300"),
                QStringLiteral("--altezza-etichetta"), QStringLiteral("1400")});
    EXPECT_EQ(troppo.uscita, 1);
    EXPECT_TRUE(troppo.errori.contains(u"La stampante ZPL non accetta il formato 300 × 1400 mm; "
                                       u"i suoi formati: "))
        << troppo.errori.toStdString();
    EXPECT_TRUE(troppo.errori.contains(u"2 × 1 in")) << troppo.errori.toStdString();
    EXPECT_TRUE(lavori_con_titolo(QStringLiteral("ZPL"), QStringLiteral("ktp0strv ") + codice, true)
                    .empty());

    const QString scelto = unico("S");
    const lavoro_su_etichette s = stampa_su(
        QStringLiteral("ZPL"), scelto,
        {QStringLiteral("--supporto"), QStringLiteral("custom_3x2in_3x2in"),
         QStringLiteral("--copie"), QStringLiteral("1"), QStringLiteral("--senza-angoli")});
    ASSERT_EQ(s.esito.uscita, 0) << s.esito.errori.toStdString();
    EXPECT_TRUE(s.esito.errori.contains(u"un'etichetta per pagina di 3 × 2 in"))
        << s.esito.errori.toStdString();
    ASSERT_EQ(s.lette.etichette.size(), 1u);
    EXPECT_EQ(s.lette.etichette.front().size(), QSize(609, 406));

    QProcessEnvironment senza = ambiente_di_esecuzione();
    senza.insert(QStringLiteral("PRINTER"), QStringLiteral("nessuna-coda-cosi"));
    const esecuzione nessuna = esegui(
        {QStringLiteral("--codice"), QStringLiteral("A"), QStringLiteral("--stampa")}, senza);
    EXPECT_EQ(nessuna.uscita, 1);
    EXPECT_EQ(nessuna.errori.trimmed(), u"nessuna stampante predefinita: indicare --stampante");

    const esecuzione assente = esegui({QStringLiteral("--codice"), QStringLiteral("A"),
                                       QStringLiteral("--stampante"), QStringLiteral("nosuch")});
    EXPECT_EQ(assente.uscita, 1);
    EXPECT_EQ(assente.errori.trimmed(), u"Stampante non disponibile\nnosuch");
}

} // namespace
