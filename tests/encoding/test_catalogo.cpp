#include "encoding/catalogo.h"
#include "encoding/codifica.h"
#include "encoding/moduli_minimi.h"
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
    // A fissa of 0 means no fixed length, and limite is then the upper bound; otherwise the two
    // are equal. UPC/A asks for 11 digits, without the check digit, while EAN13 asks for all 13.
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
        // The two-dimensional types take any text up to 1,000 characters, kept as typed; GS1
        // types an element string (GS1-128 is linear: 99).
        {"DM", false, 0, false, false, 1000, "Testo libero, fino a 1000 crt"},
        {"GS1DM", false, 0, false, false, 1000, "GS1, AI tra parentesi: (01)..."},
        {"QR", false, 0, false, false, 1000, "Testo libero, fino a 1000 crt"},
        {"GS1128", false, 0, false, false, 99, "GS1, AI tra parentesi: (01)..."},
    };
    // Stops the test on a different count, since the loop would otherwise index attese past its
    // end.
    ASSERT_EQ(std::size(attese), voci_tipo_codifica.size());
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
    // An open bracket with nothing usable after it gives an empty code and no error; the fatal
    // error below comes from a text with no "[" in it.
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
    // The call before turned lunghezza_pari on for 2/5INT; it must be off again here.
    EXPECT_FALSE(ricava_tipo_codifica(u"Codice 39 [39]").lunghezza_pari);
}

namespace {
// Leaves the title out of the printed line, because the death test below checks just text and
// style.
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
    // Everything in this statement runs in the child process, so the pointer to the local box
    // never reaches the parent.
    EXPECT_EXIT(
        {
            messaggi_su_stderr box;
            imposta_finestra_messaggi(&box);
            ricava_tipo_codifica(u"Codice 39 39]");
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        "^\\[\\*\\*\\*Errore 0 \\(0\\)\r\nTipo codifica inex\\|16\\]$");
}

TEST(tipi_codifica, una_riga_per_tipo_nell_ordine_dell_elenco) {
    for (std::size_t i = 0; i < tipi_codifica.size(); ++i) {
        const riga_tipo_codifica& r = tipi_codifica[i];
        // The length is passed so that fromUtf16 does not go looking for a closing nul.
        const QString codice = QString::fromUtf16(r.codice.data(), qsizetype(r.codice.size()));
        SCOPED_TRACE(codice.toStdString());
        // The enum value must equal the row's position, so rows and enumerators have to be
        // reordered together.
        EXPECT_EQ(std::size_t(r.tipo), i);
        // Addresses are compared, not contents: the lookups must return the table's own row, not a
        // copy. Searching by code also ignores case.
        EXPECT_EQ(&riga_di(r.tipo), &r);
        EXPECT_EQ(riga_del_codice(codice), &r);
        EXPECT_EQ(riga_del_codice(codice.toLower()), &r);
        EXPECT_EQ(ricava_tipo_codifica(voci_tipo_codifica[i]).tipo_codifica, codice);
        // Only the two 2 of 5 types without interleaving have no reader to check them.
        EXPECT_EQ(r.verificabile, !r.nome_lettore.empty());
        // Linear types ask at least 7 modules of quiet zone; Data Matrix 1, QR Code 4.
        const int zona = r.forma == forma_simbolo::strisce ? 7 : r.nome_lettore == "QRCode" ? 4 : 1;
        EXPECT_GE(r.zona_sinistra, zona);
        EXPECT_GE(r.zona_destra, zona);
    }
    // An unknown or empty code gives a null pointer, so callers must test the result before using
    // it.
    EXPECT_EQ(riga_del_codice(u"93"), nullptr);
    EXPECT_EQ(riga_del_codice(u""), nullptr);
}

TEST(tipi_codifica, il_risultato_dice_cosa_non_va) {
    // Each bad text breaks one rule: "400638133393a" has the right length but a letter,
    // "400638133393" is all digits but one short. carattere is filled in just for a character
    // error. cifra is -1 unless a check digit was worked out: for 03600029145 the odd places sum
    // to 14 and the even ones to 16, 3 * 14 + 16 = 58, and 2 more reach 60. The EAN13 text already
    // contains its own.
    const struct {
        tipo_codifica tipo;
        const char16_t* codice;
        errore_codifica errore;
        char32_t carattere;
        int cifra;
    } casi[] = {
        {tipo_codifica::ean13, u"400638133393a", errore_codifica::non_numerico, 0, -1},
        {tipo_codifica::ean13, u"400638133393", errore_codifica::lunghezza, 0, -1},
        {tipo_codifica::interleaved_2_5, u"123", errore_codifica::dispari, 0, -1},
        {tipo_codifica::codice_39, u"AB*1", errore_codifica::carattere, U'*', -1},
        {tipo_codifica::codice_128b, u"A\u00e9", errore_codifica::carattere, U'\u00e9', -1},
        {tipo_codifica::upca, u"03600029145", errore_codifica::nessuno, 0, 2},
        {tipo_codifica::ean13, u"4006381333931", errore_codifica::nessuno, 0, -1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.codice).toStdString());
        const risultato_codifica r = codifica(riga_di(c.tipo), c.codice);
        EXPECT_EQ(r.errore, c.errore);
        EXPECT_EQ(r.carattere, c.carattere);
        EXPECT_EQ(r.cifra_controllo, c.cifra);
        // A valid result has bars and a failed one has none, so a caller may test either.
        EXPECT_EQ(r.valido(), r.strisce.size() > 0);
        // The structured result, turned into text, must match what codifica_barre gives for the
        // same type and text.
        EXPECT_EQ(in_testo(r), codifica_barre(riga_di(c.tipo).codice, c.codice));
    }
}

// Every type has its minimum module, in the types' order, with where the figure comes from.
TEST(moduli_minimi, una_riga_per_tipo_con_la_fonte) {
    for (std::size_t i = 0; i < numero_tipi_codifica; ++i) {
        const modulo_minimo& m = moduli_minimi[i];
        EXPECT_EQ(m.tipo, tipi_codifica[i].tipo) << i;
        EXPECT_EQ(&modulo_minimo_di(m.tipo), &m);
        EXPECT_GT(m.mm, 0.1) << i;
        EXPECT_FALSE(m.fonte.empty()) << i;
    }
    // The figures the GS1 tables give (the linear retail minimum; 2D at 1.5 times it).
    EXPECT_DOUBLE_EQ(modulo_minimo_di(tipo_codifica::ean13).mm, 0.264);
    EXPECT_DOUBLE_EQ(modulo_minimo_di(tipo_codifica::gs1_data_matrix).mm, 1.5 * 0.264);
    EXPECT_DOUBLE_EQ(modulo_minimo_di(tipo_codifica::qr).mm, 0.25);
    EXPECT_DOUBLE_EQ(modulo_minimo_di(tipo_codifica::codice_39).mm, 0.19);
}
