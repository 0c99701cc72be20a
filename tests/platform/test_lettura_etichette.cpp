// Reading labels back from a picture of the sheet, as the preflight does before paper is used.
#include "common/numeri.h"
#include "encoding/codice_39.h"
#include "encoding/codifica.h"
#include "job/lavoro.h"
#include "platform/immagine.h"
#include "platform/lettura_etichette.h"
#include "support/ambiente_finto.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// One resolution for both the drawing and the conversions below; the rectangle and module width
// fit the picture only while the two agree.
constexpr double dpi = 300;

// Unrounded on purpose: the label rectangle rounds the result to whole dots, while the expected
// module keeps its fraction.
double pixel(double mm) {
    return mm / 25.4 * dpi;
}

// The first label of a preview job drawn at 300 dpi, read back.
esito_lettura leggi_la_prima(impostazioni_etichette imp) {
    messaggi_registrati box;
    box.rispondi(risposta_si); // "go on" to the size question
    ambiente_finto amb;
    amb.crea_figura = [] { return std::make_unique<immagine_qt>(dpi, dpi); };
    amb.anteprima_voluta = true;
    // The rules follow from the type, which con() changes on its own, so they are derived again
    // here, before the job and the expected symbol use them.
    imp.regole = ricava_tipo_codifica(imp.cbo_tipo);
    // An ASSERT needs a void function, so a job that does not complete is recorded and the
    // function goes on.
    EXPECT_EQ(ok_Click(imp, amb), esito_lavoro::completato);
    const QImage& foglio = static_cast<immagine_qt&>(amb.anteprima->pic()).immagine();
    // The sheet's left and top margins are the first label's corner; position and size are rounded
    // separately.
    const QRect etichetta(int(std::lround(pixel(numero(imp.d_sinistra)))),
                          int(std::lround(pixel(numero(imp.d_alto)))),
                          int(std::lround(pixel(numero(imp.l_e)))),
                          int(std::lround(pixel(numero(imp.a_e)))));
    simbolo_atteso s;
    s.tipo = riga_del_codice(imp.regole.tipo_codifica);
    // The reader returns what the bars hold, so a type that encodes capitals is expected in
    // capitals, although the encoder below gets the code as typed.
    s.codice = imp.regole.maiuscolo ? imp.codice.toUpper() : imp.codice;
    const QString strisce = codifica(*s.tipo, imp.codice).strisce;
    // Module and bar counts come from the encoder's own strip string, so the table below needs no
    // widths by hand.
    s.moduli = larghezza_in_moduli(strisce);
    s.barre = int(std::count_if(strisce.begin(), strisce.end(), e_barra));
    s.modulo_pixel = pixel(numero(imp.larghezza_barre));
    return leggi_etichetta(foglio, etichetta, s);
}

// Changes type, code and copies on the default sheet. The voce must be a valid index into
// voci_tipo_codifica, and regole still belongs to the default type until leggi_la_prima derives
// it.
impostazioni_etichette con(int voce, const char16_t* codice) {
    impostazioni_etichette imp = impostazioni_predefinite();
    imp.cbo_tipo = voci_tipo_codifica[std::size_t(voce)];
    imp.codice = QString::fromUtf16(codice);
    imp.copie = QStringLiteral("1");
    return imp;
}

} // namespace

// Holds the comma locale for the whole of each test, to match settings written as "0,11".
class lettura : public ::testing::Test {
  protected:
    con_locale locale{locale_virgola()};
};

// The text read may differ from the code given: 03600029145 has eleven digits and comes back as
// 036000291452, with its check digit 2 added.
TEST_F(lettura, ogni_tipo_del_foglio_predefinito) {
    const struct {
        int voce;
        const char16_t* codice;
        esito_lettura::stato atteso;
        const char16_t* letto;
    } casi[] = {
        {0, u"1234", esito_lettura::stato::non_verificabile, u""},
        {1, u"1234", esito_lettura::stato::non_verificabile, u""},
        {2, u"12345678", esito_lettura::stato::letta, u"12345678"},
        {2, u"1234", esito_lettura::stato::non_verificabile, u""}, // the reader starts at 6
        {3, u"ABC12", esito_lettura::stato::letta, u"ABC12"},
        {4, u"012345676", esito_lettura::stato::letta, u"012345676"},
        {5, u"96385074", esito_lettura::stato::letta, u"96385074"},
        {6, u"4006381333931", esito_lettura::stato::letta, u"4006381333931"},
        {7, u"03600029145", esito_lettura::stato::letta, u"036000291452"},
        {8, u"Ab-12", esito_lettura::stato::letta, u"Ab-12"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.codice).toStdString());
        const esito_lettura e = leggi_la_prima(con(c.voce, c.codice));
        EXPECT_EQ(e.esito, c.atteso) << e.motivo.toStdString();
        EXPECT_EQ(e.letto, QString::fromUtf16(c.letto));
        // An unverifiable label is not a failure, but it must say why.
        if (c.atteso == esito_lettura::stato::non_verificabile) {
            EXPECT_FALSE(e.motivo.isEmpty());
        }
    }
}

TEST_F(lettura, etichette_che_non_si_leggono_e_perche) {
    // Wider than the label, answered Yes at the size question.
    const esito_lettura largo = leggi_la_prima(con(8, u"ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(largo.esito, esito_lettura::stato::non_letta);
    EXPECT_TRUE(largo.motivo.startsWith(u"il simbolo è tagliato dal bordo dell'etichetta"))
        << largo.motivo.toStdString();

    // Free texts as wide as the room, beside short bars, leave them no quiet zone.
    impostazioni_etichette testo = con(3, u"ABC123");
    testo.altezza_barre = QStringLiteral("5");
    testo.cl1 = testo.cl2 = testo.cl3 = QStringLiteral("MMMMMMMM");
    const esito_lettura stretto = leggi_la_prima(testo);
    EXPECT_EQ(stretto.esito, esito_lettura::stato::non_letta);
    EXPECT_TRUE(stretto.motivo.startsWith(u"zona di rispetto di ")) << stretto.motivo.toStdString();
    EXPECT_TRUE(stretto.motivo.endsWith(u"ne servono 10")) << stretto.motivo.toStdString();

    // A module too small for the resolution: narrow bars of 1 or 2 dots.
    impostazioni_etichette fine = con(3, u"ABC123");
    fine.larghezza_barre = QStringLiteral("0,11");
    const esito_lettura minuto = leggi_la_prima(fine);
    EXPECT_EQ(minuto.esito, esito_lettura::stato::non_letta);
    EXPECT_TRUE(minuto.motivo.startsWith(u"barre strette di larghezza irregolare"))
        << minuto.motivo.toStdString();
}

// The six characters are a base 32 number whose digits are 0-9 and then consonants and U: C is 11,
// S 24, B 10, D 12. So 0CSSBD is 12345676, padded with a zero to nine digits.
TEST(lettura_codice_32, il_testo_del_39_torna_nove_cifre) {
    const riga_tipo_codifica& t = riga_di(tipo_codifica::codice_32);
    EXPECT_EQ(testo_letto_come_codice(t, QStringLiteral("0CSSBD")), u"012345676");
    // The largest nine-digit value still fits six characters, since 32^6 is 1073741824.
    EXPECT_EQ(testo_letto_come_codice(t, codice_32_in_base_32(u"999999999")), u"999999999");
    // Text that is not such a number comes back unchanged.
    EXPECT_EQ(testo_letto_come_codice(t, QStringLiteral("AEIOU0")), u"AEIOU0"); // no vowels
    // The type row decides the conversion: the same characters read as Code 39 stay as they are.
    EXPECT_EQ(testo_letto_come_codice(riga_di(tipo_codifica::codice_39), QStringLiteral("0CSSBD")),
              u"0CSSBD");
}
