#include "encoding/catalogo.h"
#include "support/finti.h"

#include <gtest/gtest.h>

TEST(ricava_tipo_codifica, ogni_voce_del_elenco) {
    struct riga {
        const char* tipo;
        bool solo_numeri;
        int fissa;
        bool pari;
        bool maiuscolo;
        int limite;
        const char* info;
    };
    const riga attese[] = {
        {"2/5BARRE", true, 0, false, true, 99, "Numerico"},
        {"2/5IND", true, 0, false, true, 99, "Numerico"},
        {"2/5INT", true, 0, true, true, 99, "Numerico, Pari"},
        {"39", false, 0, false, true, 99, "AlfaNumerico, Maiuscolo"},
        {"32", true, 9, false, true, 9, "Numerico, 9cifre"},
        {"EAN8", true, 8, false, true, 8, "Numerico, 8cifre"},
        {"EAN13", true, 13, false, true, 13, "Numerico, 13cifre"},
        {"UPC/A", true, 11, false, true, 11, "Numerico, 11cifre"},
        {"128B", false, 0, false, false, 99, "AlfaNumerico"},
    };
    for (std::size_t i = 0; i < voci_tipo_codifica.size(); ++i) {
        const regole_codifica r = ricava_tipo_codifica(voci_tipo_codifica[i]);
        const riga& a = attese[i];
        SCOPED_TRACE(voci_tipo_codifica[i].toStdString());
        EXPECT_EQ(r.tipo_codifica, QString::fromUtf8(a.tipo));
        EXPECT_EQ(r.solo_numeri, a.solo_numeri);
        EXPECT_EQ(r.lunghezza_fissa, a.fissa);
        EXPECT_EQ(r.lunghezza_pari, a.pari);
        EXPECT_EQ(r.maiuscolo, a.maiuscolo);
        EXPECT_EQ(r.limite_lunghezza, a.limite);
        EXPECT_EQ(r.info_codice, QString::fromUtf8(a.info));
    }
    EXPECT_EQ(voci_tipo_codifica[voce_predefinita], u"Codice 39 [39]");
}

TEST(ricava_tipo_codifica, testi_fuori_elenco) {
    // The last "[" counts and the last character goes, whatever it is.
    EXPECT_EQ(ricava_tipo_codifica(u"x [a] [EAN13]").tipo_codifica, u"EAN13");
    EXPECT_EQ(ricava_tipo_codifica(u"[EAN13)").tipo_codifica, u"EAN13");
    EXPECT_EQ(ricava_tipo_codifica(u"x [").tipo_codifica, u"");
    EXPECT_EQ(ricava_tipo_codifica(u"x []").tipo_codifica, u"");
    // An unknown code keeps the reset rules.
    const regole_codifica ignoto = ricava_tipo_codifica(u"Altro [XY]");
    EXPECT_EQ(ignoto.tipo_codifica, u"XY");
    EXPECT_FALSE(ignoto.solo_numeri);
    EXPECT_EQ(ignoto.lunghezza_fissa, 0);
    EXPECT_FALSE(ignoto.lunghezza_pari);
    EXPECT_TRUE(ignoto.maiuscolo);
    EXPECT_EQ(ignoto.limite_lunghezza, 99);
    EXPECT_EQ(ignoto.info_codice, u"AlfaNumerico, Maiuscolo");
    // Rules never carry over from one type to the next.
    ricava_tipo_codifica(u"2/5 Interleaved [2/5INT]");
    EXPECT_FALSE(ricava_tipo_codifica(u"Codice 39 [39]").lunghezza_pari);
}

namespace {
class messaggi_su_stderr : public finestra_messaggi {
  public:
    int mostra(const QString& testo, int stile, const QString&) override {
        std::fprintf(stderr, "[%s|%d]", qPrintable(testo), stile);
        return risposta_ok;
    }
};
} // namespace

TEST(ricava_tipo_codifica_DeathTest, senza_parentesi_errore_fatale) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            messaggi_su_stderr box;
            imposta_finestra_messaggi(&box);
            ricava_tipo_codifica(u"Codice 39 39]");
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        "^\\[\\*\\*\\*Errore 0 \\(0\\)\r\nTipo codifica inex\\|16\\]$");
}
