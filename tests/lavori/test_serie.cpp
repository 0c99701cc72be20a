// Codes in series: how a schema becomes codes, and how the codes meet the list's checks.
#include "elenco_di_prova.h"
#include "lavori/serie.h"

#include <gtest/gtest.h>

TEST(serie, codici_generati) {
    // Check digits worked out by hand: EAN (weights 3 and 1 from the right, to the next ten),
    // Code 32 (odd places added, even places doubled with their digits added, modulo 10).
    const struct {
        const char* nota;
        const char* schema;
        const char* tipo;
        QStringList codici;
    } casi[] = {
        {"up, padded to A as written", "ABC{0001-0003}", "39", {"ABC0001", "ABC0002", "ABC0003"}},
        {"down when A > B", "X{3-1}Y", "39", {"X3Y", "X2Y", "X1Y"}},
        {"padded to B when B is written wider", "{8-010}", "39", {"008", "009", "010"}},
        {"padded to B's digits", "{9-11}", "39", {"09", "10", "11"}},
        {"one code", "Q{5-5}", "39", {"Q5"}},
        {"doubled braces and question marks are the characters",
         "{{a}}??{1-2}",
         "128B",
         {"{a}?1", "{a}?2"}},
        {"a doubled ? at the end is the character", "A{1-1}??", "128B", {"A1?"}},
        {"EAN-13 check digit", "800123400{001-002}?", "EAN13", {"8001234000011", "8001234000028"}},
        {"EAN-13, counting down",
         "800123400{500-499}?",
         "EAN13",
         {"8001234005009", "8001234004996"}},
        {"EAN-8 check digit", "123456{7-7}?", "EAN8", {"12345670"}},
        {"Code 32 check digit", "0123456{7-8}?", "32", {"012345676", "012345688"}},
        {"a code of the wrong length has its check digit too: the length check refuses it",
         "1{1-1}?",
         "EAN13",
         {"116"}},
    };
    for (const auto& k : casi) {
        const elenco_codici e = genera_serie(QString::fromUtf8(k.schema), regole_di(k.tipo));
        EXPECT_EQ(e.errore, u"") << k.nota;
        EXPECT_TRUE(e.serie) << k.nota;
        EXPECT_EQ(codici(e), k.codici) << k.nota;
        for (std::size_t i = 0; i < e.righe.size(); ++i)
            EXPECT_EQ(e.righe[i].riga, qsizetype(i + 1)) << k.nota;
    }
}

TEST(serie, schemi_rifiutati) {
    const struct {
        const char* schema;
        const char* tipo;
        const char16_t* errore;
    } casi[] = {
        {"ABC", "39", u"serie \"ABC\": manca l'intervallo {A-B}"},
        {"{1-2}{3-4}", "39", u"serie \"{1-2}{3-4}\": un solo intervallo {A-B} per serie"},
        {"A{1-x}", "39",
         u"serie \"A{1-x}\": intervallo non valido: atteso {A-B}, A e B numeri interi (per una "
         u"\"{\" nel codice scrivi \"{{\")"},
        {"A{1-2", "39",
         u"serie \"A{1-2\": intervallo non valido: atteso {A-B}, A e B numeri interi (per una "
         u"\"{\" nel codice scrivi \"{{\")"},
        {"A{-2}", "39",
         u"serie \"A{-2}\": intervallo non valido: atteso {A-B}, A e B numeri interi (per una "
         u"\"{\" nel codice scrivi \"{{\")"},
        {"A}{1-2}", "39",
         u"serie \"A}{1-2}\": \"}\" senza \"{\" (per una \"}\" nel codice scrivi \"}}\")"},
        {"A?{1-2}", "128B",
         u"serie \"A?{1-2}\": \"?\" solo in fondo, per la cifra di controllo (per un \"?\" nel "
         u"codice scrivi \"??\")"},
        // UPC-A computes its own check digit; the others have none.
        {"0{1-2}?", "UPC/A",
         u"serie \"0{1-2}?\": la cifra di controllo calcolata \"?\" vale solo per i tipi 32, "
         u"EAN8, EAN13"},
        {"0{1-2}?", "39",
         u"serie \"0{1-2}?\": la cifra di controllo calcolata \"?\" vale solo per i tipi 32, "
         u"EAN8, EAN13"},
        {"{1-1234567890123456789}", "39",
         u"serie \"{1-1234567890123456789}\": al massimo 18 cifre per numero"},
        {"{0-100000}", "39",
         u"serie \"{0-100000}\": la serie supera il limite di 100.000 codici: ne chiede 100001"},
        {"{999999999999999999-0}", "39",
         u"serie \"{999999999999999999-0}\": la serie supera il limite di 100.000 codici: ne "
         u"chiede 1000000000000000000"},
    };
    for (const auto& k : casi) {
        const elenco_codici e = genera_serie(QString::fromUtf8(k.schema), regole_di(k.tipo));
        EXPECT_EQ(e.errore, QString::fromUtf16(k.errore)) << k.schema;
        EXPECT_TRUE(e.illeggibile) << k.schema;
        EXPECT_TRUE(e.righe.empty()) << k.schema;
    }
    // The limit itself is a series.
    EXPECT_EQ(genera_serie(QStringLiteral("{1-100000}"), regole_di("39")).righe.size(), 100000u);
}

TEST(serie, esame_come_un_elenco) {
    // Every code passes the code field's checks; the first refusal names the code.
    const regole_codifica ean = regole_di("EAN13");
    const esame_elenco buona =
        esamina_elenco(genera_serie(QStringLiteral("8001234{00001-00500}?"), ean), ean);
    EXPECT_EQ(buona.primo_rifiuto, u"");
    EXPECT_TRUE(buona.cifre_errate.empty());
    EXPECT_EQ(buona.etichette, 500);
    EXPECT_EQ(buona.voci.back().codice(), u"8001234005009");

    // Padded to three digits, every code is one digit too long.
    const esame_elenco lunga =
        esamina_elenco(genera_serie(QStringLiteral("80012340000{98-100}"), ean), ean);
    EXPECT_EQ(lunga.primo_rifiuto, u"codice 80012340000098: al massimo 13 caratteri");
    EXPECT_EQ(
        esamina_elenco(genera_serie(QStringLiteral("800123400{01-02}?"), ean), ean).primo_rifiuto,
        u"codice 800123400011: Codice non di 13 cifre");
    // Digits typed without "?": their wrong check digits are the one question, as for a list.
    const esame_elenco cifre =
        esamina_elenco(genera_serie(QStringLiteral("800123400001{0-1}"), ean), ean);
    EXPECT_EQ(cifre.primo_rifiuto, u"");
    ASSERT_EQ(cifre.cifre_errate.size(), 1u); // 8001234000011 is right
    EXPECT_EQ(cifre.cifre_errate[0].codice, u"8001234000010");

    // Letters where the type takes digits only.
    const regole_codifica i25 = regole_di("2/5INT");
    EXPECT_EQ(esamina_elenco(genera_serie(QStringLiteral("A{10-11}"), i25), i25).primo_rifiuto,
              u"codice A10: Codice non totalmente numerico");

    // Copies for each code, with the copies field's rule.
    const regole_codifica c39 = regole_di("39");
    EXPECT_EQ(esamina_elenco(genera_serie(QStringLiteral("A{1-3}"), c39, QStringLiteral("4")), c39)
                  .etichette,
              12);
    EXPECT_EQ(esamina_elenco(genera_serie(QStringLiteral("A{1-3}"), c39), c39).etichette, 3);
    EXPECT_EQ(esamina_elenco(genera_serie(QStringLiteral("A{1-3}"), c39, QStringLiteral("0")), c39)
                  .primo_rifiuto,
              u"codice A1, copie: Numero copie per codice non ammesso");
}
