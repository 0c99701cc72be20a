// The modules the executable loads on first use: a label made into a PDF loads none of the
// heavy libraries, each job that needs one loads its module, and a missing or broken module is
// a message that names it, with nothing written; so is another module's file in its place.
#include "support/eseguibile.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString zint = QStringLiteral("ktp0strv-zint.so");
const QString lettura = QStringLiteral("ktp0strv-lettura.so");
const QString cups = QStringLiteral("ktp0strv-cups.so");
const QString fogli = QStringLiteral("ktp0strv-fogli.so");
const QString un_foglio = QStringLiteral(KTP_FOGLI "/codici.xlsx");

// The program's libraries that a plain label does not need, as the loader names them; poppler's
// is none of them (the preflight runs pdftoppm) and is never loaded.
const QStringList pesanti = {QStringLiteral("libcups.so"),
                             QStringLiteral("libZXing.so"),
                             QStringLiteral("libzbar.so"),
                             QStringLiteral("libdmtx.so"),
                             QStringLiteral("libpoppler-cpp.so"),
                             QStringLiteral("libzint.so"),
                             QStringLiteral("liborcus-parser-0.17.so"),
                             zint,
                             lettura,
                             cups,
                             fogli};

// Never the system's scheduler: a socket nobody listens on.
QProcessEnvironment ambiente_senza_cups(const cartella_temporanea& c) {
    QProcessEnvironment a = ambiente_di_esecuzione();
    // libcups takes a value that begins with a slash as a local socket path, so this points it
    // into the test's folder, where no such socket exists.
    a.insert(QStringLiteral("CUPS_SERVER"), c.file(QStringLiteral("nessuno.sock")));
    return a;
}

// What the dynamic loader loaded during the run (LD_DEBUG=files, into files of the folder).
QString librerie_caricate(const QStringList& argomenti, const cartella_temporanea& c) {
    QProcessEnvironment a = ambiente_senza_cups(c);
    a.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    a.insert(QStringLiteral("LD_DEBUG_OUTPUT"), c.file(QStringLiteral("caricate")));
    // The outcome of the run is dropped on purpose: printing to a printer that does not exist may
    // fail, yet the log still shows what was loaded.
    esegui(argomenti, a);
    QString tutte;
    const QDir cartella(c.cartella());
    // The loader adds a dot and the process id to the name it was given, and each process writes
    // its own log, so the logs are found by pattern and joined.
    for (const QString& f : cartella.entryList({QStringLiteral("caricate.*")}, QDir::Files))
        tutte += QString::fromUtf8(contenuto_file(c.file(f)));
    return tutte;
}

// The loader logs a library either by bare name, as in "file=libcups.so.2 [0]", or by full path,
// as in "file=/x/bin/ktp0strv-zint.so [0]". The first search is a prefix match, so "libcups.so"
// also finds its versioned name; the second wants the slash before and the space after, so the
// whole file name must match.
bool caricata(const QString& caricate, const QString& libreria) {
    return caricate.contains(QStringLiteral("file=") + libreria) ||
           caricate.contains(u'/' + libreria + u' ');
}

} // namespace

TEST(moduli, ogni_lavoro_carica_solo_quello_che_gli_serve) {
    const struct {
        const char* lavoro;
        QStringList argomenti;
        QStringList caricate; // the rest of pesanti must stay out
    } casi[] = {
        {"un'etichetta in PDF", {QStringLiteral("--codice"), QStringLiteral("ABC1234567")}, {}},
        {"un QR Code in PDF",
         {QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
          QStringLiteral("ciao")},
         {zint, QStringLiteral("libzint.so")}},
        {"la verifica",
         {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--verifica")},
         {lettura, QStringLiteral("libZXing.so"), QStringLiteral("libzbar.so"),
          QStringLiteral("libdmtx.so")}},
        {"la stampa",
         {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--stampante"),
          QStringLiteral("NESSUNA")},
         {cups, QStringLiteral("libcups.so")}},
        {"un elenco CSV",
         {QStringLiteral("--elenco"), QStringLiteral(KTP_FOGLI "/codici.csv"),
          QStringLiteral("--tipo"), QStringLiteral("128B")},
         {}},
        {"un elenco da un foglio di calcolo",
         {QStringLiteral("--elenco"), un_foglio, QStringLiteral("--tipo"), QStringLiteral("128B")},
         {fogli, QStringLiteral("liborcus-parser-0.17.so")}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.lavoro);
        cartella_temporanea c;
        QStringList argomenti = k.argomenti;
        if (!argomenti.contains(QStringLiteral("--verifica")) &&
            !argomenti.contains(QStringLiteral("--stampante")))
            argomenti << QStringLiteral("--pdf") << c.file(QStringLiteral("etichette.pdf"));
        argomenti << QStringLiteral("--procedi");
        const QString caricate = librerie_caricate(argomenti, c);
        ASSERT_TRUE(caricate.contains(QStringLiteral("file=")));
        for (const QString& l : pesanti)
            EXPECT_EQ(caricata(caricate, l), k.caricate.contains(l)) << l.toStdString();
    }
}

TEST(moduli, un_modulo_mancante_o_danneggiato_e_un_messaggio_e_nulla_cambia) {
    const struct {
        QString modulo;
        bool danneggiato; // else missing
        QStringList argomenti;
    } casi[] = {
        {zint,
         true,
         {QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
          QStringLiteral("ciao")}},
        {zint,
         false,
         {QStringLiteral("--tipo"), QStringLiteral("DM"), QStringLiteral("--codice"),
          QStringLiteral("ciao")}},
        {lettura,
         true,
         {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--verifica")}},
        {lettura,
         false,
         {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--verifica")}},
        {cups, true, {QStringLiteral("--stampanti")}},
        {cups, false, {QStringLiteral("--stampanti")}},
        {fogli, true, {QStringLiteral("--elenco"), un_foglio}},
        {fogli, false, {QStringLiteral("--elenco"), un_foglio}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.modulo.toStdString() + (k.danneggiato ? " danneggiato" : " mancante"));
        cartella_temporanea c;
        QStringList altri = {zint, lettura, cups, fogli};
        altri.removeAll(k.modulo);
        const QString copia = copia_del_programma(c.cartella(), altri);
        if (k.danneggiato) metti_file(c.file(QStringLiteral("bin/") + k.modulo), "non un modulo\n");
        const QString pdf = c.file(QStringLiteral("etichette.pdf"));
        QStringList argomenti = k.argomenti;
        if (!argomenti.contains(QStringLiteral("--stampanti")))
            argomenti << QStringLiteral("--pdf") << pdf << QStringLiteral("--procedi");
        const esecuzione e = esegui_programma(copia, argomenti, ambiente_senza_cups(c));
        EXPECT_EQ(e.uscita, 1) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(k.modulo)) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(k.danneggiato ? QStringLiteral("danneggiato")
                                                    : QStringLiteral("mancante")))
            << e.errori.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_TRUE(e.uscita_normale.isEmpty()) << e.uscita_normale.toStdString();
    }
}

// One module's file copied over another's (a package half updated, a hand-made copy): the
// loader reads whose table it is before using any of it, and refuses it by name.
TEST(moduli, un_modulo_al_posto_di_un_altro_e_rifiutato_per_nome) {
    const struct {
        QString modulo; // the one the job needs
        QString al_suo_posto;
        QStringList argomenti;
    } casi[] = {
        {zint,
         cups,
         {QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
          QStringLiteral("ciao")}},
        {cups, zint, {QStringLiteral("--stampanti")}},
        {lettura,
         fogli,
         {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--verifica")}},
        {fogli, lettura, {QStringLiteral("--elenco"), un_foglio}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE((k.al_suo_posto + QStringLiteral(" al posto di ") + k.modulo).toStdString());
        cartella_temporanea c;
        const QString copia = copia_del_programma(c.cartella(), {zint, lettura, cups, fogli});
        const QString posto = c.file(QStringLiteral("bin/") + k.modulo);
        ASSERT_TRUE(QFile::remove(posto));
        ASSERT_TRUE(QFile::copy(c.file(QStringLiteral("bin/") + k.al_suo_posto), posto));
        const QString pdf = c.file(QStringLiteral("etichette.pdf"));
        QStringList argomenti = k.argomenti;
        if (!argomenti.contains(QStringLiteral("--stampanti")))
            argomenti << QStringLiteral("--pdf") << pdf << QStringLiteral("--procedi");
        const esecuzione e = esegui_programma(copia, argomenti, ambiente_senza_cups(c));
        EXPECT_EQ(e.uscita, 1) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(
            QStringLiteral("Modulo %1 del programma scambiato: %2 è il "
                           "modulo %3")
                .arg(k.modulo, QFileInfo(posto).canonicalFilePath(), k.al_suo_posto)))
            << e.errori.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_TRUE(e.uscita_normale.isEmpty()) << e.uscita_normale.toStdString();
    }
}

// A label into a PDF needs no module at all: the executable alone makes it.
TEST(moduli, un_etichetta_in_pdf_senza_alcun_modulo) {
    cartella_temporanea c;
    // The empty list keeps no module at all in the copy.
    const QString copia = copia_del_programma(c.cartella(), {});
    const QString pdf = c.file(QStringLiteral("etichette.pdf"));
    const esecuzione e = esegui_programma(
        copia, {QStringLiteral("--codice"), QStringLiteral("ABC123"), QStringLiteral("--pdf"), pdf},
        ambiente_senza_cups(c));
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    // Counting the pages shows that the file is a readable PDF, which the exit code alone would
    // not.
    EXPECT_EQ(pagine_pdf(pdf), 1) << e.errori.toStdString();
}
