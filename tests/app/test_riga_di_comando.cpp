// ktp0strv run from the command line as a user would: the built executable, its exit status,
// its standard error and the files it leaves.
#include "support/decodifica.h"
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTextStream>

namespace {

// Names without their path, hidden files included, so a temporary file left beside the output
// shows up in the comparison. Subfolders are not listed.
QStringList file_in(const cartella_temporanea& c) {
    return QDir(c.cartella()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(riga_di_comando, pdf_del_foglio_predefinito) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("etichette.pdf"));
    const esecuzione e = esegui(
        {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.uscita, 0);
    EXPECT_EQ(e.errori, u"");
    EXPECT_EQ(e.uscita_normale, u""); // a file job says nothing
    EXPECT_EQ(pagine_pdf(pdf), 1);
    EXPECT_EQ(leggi(in_grigio(rasterizza_pdf(pdf, 300)), lettore::code39), "ABC123");
    EXPECT_EQ(file_in(c), QStringList{QStringLiteral("etichette.pdf")});

    const esecuzione venticinque =
        esegui({QStringLiteral("--codice=ABC123"), QStringLiteral("--copie"), QStringLiteral("25"),
                QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(venticinque.uscita, 0);
    EXPECT_EQ(pagine_pdf(pdf), 2); // the old file replaced
}

// One row and one column make each label a page of its own, so 3 copies give 3 pages. The bars are
// as high as the label, 25.4 mm, and this is accepted because the code in clear and the caption
// are both switched off.
TEST(riga_di_comando, una_etichetta_di_sole_barre_per_pagina) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("np.pdf"));
    const esecuzione e =
        esegui(QStringList{"--codice", "AB", "--copie", "3", "--righe", "1", "--colonne", "1",
                           "--margine-alto", "0", "--altezza-etichetta", "25.4", "--altezza-barre",
                           "25.4", "--senza-codice-in-chiaro", "--senza-didascalia", "--pdf"} +
               QStringList{pdf});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 3);
}

// The preview written as an image goes through the same decoder as the PDF. The type is given in
// lower case here and in capitals in other tests: both spellings are accepted.
TEST(riga_di_comando, png_dell_anteprima) {
    cartella_temporanea c;
    const QString png = c.file(QStringLiteral("foglio.png"));
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("ean13"), QStringLiteral("--codice"),
                QStringLiteral("4006381333931"), QStringLiteral("--dpi"), QStringLiteral("300"),
                QStringLiteral("--png"), png});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    const QImage figura(png);
    // A missing or unreadable file gives a null image, and the checks below would then say nothing
    // useful, so the test stops here.
    ASSERT_FALSE(figura.isNull());
    // 210 / 25.4 x 300 is 2480.3 pixels; the tolerance of 2 leaves room for rounding to whole
    // pixels.
    EXPECT_NEAR(figura.width(), 210 / 25.4 * 300, 2); // an A4 page at 300 dpi
    // The last digit is the check digit: the first twelve weighted 1, 3, 1, 3... add up to 89, and
    // 1 more makes 90.
    EXPECT_EQ(leggi(in_grigio(figura), lettore::ean13), "4006381333931");
}

TEST(riga_di_comando, rifiuti) {
    const struct {
        QStringList argomenti;
        int uscita;
        const char16_t* errori; // exact; nullptr: only its start is checked
        const char16_t* inizio;
    } casi[] = {
        {{"--codice", "ABC", "--altezza-etichetta", "0"},
         1,
         u"Altezza etichetta non ammessa\n",
         nullptr},
        {{"--codice", "ABC", "--righe", "0"},
         1,
         u"Num.etichette in verticale non ammesso\n",
         nullptr},
        {{"--codice", "ABC", "--modulo", "0,0"},
         1,
         u"Larghezza barre strette (Modulo) non ammessa\n",
         nullptr},
        {{"--codice", ""}, 1, u"Codice non indicato\n", nullptr},
        {{"--tipo", "EAN13", "--codice", "123456789012"}, 1, u"Codice non di 13 cifre\n", nullptr},
        {{"--tipo", "2/5INT", "--codice", "123"},
         1,
         u"Codice con un numero di cifre dispari, devono essere pari\n",
         nullptr},
        // The window's order: the code field comes before the multipliers and the copies.
        {{"--codice", "", "--copie", "0"}, 1, u"Codice non indicato\n", nullptr},
        {{"--codice", "ABC", "--descrizione", "x", "--font-descrizione", "0"},
         1,
         u"Moltiplicatore Font non ammesso\n",
         nullptr},
        {{"--codice", "ABC", "--copie", "0"}, 1, u"Numero copie per codice non ammesso\n", nullptr},
        {{"--codice", "AB*1"}, 1, u"Carattere peso 042 non ammesso\nAB*1\n", nullptr},
        {{"--codice", "ABC1234567"},
         1,
         u"Le dimensioni del codice a barre:\nABC1234567\nsuperano la/le dimensione/i "
         u"dell'etichetta.\n\nIntendi procedere ugualmente?\nrisposta: No; --procedi per "
         u"rispondere Sì\n",
         nullptr},
        {{"--tipo", "EAN13", "--codice", "4006381333932"},
         1,
         u"Cifra di controllo errata nel codice:\n4006381333932\nla cifra corretta è 1\n\n"
         u"Intendi procedere ugualmente?\nrisposta: No; --procedi per rispondere Sì\n",
         nullptr},
        {{"--codice", "ABC", "--sconosciuta"},
         2,
         nullptr,
         u"ktp0strv: Opzione sconosciuta 'sconosciuta'."},
        {{"--codice", "ABC", "--tipo", "93"},
         2,
         nullptr,
         u"ktp0strv: tipo di codifica sconosciuto: 93"},
        {{"--codice", "ABC", "--righe", "100"},
         2,
         nullptr,
         u"ktp0strv: --righe: al massimo 2 caratteri"},
        {{"--codice", "ABC", "--pagina", "B99"},
         2,
         nullptr,
         u"ktp0strv: formato di pagina sconosciuto"},
        {{"--codice", "ABC", "--angoli", "--senza-angoli"},
         2,
         nullptr,
         u"ktp0strv: --angoli e --senza-angoli"},
        {{"--codice", "ABC", "in-piu"}, 2, nullptr, u"ktp0strv: argomento non previsto: in-piu"},
        // Numbers on the command line are strict: anything else is a malformed command line.
        {{"--codice", "ABC", "--copie", "1e6"},
         2,
         nullptr,
         u"ktp0strv: --copie: numero non valido: 1e6"},
        {{"--codice", "ABC", "--copie", "9e9"},
         2,
         nullptr,
         u"ktp0strv: --copie: numero non valido: 9e9"},
        {{"--codice", "ABC", "--copie", "0x9"},
         2,
         nullptr,
         u"ktp0strv: --copie: numero non valido: 0x9"},
        {{"--codice", "ABC", "--larghezza-etichetta", "1e6"},
         2,
         nullptr,
         u"ktp0strv: --larghezza-etichetta: numero non valido: 1e6"},
        {{"--codice", "ABC", "--margine-alto", "12 mm"},
         2,
         nullptr,
         u"ktp0strv: --margine-alto: numero non valido: 12 mm"},
        {{"--codice", "ABC", "--modulo", "1,2,3"},
         2,
         nullptr,
         u"ktp0strv: --modulo: numero non valido: 1,2,3"},
        {{"--codice", "ABC", "--righe", "2,5"},
         2,
         nullptr,
         u"ktp0strv: --righe: numero non valido: 2,5"},
        {{"--codice", "ABC", "--righe", "ab"},
         2,
         nullptr,
         u"ktp0strv: --righe: numero non valido: ab"},
        {{"--codice", "ABC", "--dpi", "300.5"},
         2,
         nullptr,
         u"ktp0strv: --dpi: numero non valido: 300.5"},
        {{"--codice", "ABC", "--dpi", "-300"},
         2,
         nullptr,
         u"ktp0strv: --dpi: numero non valido: -300"},
        {{"--codice", "ABC", "--dimensione-font", "1e1"},
         2,
         nullptr,
         u"ktp0strv: --dimensione-font: numero non valido: 1e1"},
        {{"--codice", "ABC", "--dimensione-font", "-10"},
         2,
         nullptr,
         u"ktp0strv: --dimensione-font: numero non valido: -10"},
        // No labels is never a success: a negative count is refused as 0 is.
        {{"--codice", "ABC", "--copie", "-5"},
         1,
         u"Numero copie per codice non ammesso\n",
         nullptr},
    };
    for (const auto& caso : casi) {
        for (const char* destinazione : {"--pdf", "--png"}) {
            cartella_temporanea c;
            const QString file = c.file(QStringLiteral("esistente"));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("vecchio");
            }
            const esecuzione e =
                esegui(caso.argomenti + QStringList{QString::fromUtf8(destinazione), file});
            SCOPED_TRACE(caso.argomenti.join(u' ').toStdString() + " " + destinazione);
            EXPECT_EQ(e.uscita, caso.uscita);
            if (caso.errori)
                EXPECT_EQ(e.errori, QString::fromUtf16(caso.errori));
            else
                EXPECT_TRUE(e.errori.startsWith(QString::fromUtf16(caso.inizio)))
                    << e.errori.toStdString();
            // Nothing half-written: the old file as it was, and nothing beside it.
            EXPECT_EQ(file_in(c), QStringList{QStringLiteral("esistente")});
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "vecchio");
        }
    }
}

TEST(riga_di_comando, destinazione_e_percorsi) {
    const esecuzione senza = esegui({QStringLiteral("--codice"), QStringLiteral("ABC")});
    EXPECT_EQ(senza.uscita, 2);
    EXPECT_TRUE(senza.errori.startsWith(u"ktp0strv: indicare una destinazione"));
    // Two destinations: one only, not "give one".
    const esecuzione due =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--pdf"),
                QStringLiteral("x.pdf"), QStringLiteral("--png"), QStringLiteral("y.png")});
    EXPECT_EQ(due.uscita, 2);
    EXPECT_TRUE(due.errori.startsWith(u"ktp0strv: una destinazione sola: --pdf FILE, --png FILE o "
                                      u"--stampa, non più d'una insieme\n"))
        << due.errori.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("x.pdf")));
    for (const char* destinazione : {"--pdf", "--png"}) {
        const QString dove = QStringLiteral("/nonexistent-folder/etichette");
        const esecuzione e = esegui({QStringLiteral("--codice"), QStringLiteral("ABC"),
                                     QString::fromUtf8(destinazione), dove});
        EXPECT_EQ(e.uscita, 1);
        EXPECT_TRUE(
            e.errori.startsWith(QStringLiteral("Impossibile scrivere il file ") + dove + u':'))
            << e.errori.toStdString();
        EXPECT_FALSE(QFile::exists(dove));
    }
}

TEST(riga_di_comando, procedi_risponde_si) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("largo.pdf"));
    const esecuzione largo = esegui({QStringLiteral("--codice"), QStringLiteral("ABC1234567"),
                                     QStringLiteral("--procedi"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(largo.uscita, 0);
    EXPECT_TRUE(largo.errori.startsWith(u"Le dimensioni del codice a barre:"));
    EXPECT_EQ(pagine_pdf(pdf), 1);

    const QString ean = c.file(QStringLiteral("ean.pdf"));
    const esecuzione cifra = esegui({QStringLiteral("--tipo"), QStringLiteral("EAN13"),
                                     QStringLiteral("--codice"), QStringLiteral("4006381333932"),
                                     QStringLiteral("--procedi"), QStringLiteral("--pdf"), ean});
    EXPECT_EQ(cifra.uscita, 0);
    EXPECT_TRUE(cifra.errori.startsWith(u"Cifra di controllo errata nel codice:"));
    EXPECT_TRUE(cifra.errori.endsWith(u"Intendi procedere ugualmente?\nrisposta: Sì (--procedi)\n"))
        << cifra.errori.toStdString();
    EXPECT_EQ(pagine_pdf(ean), 1);
}

// A symbol exactly as wide as its label asks nothing, on any device: its width is compared at
// the precision of the label's (modules times width, e.g. 0.2 x 127 = 25.400000000000002).
TEST(riga_di_comando, esattamente_largo_come_l_etichetta) {
    // The values stay as text, so they reach the command line exactly as written here, with no
    // conversion to double and back.
    struct caso {
        const char* modulo;
        const char* codice;
        const char* larghezza; // modules x module width, from the Code 39 pattern
    };
    // With start and stop, a code of n characters has n + 2 symbols of 15 modules, with a gap of 1
    // between them: 16 x (n + 2) - 1. "A" has 47 modules, and 47 x 0.5 = 23.5 mm; "ABC123" has
    // 127, and 127 x 0.39 = 49.53 mm.
    const caso casi[] = {
        {"0.2", "ABC123", "25.4"}, {"0.5", "A", "23.5"},      {"0.33", "A", "15.51"},
        {"0.25", "ABCD", "23.75"}, {"0.1", "ABC123", "12.7"}, {"0.39", "ABC123", "49.53"},
    };
    cartella_temporanea c;
    for (const caso& k : casi) {
        // The order matters: the label's width is the sixth item, and it is replaced by index
        // further down.
        const QStringList lavoro{QStringLiteral("--codice"),
                                 QString::fromUtf8(k.codice),
                                 QStringLiteral("--modulo"),
                                 QString::fromUtf8(k.modulo),
                                 QStringLiteral("--larghezza-etichetta"),
                                 QString::fromUtf8(k.larghezza),
                                 QStringLiteral("--copie"),
                                 QStringLiteral("1")};
        // In each list the second item is the file, which the loop checks and removes. The two
        // resolutions of the image are there because rounding to the pixels of a device must not
        // bring the question up.
        const QStringList destinazioni[] = {
            {QStringLiteral("--pdf"), c.file(QStringLiteral("e.pdf"))},
            {QStringLiteral("--png"), c.file(QStringLiteral("e.png")), QStringLiteral("--dpi"),
             QStringLiteral("96")},
            {QStringLiteral("--png"), c.file(QStringLiteral("e.png")), QStringLiteral("--dpi"),
             QStringLiteral("203")},
        };
        for (const QStringList& d : destinazioni) {
            // No --procedi here: if the question were asked, the run would end with 1.
            const esecuzione e = esegui(lavoro + d);
            EXPECT_EQ(e.uscita, 0)
                << k.modulo << ' ' << k.codice << ' ' << d.join(' ').toStdString();
            EXPECT_EQ(e.errori, QString()) << k.modulo << ' ' << k.codice;
            EXPECT_TRUE(QFile::exists(d[1]));
            // The two image runs write to the same name: without this removal the second could
            // pass on the file left by the first.
            QFile::remove(d[1]);
        }
        // A hundredth of a millimetre narrower, the question comes back.
        const double stretta = QString::fromUtf8(k.larghezza).toDouble() - 0.01;
        // A copy, so that lavoro keeps the exact width.
        QStringList piu_stretta = lavoro;
        // Two decimals, as 25.39 for 25.4: the subtraction in binary can leave a tail of digits
        // that must not reach the command line.
        piu_stretta[5] = QString::number(stretta, 'f', 2);
        // One destination is enough here. The run has to stop at the question, with status 1.
        const esecuzione e = esegui(piu_stretta + destinazioni[0]);
        EXPECT_EQ(e.uscita, 1) << k.modulo << ' ' << k.codice;
        EXPECT_TRUE(e.errori.startsWith(u"Le dimensioni del codice a barre:"));
    }
}

// A font the system does not have is said, with the one drawn in its place; one it has, not.
TEST(riga_di_comando, font_sostituito_detto) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("f.pdf"));
    const esecuzione assente =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--font"),
                QStringLiteral("Nonexistent Font"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(assente.uscita, 0);
    EXPECT_EQ(assente.errori, u"font \"Nonexistent Font\" non trovato: si usa \"DejaVu Sans\"\n");
    QProcess caratteri;
    caratteri.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(caratteri.waitForFinished(60000));
    EXPECT_TRUE(caratteri.readAllStandardOutput().contains("DejaVuSans"));
    const esecuzione presente =
        esegui({QStringLiteral("--codice"), QStringLiteral("ABC"), QStringLiteral("--font"),
                QStringLiteral("Liberation Serif"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(presente.uscita, 0);
    EXPECT_EQ(presente.errori, u"");
}

// With no arguments the program opens its window: without a desktop to show it on, it says so
// in its own words and how to work without one, status 1, never Qt's abort.
TEST(riga_di_comando, la_finestra_senza_desktop) {
    const struct {
        const char* variabile;
        const char* valore; // nullptr: left out
    } casi[] = {
        {"DISPLAY", nullptr},
        {"DISPLAY", ":7391"}, // no X server there
        {"WAYLAND_DISPLAY", "ktp-nessuno"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.variabile) + "=" + (c.valore ? c.valore : "(none)"));
        QProcessEnvironment ambiente = ambiente_di_esecuzione();
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (c.valore)
            ambiente.insert(QString::fromLatin1(c.variabile), QString::fromLatin1(c.valore));
        const esecuzione e = esegui({}, ambiente);
        EXPECT_EQ(e.uscita, 1);
        EXPECT_EQ(e.errori,
                  u"ktp0strv: la finestra ha bisogno di un desktop, e qui non ce n'è uno "
                  u"raggiungibile (DISPLAY o WAYLAND_DISPLAY)\nSenza desktop le etichette si "
                  u"fanno dalla riga di comando, per esempio ktp0strv --codice ABC123 --pdf "
                  u"etichette.pdf (ktp0strv --help)\n");
    }
}

TEST(riga_di_comando, aiuto_e_versione) {
    // Neither a code nor a destination is needed: the version and the help answer by themselves,
    // on standard output and with status 0.
    const esecuzione v = esegui({QStringLiteral("--version")});
    EXPECT_EQ(v.uscita, 0);
    EXPECT_EQ(v.uscita_normale, u"KTP0STRV - Orzan Strivio 1.0.0\n");
    const esecuzione h = esegui({QStringLiteral("--help")});
    EXPECT_EQ(h.uscita, 0);
    // One name for each option the help has to mention. An option added to the program is not
    // checked until it is added here too.
    for (const char* opzione : {"--righe",
                                "--colonne",
                                "--altezza-etichetta",
                                "--larghezza-etichetta",
                                "--margine-alto",
                                "--margine-sinistro",
                                "--distanza-verticale",
                                "--distanza-orizzontale",
                                "--tipo",
                                "--modulo",
                                "--altezza-barre",
                                "--angoli",
                                "--codice-in-chiaro",
                                "--codice-sotto",
                                "--didascalia",
                                "--codice",
                                "--descrizione",
                                "--varie",
                                "--libero1",
                                "--font-libero3",
                                "--copie",
                                "--font",
                                "--dimensione-font",
                                "--pdf",
                                "--png",
                                "--dpi",
                                "--pagina",
                                "--stampa",
                                "--stampante",
                                "--procedi"})
        EXPECT_TRUE(h.uscita_normale.contains(QString::fromUtf8(opzione))) << opzione;
    // The help shows default values too, in Italian.
    EXPECT_TRUE(h.uscita_normale.contains(u"(predefinito: 10)"));
    EXPECT_TRUE(h.uscita_normale.contains(u"nessun segno agli angoli di ogni etichetta"));
    // The text for the negative form of an option must agree in number: "nessun" goes with the
    // singular "segno".
    EXPECT_FALSE(h.uscita_normale.contains(u"nessun segni"));
    // Qt's own words in Italian too, whatever the system's language (LC_ALL=C here).
    EXPECT_TRUE(h.uscita_normale.startsWith(u"Utilizzo: ")) << h.uscita_normale.toStdString();
    // The line breaks on both sides make sure that this is the heading of the list, not the word
    // in the middle of a sentence.
    EXPECT_TRUE(h.uscita_normale.contains(u"\nOpzioni:\n"));
}

TEST(riga_di_comando, senza_le_traduzioni_di_qt) {
    // A copy of the program beside a qt.conf that points Qt's translations to an empty
    // folder: it runs, in Qt's English.
    cartella_temporanea c;
    // Qt looks for qt.conf in the folder of the executable, so the program has to be copied: a
    // file beside the real one would change the other tests.
    const QString copia = c.file(QStringLiteral("ktp0strv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KTP_ESEGUIBILE), copia));
    // It exists but holds nothing, so Qt's translation files are not found there.
    QDir(c.cartella()).mkdir(QStringLiteral("vuota"));
    {
        // The block closes the file before the copy of the program is started and reads it.
        QFile conf(c.file(QStringLiteral("qt.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // Prefix, plugins and libraries are those of the Qt this test runs with, so the copy still
        // finds what it needs to start. The translations are the one path that leads elsewhere.
        QTextStream(&conf) << "[Paths]\nPrefix=" << QLibraryInfo::path(QLibraryInfo::PrefixPath)
                           << "\nPlugins=" << QLibraryInfo::path(QLibraryInfo::PluginsPath)
                           << "\nLibraries=" << QLibraryInfo::path(QLibraryInfo::LibrariesPath)
                           << "\nTranslations=" << c.file(QStringLiteral("vuota")) << '\n';
    }
    const esecuzione h = esegui_programma(copia, {QStringLiteral("--help")});
    EXPECT_EQ(h.uscita, 0);
    // "Usage: " is the source text of Qt's own parser, shown when no translation is loaded. With
    // the translations it is "Utilizzo: ".
    EXPECT_TRUE(h.uscita_normale.startsWith(u"Usage: ")) << h.uscita_normale.toStdString();
    const QString pdf = c.file(QStringLiteral("etichette.pdf"));
    // Printing must work as well, not just the help: missing translations are no reason to stop.
    const esecuzione e =
        esegui_programma(copia, {QStringLiteral("--codice"), QStringLiteral("ABC123"),
                                 QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(pagine_pdf(pdf), 1);
}

TEST(riga_di_comando, codice_in_maiuscolo_come_digitato) {
    // Every type but 128B upper-cases the code as typing it in the window would; the
    // messages show the code the checks and the job were given.
    const struct {
        QStringList argomenti;
        const char16_t* errori;
    } casi[] = {
        {{"--codice", "abc1234567"},
         u"Le dimensioni del codice a barre:\nABC1234567\nsuperano la/le dimensione/i "
         u"dell'etichetta.\n\nIntendi procedere ugualmente?\nrisposta: No; --procedi per "
         u"rispondere Sì\n"},
        {{"--tipo", "128B", "--codice", "abcdefghijklmnop"},
         u"Le dimensioni del codice a barre:\nabcdefghijklmnop\nsuperano la/le dimensione/i "
         u"dell'etichetta.\n\nIntendi procedere ugualmente?\nrisposta: No; --procedi per "
         u"rispondere Sì\n"},
        {{"--codice", "ab*1"}, u"Carattere peso 042 non ammesso\nAB*1\n"},
        // Not letters a to z: as they are, to the same checks as before.
        {{"--tipo", "2/5INT", "--codice", "12a4"}, u"Codice non totalmente numerico\n"},
    };
    for (const auto& caso : casi) {
        cartella_temporanea c;
        const esecuzione e = esegui(
            caso.argomenti + QStringList{QStringLiteral("--pdf"), c.file(QStringLiteral("x.pdf"))});
        EXPECT_EQ(e.uscita, 1) << caso.argomenti.join(u' ').toStdString();
        EXPECT_EQ(e.errori, QString::fromUtf16(caso.errori));
    }
    // The text under the bars is the one the bars hold.
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("abc.pdf"));
    const esecuzione e =
        esegui({QStringLiteral("--tipo"), QStringLiteral("39"), QStringLiteral("--codice"),
                QStringLiteral("ab-c"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    EXPECT_EQ(leggi(in_grigio(rasterizza_pdf(pdf, 300)), lettore::code39), "AB-C");
    QProcess testo;
    testo.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(testo.waitForFinished(60000));
    // The code is drawn one character at a time: the reader's line breaks between them go.
    const QString scritto =
        QString::fromUtf8(testo.readAllStandardOutput()).simplified().remove(u' ');
    EXPECT_TRUE(scritto.startsWith(u"AB-C")) << scritto.toStdString();
    EXPECT_FALSE(scritto.contains(u"ab-c"));
}
