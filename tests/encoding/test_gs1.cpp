// GS1 element strings: our checks (naming the AI) before the encoder's, and the symbols made
// of them.
#include "encoding/codifica.h"
#include "encoding/gs1.h"

#include <gtest/gtest.h>

#include <zint.h>

#include <memory>

TEST(gs1, stringhe_buone_e_cattive_con_i_loro_messaggi) {
    const struct {
        const char16_t* stringa;
        const char16_t* errore; // empty: accepted
        int cifra;              // the right check digit when the typed one is wrong
    } casi[] = {
        // The pharmacy pack: product, expiry, batch, serial (GS1 standard 2.1.2, worked example
        // GTIN 08012345678907: 0*3+8+0*3+1+2*3+3+4*3+5+6*3+7+8*3+9+0*3 = 93, check digit 7).
        {u"(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1", u"", -1},
        {u"(01)08012345678907(17)271200", u"", -1},     // day 00: only the month known
        {u"(00)380123451234567891", u"", -1},           // SSCC, check digit 1
        {u"(01)08012345678907(21)abc-/.%&*+", u"", -1}, // GS1's own characters, lower case
        {u"(01)08012345678907(3103)001250", u"", -1},   // net weight, kg with 3 decimals
        {u"(01)08012345678904(17)271231", u"", 7},      // a wrong digit is a question
        {u"(00)380123451234567890", u"", 1},
        {u"", u"Stringa GS1 vuota", -1},
        {u"01)08012345678907", u"La stringa GS1 comincia con un AI tra parentesi, come (01)", -1},
        {u"(01", u"AI \"(01\" senza la parentesi di chiusura", -1},
        {u"(01(17)271231", u"AI \"(01\" senza la parentesi di chiusura", -1},
        {u"(1)123", u"AI \"(1)\" non valido: da 2 a 4 cifre tra parentesi", -1},
        {u"(0A)123", u"AI \"(0A)\" non valido: da 2 a 4 cifre tra parentesi", -1},
        {u"(01)(17)271231", u"AI (01): manca il dato", -1},
        {u"(10)AB)C", u"AI (10): le parentesi non possono stare nei dati", -1},
        {u"(01)0801234567890", u"AI (01): deve avere 14 cifre, ne ha 13", -1},
        {u"(01)0801234567890A", u"AI (01): sono ammesse solo cifre", -1},
        {u"(00)38012345123456789", u"AI (00): deve avere 18 cifre, ne ha 17", -1},
        {u"(10)123456789012345678901", u"AI (10): al massimo 20 caratteri, ne ha 21", -1},
        {u"(21)LOTTO 1", u"AI (21): carattere \" \" non ammesso nei dati GS1", -1},
        {u"(21)città", u"AI (21): carattere \"à\" non ammesso nei dati GS1", -1},
        {u"(17)271232", u"AI (17): data \"271232\" non valida (AAMMGG, giorno 00 se manca)", -1},
        {u"(17)271301", u"AI (17): data \"271301\" non valida (AAMMGG, giorno 00 se manca)", -1},
        {u"(11)270229", u"AI (11): data \"270229\" non valida (AAMMGG, giorno 00 se manca)", -1},
        {u"(11)280229", u"", -1}, // 2028 is a leap year
        // AI 16 (sell by) is N6 YYMMD0 like 15 and 17 (GS1 standard 3.4.4).
        {u"(16)271200", u"", -1},
        {u"(16)271232", u"AI (16): data \"271232\" non valida (AAMMGG, giorno 00 se manca)", -1},
        // AI 8010 takes GS1's 39 characters, # among them (GS1 standard 3.9.9, CSET 39).
        {u"(8010)0401234#AB-/1", u"", -1}, // its company prefix first
        {u"(8010)ab12",
         u"AI (8010): carattere \"a\" non ammesso (solo cifre, lettere maiuscole, # - /)", -1},
        {u"(8010)AB%12",
         u"AI (8010): carattere \"%\" non ammesso (solo cifre, lettere maiuscole, # - /)", -1},
        // The check digits of every key, in the parts that carry them (digits computed by the
        // GS1 modulo-10 rule, as in the GTIN example above).
        {u"(253)4012345678901ABC", u"", -1}, // GDTI N13 + serial X..17
        {u"(253)4012345678902ABC", u"", 1},
        {u"(255)40123456789011234", u"", -1}, // GCN N13 + serial N..12
        {u"(255)40123456789031234", u"", 1},
        {u"(8003)04012345678901A1", u"", -1}, // GRAI N14 + serial X..16
        {u"(8003)04012345678909A1", u"", 1},
        {u"(8006)080123456789070102", u"", -1}, // ITIP N14 + piece N2 + total N2
        {u"(8006)080123456789000102", u"", 7},
        {u"(8026)080123456789010102", u"", 7},
        {u"(402)40123456789012345", u"", 9},   // GSIN N17
        {u"(414)4012345678902", u"", 1},       // GLN
        {u"(8017)401234567890123451", u"", 0}, // GSRN
        {u"(253)401234567890", u"AI (253): almeno 13 caratteri, ne ha 12", -1},
        {u"(253)40123456789A1", u"AI (253): le posizioni da 1 a 13 sono solo cifre", -1},
        {u"(255)40123456789011234567890123", u"AI (255): al massimo 25 cifre, ne ha 26", -1},
        // Dates with a time, and times (GS1 standard 3.8.x: 7003 YYMMDDHHMM, 8008 YYMMDDHH[MMSS]).
        {u"(7003)2712312359", u"", -1},
        {u"(7003)2712312460", u"AI (7003): ora \"2460\" non valida (HHMM)", -1},
        {u"(8008)2712312359", u"", -1},
        {u"(8008)27123124", u"AI (8008): data e ora \"27123124\" non valide (AAMMGGHH)", -1},
        {u"(7007)271201271231", u"", -1}, // a range of harvest dates
        {u"(7007)271201271232", u"AI (7007): data \"271232\" non valida (AAMMGG)", -1},
        {u"(4324)2712001200", u"", -1}, // not before: day 00, noon
        // An AI the GS1 tables do not have.
        {u"(88)12", u"AI (88): identificatore di applicazione sconosciuto", -1},
        {u"(010)08012345678907", u"AI (010): identificatore di applicazione sconosciuto", -1},
        {u"(17)2712", u"AI (17): deve avere 6 cifre, ne ha 4", -1},
        // A faulty string asks nothing about its digits: it is refused.
        {u"(01)08012345678904(17)271232",
         u"AI (17): data \"271232\" non valida (AAMMGG, giorno 00 se manca)", -1},
    };
    for (const auto& c : casi) {
        const QString s = QString::fromUtf16(c.stringa);
        SCOPED_TRACE(s.toStdString());
        const esame_gs1 e = esamina_gs1(s);
        EXPECT_EQ(e.errore, QString::fromUtf16(c.errore));
        EXPECT_EQ(e.cifra_corretta, c.cifra);
        if (e.valido()) {
            EXPECT_EQ(gs1_tra_parentesi(e.elementi), s);
        }
        // The encoders refuse with the same message, or make the symbol.
        for (const char16_t* tipo : {u"GS1DM", u"GS1128"}) {
            const riga_tipo_codifica& t = *riga_del_codice(tipo);
            const risultato_codifica r = codifica(t, s);
            if (e.valido()) {
                EXPECT_TRUE(r.valido()) << r.messaggio.toStdString();
                EXPECT_EQ(r.testo, s);
            } else {
                EXPECT_EQ(r.messaggio, e.errore);
            }
            EXPECT_EQ(cifra_da_correggere(t, s), c.cifra);
        }
    }
}

// Every wrong check digit of a string in one question, each with its AI; the symbol is made
// with the digits as typed.
TEST(gs1, tutte_le_cifre_errate_in_una_domanda) {
    const esame_gs1 tre =
        esamina_gs1(u"(01)08012345678904(8003)04012345678909A1(414)4012345678902");
    ASSERT_EQ(tre.cifre_errate.size(), 3u);
    EXPECT_EQ(testo_cifre_corrette(tre),
              u"le cifre corrette sono 7 nell'AI (01), 1 nell'AI (8003) e 1 nell'AI (414)");
    EXPECT_EQ(gs1_tra_parentesi(con_cifra_corretta(tre.elementi, tre)),
              u"(01)08012345678907(8003)04012345678901A1(414)4012345678901");
    const QString s = QStringLiteral("(01)08012345678904(8003)04012345678909A1");
    const esame_gs1 e = esamina_gs1(s);
    ASSERT_TRUE(e.valido()) << e.errore.toStdString();
    EXPECT_EQ(testo_cifre_corrette(e), u"le cifre corrette sono 7 nell'AI (01) e 1 nell'AI (8003)");
    for (const char16_t* tipo : {u"GS1DM", u"GS1128"}) {
        const riga_tipo_codifica& t = *riga_del_codice(tipo);
        EXPECT_EQ(testo_cifra_da_correggere(t, s), testo_cifre_corrette(e));
        const risultato_codifica r = codifica(t, s);
        EXPECT_TRUE(r.valido()) << r.messaggio.toStdString();
        EXPECT_EQ(r.testo, s);
    }
    EXPECT_EQ(testo_cifra_da_correggere(*riga_del_codice(u"GS1DM"), u"(01)08012345678904"),
              u"la cifra corretta è 7");
    EXPECT_EQ(testo_cifra_da_correggere(*riga_del_codice(u"EAN13"), u"8012345678904"),
              u"la cifra corretta è 7");
    EXPECT_TRUE(
        testo_cifra_da_correggere(*riga_del_codice(u"GS1DM"), u"(01)08012345678907").isEmpty());
}

TEST(gs1, il_codificatore_in_italiano) {
    const riga_tipo_codifica& dm = *riga_del_codice(u"GS1DM");
    const riga_tipo_codifica& g128 = *riga_del_codice(u"GS1128");
    EXPECT_TRUE(codifica(dm, u"(8008)2712311200").valido());
    // GS1-128 holds at most 48 data characters, the AIs' digits counted (GS1 standard 5.4.1):
    // 2+14 + 2+20 + 2+12 = 52.
    const risultato_codifica lungo =
        codifica(g128, u"(01)08012345678907(10)AAAAAAAAAAAAAAAAAAAA(21)AAAAAAAAAAAA");
    EXPECT_EQ(lungo.messaggio, u"GS1-128: al massimo 48 caratteri di dati (AI compresi), ne ha 52");
    EXPECT_TRUE(codifica(g128, u"(01)08012345678907(10)AAAAAAAAAAAAAAAAAAAA(21)AAAAAAAA").valido());
    // What only the library checks (a country code of ISO 3166) is refused by its AI, in Italian.
    const risultato_codifica paese = codifica(dm, u"(01)08012345678907(422)999");
    EXPECT_EQ(paese.messaggio, u"AI (422): dato non ammesso dalle regole GS1 (999)");
    EXPECT_TRUE(codifica(dm, u"(01)08012345678907(422)380").valido());
}

TEST(gs1, come_lo_trasmette_un_lettore) {
    // The group separator after the elements of no predefined length (10, 21), never at the end.
    const esame_gs1 e = esamina_gs1(u"(01)08012345678907(10)L1(17)271231(21)S1");
    EXPECT_EQ(gs1_con_separatore(e.elementi), QStringLiteral("0108012345678907") +
                                                  QStringLiteral("10L1") + QChar(29) +
                                                  QStringLiteral("1727123121S1"));
    EXPECT_EQ(gs1_con_separatore(esamina_gs1(u"(00)380123451234567891").elementi),
              u"00380123451234567891");
}

TEST(simboli_zint, scelte_e_rifiuti) {
    const riga_tipo_codifica& dm = *riga_del_codice(u"DM");
    const riga_tipo_codifica& qr = *riga_del_codice(u"QR");
    // Left to itself a Data Matrix is the smallest square that holds the text; a size asked for
    // is kept, rectangles too.
    EXPECT_EQ(codifica(dm, u"abc").matrice.righe, 10);
    EXPECT_EQ(codifica(dm, u"abc").matrice.colonne, 10);
    opzioni_simbolo o;
    o.righe_dm = 8;
    o.colonne_dm = 18;
    EXPECT_EQ(codifica(dm, u"abc", o).matrice.righe, 8);
    EXPECT_EQ(codifica(dm, u"abc", o).matrice.colonne, 18);
    o.righe_dm = o.colonne_dm = 10;
    EXPECT_EQ(codifica(dm, u"abcdefghijklmnopqrstu", o).messaggio,
              u"Codice troppo lungo per un Data Matrix 10x10");
    // A higher QR level needs more modules for the same text.
    opzioni_simbolo h;
    h.livello_qr = 4;
    const QString testo = QStringLiteral("Lotto 2027-12, confezione 0001 di 0500");
    EXPECT_GT(codifica(qr, testo, h).matrice.colonne, codifica(qr, testo).matrice.colonne);
    // Any text as typed, in UTF-8; control characters refused.
    EXPECT_TRUE(codifica(qr, u"Città € 日本").valido());
    EXPECT_EQ(motivo_codifica(codifica(dm, u"a\tb"), 0), u"Carattere peso 009 non ammesso");
    EXPECT_EQ(motivo_codifica(codifica(qr, QStringLiteral("a") + QChar(0)), 0),
              u"Carattere peso 000 non ammesso");
    // A C1 control has no Windows-1252 code: it is named by its own number, not as "?" (063).
    EXPECT_EQ(motivo_codifica(codifica(dm, QStringLiteral("a") + QChar(0x85)), 0),
              u"Carattere U+0085 non ammesso");
    EXPECT_EQ(motivo_codifica(codifica(qr, QStringLiteral("a") + QChar(0x9F)), 0),
              u"Carattere U+009F non ammesso");
    // The library's refusals are ours, naming the option in play.
    opzioni_simbolo livello_h;
    livello_h.livello_qr = 4;
    EXPECT_EQ(codifica(qr, QString(3000, u'a'), livello_h).messaggio,
              u"Codice troppo lungo per un QR Code di livello H");

    int r = 0, c = 0;
    EXPECT_TRUE(dimensione_dm_da_testo(u"16x48", r, c));
    EXPECT_EQ(r, 16);
    EXPECT_EQ(c, 48);
    EXPECT_TRUE(dimensione_dm_da_testo(u"144X144", r, c));
    for (const char16_t* no : {u"11x11", u"x10", u"10x", u"10", u"8x48", u"10x10x10", u""})
        EXPECT_FALSE(dimensione_dm_da_testo(no, r, c)) << QString::fromUtf16(no).toStdString();
    EXPECT_EQ(livello_qr_da_testo(u"q"), 3);
    EXPECT_EQ(livello_qr_da_testo(u"H"), 4);
    EXPECT_EQ(livello_qr_da_testo(u"X"), 0);
    EXPECT_EQ(livello_qr_da_testo(u"LM"), 0);
}

// Our table holds every AI the encoder library knows, and no other: each 2- to 4-digit AI is
// asked of libzint (its "Invalid AI" refusal, error 260, is the one that says it does not
// know it) and of our checks. The library reads "(010)" as AI 10; GS1 has no such AI.
TEST(gs1, ogni_ai_del_codificatore_nella_tabella) {
    int conosciuti = 0;
    for (int cifre = 2; cifre <= 4; ++cifre)
        for (int n = 0; n < (cifre == 2 ? 100 : cifre == 3 ? 1000 : 10000); ++n) {
            const QString ai = QString::number(n).rightJustified(cifre, u'0');
            if (cifre > 2 && ai.startsWith(u'0')) continue;
            const QByteArray dati = "(" + ai.toLatin1() + ")1";
            std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(),
                                                                   ZBarcode_Delete);
            z->symbology = BARCODE_GS1_128;
            z->input_mode = GS1_MODE | GS1PARENS_MODE;
            ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dati.data()),
                            int(dati.size()));
            const bool dello_zint = !QByteArray(z->errtxt).startsWith("Error 260");
            const bool nostro =
                !esamina_gs1(QString::fromLatin1(dati)).errore.contains(u"sconosciuto");
            EXPECT_EQ(nostro, dello_zint) << ai.toStdString();
            conosciuti += dello_zint;
        }
    EXPECT_GT(conosciuti, 400);
}
