#include "encoding/controlli_codice.h"

#include <gtest/gtest.h>

namespace {
regole_codifica regole(int voce) {
    return ricava_tipo_codifica(voci_tipo_codifica[std::size_t(voce)]);
}
constexpr int barre = 0, interleaved = 2, c39 = 3, c32 = 4, ean8 = 5, ean13 = 6, c128 = 8, dm = 9,
              gs1dm = 10, qr = 11;
} // namespace

TEST(codice_KeyPress, filtro_e_maiuscole_per_tipo) {
    struct caso {
        int voce;
        char32_t tasto;
        char32_t inserito; // 0: refused with a beep
    };
    const caso casi[] = {
        {ean13, U'a', 0},
        {ean13, U' ', 0},
        {ean13, U'7', U'7'},
        {ean13, 8, 8},
        {ean13, 13, 0},
        {ean13, 22, 0}, // Enter and Ctrl+V are refused too
        {c39, U'a', U'A'},
        {c39, U'z', U'Z'},
        {c39, U'é', U'é'},
        {c39, U'*', U'*'},
        {c128, U'a', U'a'},
        {c32, U'x', 0},
        {barre, U'5', U'5'},
        // Data Matrix and QR Code take any text as typed; only control characters are refused,
        // and GS1 element strings refuse them too.
        {dm, U'a', U'a'},
        {dm, U'é', U'é'},
        {qr, U'€', U'€'},
        {qr, U'日', U'日'},
        {dm, 13, 0},
        {qr, 22, 0},
        {dm, 0x9B, 0},
        {gs1dm, U'(', U'('},
        {gs1dm, U'a', U'a'},
        {gs1dm, 9, 0},
        {dm, 8, 8},
    };
    for (const caso& c : casi) {
        const tasto_filtrato t = codice_KeyPress(c.tasto, regole(c.voce));
        EXPECT_EQ(t.carattere, c.inserito) << c.voce << " " << unsigned(c.tasto);
        EXPECT_EQ(t.segnale_acustico, c.inserito == 0) << c.voce << " " << unsigned(c.tasto);
    }
}

TEST(codice_Validate, messaggi_in_ordine) {
    struct caso {
        int voce;
        QString testo;
        const char16_t* avviso;
    };
    const caso casi[] = {
        {ean13, QStringLiteral("   "), u"Codice non indicato"},
        {c39, QStringLiteral("\t"), u"Codice non indicato"},
        {c128, QString(QChar(0)) + QStringLiteral("ab"), u"Codice non indicato"},
        {ean13, QStringLiteral("123456789012"), u"Codice non di 13 cifre"},
        {ean13, QStringLiteral("4006381333931"), u""},
        {interleaved, QStringLiteral("123"),
         u"Codice con un numero di cifre dispari, devono essere pari"},
        {interleaved, QStringLiteral("1234"), u""},
        {barre, QStringLiteral("123456789012345"), u"Codice non totalmente numerico"},
        // Not empty once cleaned, but the digits check reads the text as typed.
        {ean8, QStringLiteral(" 1234567"), u"Codice non totalmente numerico"},
        {c39, QStringLiteral("ABC"), u""},
        {c39, QStringLiteral(" A "), u""},
    };
    for (const caso& c : casi)
        EXPECT_EQ(codice_Validate(c.testo, regole(c.voce)), QString::fromUtf16(c.avviso))
            << c.voce << " [" << c.testo.toStdString() << "]";
    // A fixed length that is not digits only speaks of characters.
    regole_codifica r = regole(c39);
    r.lunghezza_fissa = 5;
    EXPECT_EQ(codice_Validate(QStringLiteral("ABC"), r), u"Codice non di 5 caratteri");
    r.lunghezza_fissa = 0;
    r.lunghezza_pari = true;
    EXPECT_EQ(codice_Validate(QStringLiteral("ABC"), r),
              u"Codice con un numero di caratteri dispari, devono essere pari");
}
