// The session's run of one request: what the preflight reads is what goes out.
#include "support/finti.h"

#include "sessione/sessione.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A PDF file that notes how its document came: drawn by the job, or taken whole.
class pdf_che_nota : public destinazione_pdf {
  public:
    using destinazione_pdf::destinazione_pdf;
    // Counts the requests for a surface to draw on, not pages: zero means that nothing asked to
    // draw on this file.
    oggetto_grafico& documento() override {
        ++disegni;
        return destinazione_pdf::documento();
    }
    // The arguments are noted before the base class acts, so they stay on record even if it
    // refuses the document; its answer is passed on unchanged.
    bool prendi_documento(const QByteArray& fatto, int pagine) override {
        preso = fatto;
        pagine_prese = pagine;
        return destinazione_pdf::prendi_documento(fatto, pagine);
    }
    int disegni = 0;
    QByteArray preso;
    // -1 tells a document never handed over from one handed over with any page count.
    int pagine_prese = -1;
};

class sessione_registrata : public ambiente_sessione {
  public:
    finestra_messaggi& messaggi() override { return box; }
    messaggi_registrati box;
};

// A file that cannot be opened reads as empty, so a caller comparing contents must also check that
// one side is not empty.
QByteArray contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds copies of what a run left behind, since its destination and message box are gone once
// esegui returns.
struct esecuzione {
    esito_sessione esito;
    int disegni = 0;
    QByteArray preso;
    int pagine_prese = -1;
    QByteArray scritto;
    std::vector<messaggi_registrati::chiamata> detti;
};

esecuzione esegui(const QString& file, const QString& copie, bool verifica) {
    pdf_che_nota pdf(file, QPageSize(QPageSize::A4), font_predefinito());
    richiesta_lavoro r;
    r.impostazioni = lavoro_predefinito();
    r.impostazioni.etichette.codice = QStringLiteral("ABC123");
    r.impostazioni.etichette.copie = copie;
    r.destinazione = &pdf;
    r.verifica = verifica;
    r.risposte = politica_risposte::predefinita;
    sessione_registrata amb;
    esecuzione e;
    e.esito = esegui_sessione(r, amb);
    e.disegni = pdf.disegni;
    e.preso = pdf.preso;
    e.pagine_prese = pdf.pagine_prese;
    e.scritto = contenuto(file);
    e.detti = amb.box.chiamate;
    return e;
}

} // namespace

// With the preflight, the document it read is the one written: taken whole, never drawn a
// second time; and it is the very document the job alone would have written.
TEST(sessione, il_documento_letto_e_quello_che_esce) {
    QTemporaryDir cartella;
    // One partly filled sheet, then several: 45 labels make 20 + 20 + 5.
    for (const QString& copie : {QStringLiteral("3"), QStringLiteral("45")}) {
        SCOPED_TRACE(copie.toStdString());
        const QString letto =
            cartella.filePath(QStringLiteral("letto-") + copie + QStringLiteral(".pdf"));
        const QString solo =
            cartella.filePath(QStringLiteral("solo-") + copie + QStringLiteral(".pdf"));
        const esecuzione con = esegui(letto, copie, true);
        ASSERT_TRUE(con.esito.riuscito);
        // Fatal, because front() below needs an element.
        ASSERT_EQ(con.detti.size(), 1u);
        EXPECT_TRUE(con.detti.front().testo.startsWith(copie + QStringLiteral(" etichette su ")))
            << con.detti.front().testo.toStdString();
        EXPECT_EQ(con.disegni, 0);
        EXPECT_EQ(con.pagine_prese, copie == u"3" ? 1 : 3); // 20 labels a sheet
        EXPECT_FALSE(con.preso.isEmpty());
        EXPECT_EQ(con.scritto, con.preso);

        const esecuzione senza = esegui(solo, copie, false);
        ASSERT_TRUE(senza.esito.riuscito);
        EXPECT_GT(senza.disegni, 0);
        EXPECT_EQ(senza.pagine_prese, -1);
        // Byte equality across two separate runs: anything that changes from run to run, such as a
        // creation time in the PDF, would break it. The earlier check that con.preso is not empty
        // keeps two missing files from passing as equal.
        EXPECT_EQ(senza.scritto, con.scritto);
    }
}

// A preflight that does not read writes nothing: the file is not even begun.
TEST(sessione, nulla_esce_se_la_verifica_non_legge) {
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("no.pdf"));
    pdf_che_nota pdf(file, QPageSize(QPageSize::A4), font_predefinito());
    richiesta_lavoro r;
    r.impostazioni = lavoro_predefinito();
    r.impostazioni.etichette.codice = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const riga_tipo_codifica& tipo = *riga_del_codice(QStringLiteral("128B"));
    r.impostazioni.etichette.cbo_tipo =
        QString::fromUtf16(tipo.voce.data(), qsizetype(tipo.voce.size()));
    r.impostazioni.etichette.regole = ricava_tipo_codifica(r.impostazioni.etichette.cbo_tipo);
    r.destinazione = &pdf;
    r.verifica = true;
    r.risposte = politica_risposte::si;
    sessione_registrata amb;
    const esito_sessione e = esegui_sessione(r, amb);
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(pdf.disegni, 0);
    EXPECT_TRUE(pdf.preso.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}
