// GS1 element strings: our checks (naming the AI) before the encoder's, and the symbols made
// of them.
#include "encoding/codifica.h"
#include "encoding/gs1.h"

#include <gtest/gtest.h>

TEST(gs1, stringhe_buone_e_cattive_con_i_loro_messaggi) {
    const struct {
        const char16_t* stringa;
        const char16_t* errore; // empty: accepted
        int cifra;              // the right check digit when the typed one is wrong
    } casi[] = {
        // The pharmacy pack: product, expiry, batch, serial (GS1 GenSpecs 2.1.2, worked example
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
        {u"(16)271200", u"AI (16): data \"271200\" non valida (AAMMGG)", -1},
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

TEST(gs1, il_codificatore_controlla_cio_che_noi_non_conosciamo) {
    // An AI our table does not hold is the library's to judge; its refusal keeps its own words.
    const risultato_codifica r = codifica(*riga_del_codice(u"GS1DM"), u"(88)12");
    ASSERT_FALSE(r.valido());
    EXPECT_EQ(r.messaggio, u"Codice rifiutato dal codificatore (Error 260: Invalid AI (88))");
    EXPECT_TRUE(codifica(*riga_del_codice(u"GS1DM"), u"(8008)2712311200").valido());
    // GS1-128 holds at most 48 characters of data.
    const risultato_codifica lungo = codifica(
        *riga_del_codice(u"GS1128"),
        u"(01)08012345678907(10)AAAAAAAAAAAAAAAAAAAA(21)AAAAAAAAAAAAAAAAAAAA(22)AAAAAAAAAAAAAAA");
    ASSERT_FALSE(lungo.valido());
    EXPECT_TRUE(lungo.messaggio.startsWith(u"Codice troppo lungo per il simbolo ("))
        << lungo.messaggio.toStdString();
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
    EXPECT_EQ(
        codifica(dm, u"abcdefghijklmnopqrstu", o).messaggio,
        u"Codice troppo lungo per un Data Matrix 10x10 (Error 522: Input too long for selected "
        u"symbol size)");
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
