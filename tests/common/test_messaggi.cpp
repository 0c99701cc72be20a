/*
 * Checks the message functions: the title and style they hand to the installed box, the split of a
 * style number into buttons, icon and default, the answer given when no box is installed, and the
 * fatal error that ends the process. The fixture sets the shared titolo_messaggi before each test
 * and empties it afterwards, and the expected titles rest on that value. The ordinary tests look
 * at the calls a box has recorded. The death tests run in a child process whose memory the parent
 * cannot see, so their box prints what it was asked.
 */
#include "common/messaggi.h"
#include "support/finti.h"

#include <gtest/gtest.h>

namespace {

class messaggi : public ::testing::Test {
  protected:
    void SetUp() override { titolo_messaggi = QStringLiteral("KTP0STRV - Orzan Strivio"); }
    void TearDown() override { titolo_messaggi.clear(); }
};

// A box for death tests: the child process reports what it was asked on standard error.
class messaggi_su_stderr : public finestra_messaggi {
  public:
    int mostra(const QString& testo, int stile, const QString& titolo) override {
        // The brackets mark both ends of the message, so a pattern with ^ and $ also fails when
        // anything else is printed.
        std::fprintf(stderr, "[%s|%d|%s]", qPrintable(testo), stile, qPrintable(titolo));
        return risposta_ok;
    }
};

} // namespace

TEST_F(messaggi, titolo_vuoto_diventa_quello_predefinito) {
    messaggi_registrati box;
    // Answers are used up in order: the first call gets risposta_si, the second must get something
    // else.
    box.rispondi(risposta_si);
    box.rispondi(risposta_no);
    QString titolo;
    EXPECT_EQ(messaggio(QStringLiteral("Procedo?"), 292, titolo), risposta_si);
    EXPECT_EQ(titolo, titolo_messaggi); // written back into the caller's variable
    EXPECT_NE(messaggio(QStringLiteral("Procedo?"), 292), risposta_si);
    QString proprio = QStringLiteral("Altro");
    messaggio(QStringLiteral("x"), 64, proprio);
    EXPECT_EQ(proprio, u"Altro");
    ASSERT_EQ(box.chiamate.size(), 3u);
    EXPECT_EQ(box.chiamate[0].titolo, titolo_messaggi);
    EXPECT_EQ(box.chiamate[1].stile, 292);
    EXPECT_EQ(box.chiamate[2].titolo, u"Altro");
}

TEST_F(messaggi, avviso_esclamativo_con_ok) {
    messaggi_registrati box;
    avviso(QStringLiteral("Altezza etichetta non ammessa"));
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_EQ(box.chiamate[0].testo, u"Altezza etichetta non ammessa");
    EXPECT_EQ(box.chiamate[0].stile, 48);
    EXPECT_EQ(box.chiamate[0].titolo, titolo_messaggi);
}

TEST_F(messaggi, stili_del_programma) {
    struct caso {
        int stile;
        std::vector<int> pulsanti;
        icona_messaggio icona;
        std::size_t predefinito;
    };
    // A style is a sum of parts: 292 is 256 + 32 + 4, that is second button as default (index 1),
    // question icon, yes and no buttons.
    const caso casi[] = {
        {16, {risposta_ok}, icona_messaggio::critica, 0},
        {48, {risposta_ok}, icona_messaggio::esclamativa, 0},
        {64, {risposta_ok}, icona_messaggio::informativa, 0},
        {292, {risposta_si, risposta_no}, icona_messaggio::domanda, 1},
        {3 + 512, {risposta_si, risposta_no, risposta_annulla}, icona_messaggio::nessuna, 2},
        {0 + 256, {risposta_ok}, icona_messaggio::nessuna, 0}, // no second button to default to
    };
    for (const caso& c : casi) {
        const forma_messaggio f = scomponi_stile(c.stile);
        EXPECT_EQ(f.pulsanti, c.pulsanti) << c.stile;
        EXPECT_EQ(f.icona, c.icona) << c.stile;
        EXPECT_EQ(f.predefinito, c.predefinito) << c.stile;
    }
    EXPECT_EQ(risposta_si, 6);
}

TEST_F(messaggi, senza_finestra_risponde_il_pulsante_predefinito) {
    // Without a box the text goes to standard error as "title: text" and the default button
    // answers, so 292 gives risposta_no.
    imposta_finestra_messaggi(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(messaggio(QStringLiteral("Domanda?") + a_capo + QStringLiteral("riga"), 292),
              risposta_no);
    EXPECT_EQ(messaggio(QStringLiteral("Avviso"), 48), risposta_ok);
    const std::string scritto = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scritto, "KTP0STRV - Orzan Strivio: Domanda?\nriga\n"
                       "KTP0STRV - Orzan Strivio: Avviso\n");
}

using messaggi_DeathTest = messaggi;

TEST_F(messaggi_DeathTest, errore_fatale_mostra_e_termina) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The box is installed inside the statement, so just the child process points at this local
    // object.
    EXPECT_EXIT(
        {
            messaggi_su_stderr box;
            imposta_finestra_messaggi(&box);
            errore_fatale(0, QStringLiteral("Tipo codifica inex"));
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        "^\\[\\*\\*\\*Errore 0 \\(0\\)\r\nTipo codifica inex\\|16\\|KTP0STRV - Orzan Strivio\\]$");
    // 0 reads the same in any base; 255 shown as FF proves that the number in parentheses is
    // hexadecimal.
    EXPECT_EXIT(
        {
            messaggi_su_stderr box;
            imposta_finestra_messaggi(&box);
            errore_fatale(255, QStringLiteral("x"));
        },
        testing::ExitedWithCode(EXIT_FAILURE), "^\\[\\*\\*\\*Errore 255 \\(FF\\)\r\nx\\|16\\|");
}
