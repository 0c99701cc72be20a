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
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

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
        u"impossibile raggiungere il sistema di stampa /nonexistent/cups.sock: "))
        << irraggiungibile.errori.toStdString();
    EXPECT_TRUE(irraggiungibile.uscita_normale.isEmpty());

    const esecuzione insieme =
        esegui({QStringLiteral("--stampanti"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")});
    EXPECT_EQ(insieme.uscita, 2);
    EXPECT_TRUE(insieme.errori.contains(u"--stampanti e --pdf insieme"))
        << insieme.errori.toStdString();
}

} // namespace
