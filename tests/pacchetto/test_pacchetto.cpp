// The Debian package as a user gets it: built from the build folder and unpacked into a root of
// its own (tests/pacchetto/costruisci.sh, run once before these tests), then each installed file
// checked with the tool its desktop reads it with.
#include "encoding/catalogo.h"
#include "support/decodifica.h"
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <string>

namespace {

// These constants build on each other. Within one source file they are initialised from top to
// bottom, so the package folder must stay before the root, and the root before each path made from
// it.
const QString cartella_pacchetto = QStringLiteral(KTP_PACCHETTO);
const QString radice = cartella_pacchetto + QStringLiteral("/radice");
const QString eseguibile = radice + QStringLiteral("/usr/bin/ktp0strv");
const std::string versione = KTP_VERSIONE;

struct esecuzione {
    // Keeps -1 when the program could not be started, ran out of time or crashed, so a check for
    // exit status 0 fails in those cases too.
    int uscita = -1;
    QString uscita_normale;
    QString errori;
};

// Runs a program to its end, for two minutes at most, and collects its exit status and both
// outputs apart. The caller's variables are applied last, so they win over the fixed ones. An
// empty cartella leaves the current folder as it is.
esecuzione esegui(const QString& programma, const QStringList& argomenti,
                  const QString& cartella = {}, const QStringList& variabili = {}) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A fixed locale keeps the tools' messages and sorting the same on every machine, and UTF-8
    // matches the way the output is decoded below.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Without a display or a chosen Qt platform the program has to run its command-line jobs as it
    // would in a plain terminal or a script.
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Only the first "=" separates name and value: "A=b=c" sets A to "b=c", because the second
    // section runs to the end of the text.
    for (const QString& v : variabili)
        ambiente.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    p.setProcessEnvironment(ambiente);
    if (!cartella.isEmpty()) p.setWorkingDirectory(cartella);
    p.start(programma, argomenti);
    if (!p.waitForFinished(120000)) return {};
    // After a crash the exit code means nothing, so it is replaced by -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened gives an empty text, the same as an empty file; the checks that
// look for a line in it then fail.
QString leggi_file(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Gives a path only when there is exactly one package. With none, or with an older build left
// beside the new one, the result is empty and the caller stops there instead of checking the wrong
// file.
QString pacchetto_deb() {
    const QStringList deb = QDir(cartella_pacchetto).entryList({QStringLiteral("*.deb")});
    return deb.size() == 1 ? cartella_pacchetto + u'/' + deb.front() : QString();
}

// The file is looked up by its ending because its name carries the application's id, which the
// AppStream test compares with the contents. As with the package, none or several give an empty
// path.
QString metainfo() {
    const QString cartella = radice + QStringLiteral("/usr/share/metainfo");
    const QStringList file = QDir(cartella).entryList({QStringLiteral("*.metainfo.xml")});
    return file.size() == 1 ? cartella + u'/' + file.front() : QString();
}

const QString pagina_manuale = radice + QStringLiteral("/usr/share/man/man1/ktp0strv.1.gz");
const QString completamento =
    radice + QStringLiteral("/usr/share/bash-completion/completions/ktp0strv");

// The long options of the --help listing: each starts a line of the options' column.
QSet<QString> opzioni_dell_aiuto() {
    const esecuzione e = esegui(eseguibile, {QStringLiteral("--help")});
    // EXPECT and not ASSERT: the fatal form returns without a value, so it does not compile in a
    // function that returns one.
    EXPECT_EQ(e.uscita, 0);
    QSet<QString> opzioni;
    // Matches exactly two spaces at the start of a line, then an optional short form: "  -h,
    // --help" gives "--help". An option named inside a description, further to the right, is not
    // taken for an entry.
    const QRegularExpression riga(QStringLiteral("^  (?:-\\w, )?(--[a-z0-9][a-z0-9-]*)"),
                                  QRegularExpression::MultilineOption);
    for (auto m = riga.globalMatch(e.uscita_normale); m.hasNext();)
        opzioni.insert(m.next().captured(1));
    return opzioni;
}

// The options the manual page documents: those in the tag lines of its .TP and .TQ entries.
QSet<QString> opzioni_del_manuale() {
    const esecuzione e = esegui(QStringLiteral("zcat"), {pagina_manuale});
    EXPECT_EQ(e.uscita, 0);
    QSet<QString> opzioni;
    const QStringList righe = e.uscita_normale.split(u'\n');
    const QRegularExpression opzione(QStringLiteral("--[a-z0-9][a-z0-9-]*"));
    // The tag is the line right after .TP or .TQ, so each line is judged by the one before it and
    // the loop starts from the second.
    for (int i = 1; i < righe.size(); ++i) {
        if (righe[i - 1] != u".TP" && righe[i - 1] != u".TQ") continue;
        // The page's source writes each hyphen as "\-": "\-\-tipo" becomes "--tipo" here, the form
        // the help shows. The replacement changes a string in place, so it works on a copy of the
        // line.
        const QString etichetta =
            QString(righe[i]).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        // One tag line may name several options, and each one is collected.
        for (auto m = opzione.globalMatch(etichetta); m.hasNext();)
            opzioni.insert(m.next().captured());
    }
    return opzioni;
}

// A set as one sorted line, for comparing and for failure messages.
std::string elenco(const QSet<QString>& insieme) {
    // A QSet has no fixed order, so the list is sorted before it is joined: equal sets then give
    // equal texts.
    QStringList l(insieme.begin(), insieme.end());
    l.sort();
    return l.join(u' ').toStdString();
}

// What the installed completion offers, sorted, for a command line whose last word is being
// typed, called as bash calls it: the words as the shell splits them, "=" a word of its own.
std::string completa(const QStringList& parole, const QStringList& variabili = {},
                     const QString& cartella = {}) {
    // Rebuilds the line as the user typed it, for COMP_LINE. A space goes before each word except
    // "=" and the word after it: "--tipo", "=", "U" gives "--tipo=U". An empty last word leaves a
    // space at the end, as when Tab is pressed after a space.
    QString riga = eseguibile;
    for (int i = 0; i < parole.size(); ++i) {
        const bool attaccata = parole[i] == u"=" || (i > 0 && parole[i - 1] == u"=");
        riga += (attaccata ? QString() : QStringLiteral(" ")) + parole[i];
    }
    // The script receives the completion file, the typed line, the executable and the words. After
    // "shift 2" only the command and its words remain, and they become COMP_WORDS, with the last
    // one as the current word. The function's name is read from what the completion file
    // registered, and it is called with command, current word and previous word, as bash does. For
    // "--tipo" and an empty word, COMP_CWORD is 2.
    const QString programma = QStringLiteral(R"(
source /usr/share/bash-completion/bash_completion
source "$1"
COMP_LINE=$2
shift 2
funzione=$(complete -p ktp0strv | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
"$funzione" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
)");
    // The user's startup files are kept out, so only the installed completion and the system's
    // bash-completion count. The "bash" after the script becomes $0, which makes the completion
    // file $1.
    const esecuzione e = esegui(QStringLiteral("bash"),
                                QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                                            QStringLiteral("-c"), programma, QStringLiteral("bash"),
                                            completamento, riga, eseguibile} +
                                    parole,
                                cartella, variabili);
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    // Whatever a completion writes to standard error would land in the middle of the line the user
    // is typing.
    EXPECT_EQ(e.errori.toStdString(), "");
    // With no offers printf still writes one empty line; dropping empty parts turns it into an
    // empty result.
    const QStringList offerte = e.uscita_normale.split(u'\n', Qt::SkipEmptyParts);
    return elenco(QSet<QString>(offerte.begin(), offerte.end()));
}

} // namespace

TEST(pacchetto, nome_versione_e_dipendenze) {
    const QString deb = pacchetto_deb();
    ASSERT_FALSE(deb.isEmpty()) << "no single .deb in " << KTP_PACCHETTO;
    const esecuzione architettura =
        esegui(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    EXPECT_EQ(QFileInfo(deb).fileName().toStdString(),
              "ktp0strv_" + versione + '_' + architettura.uscita_normale.trimmed().toStdString() +
                  ".deb");

    const auto campo = [&](const char* nome) {
        return esegui(QStringLiteral("dpkg-deb"),
                      {QStringLiteral("--field"), deb, QString::fromUtf8(nome)})
            .uscita_normale.trimmed()
            .toStdString();
    };
    EXPECT_EQ(campo("Package"), "ktp0strv");
    EXPECT_EQ(campo("Version"), versione);
    // Computed from the executable's libraries, not written by hand.
    const std::string dipende = campo("Depends");
    // The modules' libraries too.
    for (const char* libreria : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6printsupport6",
                                 "libcups2", "libzint", "libzxing", "poppler-utils"})
        EXPECT_NE(dipende.find(libreria), std::string::npos) << dipende;
    // The preflight's renderer is a program it runs, not a library it links.
    EXPECT_EQ(dipende.find("libpoppler"), std::string::npos) << dipende;
    EXPECT_EQ(campo("Recommends"),
              "cups-client, cups, glabels-data, qt6-translations-l10n, fonts-liberation");
}

TEST(pacchetto, file_installati) {
    for (const char* file :
         {"usr/bin/ktp0strv", "usr/share/applications/ktp0strv.desktop",
          "usr/share/icons/hicolor/scalable/apps/ktp0strv.svg", "usr/share/man/man1/ktp0strv.1.gz",
          "usr/share/bash-completion/completions/ktp0strv"}) {
        // An empty file counts as missing, since an installation step can leave one behind.
        const QFileInfo f(radice + u'/' + QString::fromUtf8(file));
        EXPECT_TRUE(f.isFile() && f.size() > 0) << file;
    }
    EXPECT_TRUE(QFileInfo(eseguibile).isExecutable());
    EXPECT_FALSE(metainfo().isEmpty());
    // The theme's sizes, each picture as large as the folder it is in says.
    for (const int lato : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The second placeholder appears twice and one argument fills both: 48 gives the folder
        // "48x48".
        const QString nome = QStringLiteral("%1/usr/share/icons/hicolor/%2x%2/apps/ktp0strv.png")
                                 .arg(radice)
                                 .arg(lato);
        // A picture that is missing or cannot be read loads as a null image of size 0 x 0, so this
        // one comparison covers that case as well.
        EXPECT_EQ(QImage(nome).size(), QSize(lato, lato)) << nome.toStdString();
    }
}

// The unpacked executable, started from another folder.
TEST(pacchetto, versione_dell_eseguibile) {
    cartella_temporanea altrove;
    const esecuzione e = esegui(eseguibile, {QStringLiteral("--version")}, altrove.cartella());
    EXPECT_EQ(e.uscita, 0) << e.errori.toStdString();
    // The whole output is compared, so an extra line or a missing final newline fails.
    EXPECT_EQ(e.uscita_normale.toStdString(), "KTP0STRV - Orzan Strivio " + versione + '\n');
}

// Follows a job from the command line to the paper: the PDF's relative name lands in the temporary
// folder the program runs in, then the page is turned into an image and its bars are decoded.
// Reading "ABC123" back shows that the printed symbol works, not only that a file was written.
TEST(pacchetto, lavoro_pdf_dell_eseguibile) {
    cartella_temporanea altrove;
    const esecuzione e = esegui(eseguibile,
                                {QStringLiteral("--codice"), QStringLiteral("ABC123"),
                                 QStringLiteral("--pdf"), QStringLiteral("etichette.pdf")},
                                altrove.cartella());
    EXPECT_EQ(e.uscita, 0);
    EXPECT_EQ(e.errori.toStdString(), "");
    const QString pdf = altrove.file(QStringLiteral("etichette.pdf"));
    EXPECT_EQ(pagine_pdf(pdf), 1);
    EXPECT_EQ(leggi(in_grigio(rasterizza_pdf(pdf, 300)), lettore::code39), "ABC123");
}

// The jobs that need a module find the package's own, in its private folder.
TEST(pacchetto, moduli_del_pacchetto) {
    // The preprocessor joins the two adjacent literals, so the macro must expand to a plain string
    // literal.
    const QString moduli = radice + QStringLiteral("/usr/" KTP_CARTELLA_MODULI);
    for (const char* m : {"ktp0strv-cups.so", "ktp0strv-lettura.so", "ktp0strv-zint.so"})
        EXPECT_TRUE(QFileInfo(moduli + u'/' + QString::fromUtf8(m)).isFile()) << m;
    cartella_temporanea altrove;
    // A single job that both draws a QR and reads it back with --verifica; the outcome of the
    // reading is looked for on standard error, while the PDF must still have its one page.
    const esecuzione qr =
        esegui(eseguibile,
               {QStringLiteral("--tipo"), QStringLiteral("QR"), QStringLiteral("--codice"),
                QStringLiteral("ciao"), QStringLiteral("--procedi"), QStringLiteral("--verifica"),
                QStringLiteral("--pdf"), QStringLiteral("qr.pdf")},
               altrove.cartella());
    EXPECT_EQ(qr.uscita, 0) << qr.errori.toStdString();
    EXPECT_TRUE(qr.errori.contains(QStringLiteral("leggibil"))) << qr.errori.toStdString();
    EXPECT_EQ(pagine_pdf(altrove.file(QStringLiteral("qr.pdf"))), 1);
    // CUPS_SERVER points to a socket that does not exist, so no real scheduler is involved. The
    // listing may fail for that reason, hence no check on the exit status: what matters is that no
    // message names the CUPS module.
    const esecuzione code =
        esegui(eseguibile, {QStringLiteral("--stampanti")}, altrove.cartella(),
               {QStringLiteral("CUPS_SERVER=") + altrove.file(QStringLiteral("nessuno.sock"))});
    EXPECT_FALSE(code.errori.contains(QStringLiteral("ktp0strv-cups.so")))
        << code.errori.toStdString();
}

TEST(pacchetto, voce_del_menu) {
    const QString voce = radice + QStringLiteral("/usr/share/applications/ktp0strv.desktop");
    const esecuzione e = esegui(QStringLiteral("desktop-file-validate"), {voce});
    EXPECT_EQ(e.uscita, 0);
    // The validator prints nothing for a correct file, so hints and warnings that leave the exit
    // status at 0 fail here too.
    EXPECT_EQ((e.uscita_normale + e.errori).toStdString(), "");
    // The menu opens the window: no arguments (they would run a job), no file types claimed.
    const QStringList righe = leggi_file(voce).split(u'\n');
    // The list is searched for the whole line: "Exec=ktp0strv %f" would not match.
    EXPECT_TRUE(righe.contains(QStringLiteral("Exec=ktp0strv")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Icon=ktp0strv")));
    EXPECT_TRUE(righe.filter(QRegularExpression(QStringLiteral("^MimeType="))).isEmpty());
}

TEST(pacchetto, metadati_appstream) {
    const QString file = metainfo();
    ASSERT_FALSE(file.isEmpty());
    // Without the network the result does not depend on whether the addresses in the file answer
    // at that moment.
    const esecuzione e = esegui(QStringLiteral("appstreamcli"),
                                {QStringLiteral("validate"), QStringLiteral("--no-net"), file});
    EXPECT_EQ(e.uscita, 0) << e.uscita_normale.toStdString();
    // Finds the lines that report an error or a warning, so a warning fails the test even if the
    // exit status is 0.
    const QRegularExpression avviso(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(avviso.match(e.uscita_normale + e.errori).hasMatch())
        << e.uscita_normale.toStdString();

    // The file is named after its id, and its release is the program's version and date.
    const QString testo = leggi_file(file);
    const auto id = QRegularExpression(QStringLiteral("<id>([^<]+)</id>")).match(testo);
    ASSERT_TRUE(id.hasMatch());
    EXPECT_EQ(QFileInfo(file).fileName().toStdString(),
              id.captured(1).toStdString() + ".metainfo.xml");
    // The program's date has the day in its first two characters, the month from position 3 and
    // the year from position 6; AppStream wants year-month-day, so the pieces are put in the
    // opposite order.
    const QString data = QStringLiteral(KTP_DATA_PROGRAMMA);
    EXPECT_TRUE(testo.contains(
        QStringLiteral("<release version=\"%1\" date=\"%2-%3-%4\"")
            .arg(QString::fromStdString(versione), data.mid(6, 4), data.mid(3, 2), data.left(2))))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(
        QStringLiteral("<launchable type=\"desktop-id\">ktp0strv.desktop</launchable>")));
}

// The texts that say what the program makes name every coding type of its table: the metadata
// in Italian as the list names them, and in English the same names as the package description.
TEST(pacchetto, ogni_tipo_nella_descrizione_e_nei_metadati) {
    const QString testo = leggi_file(metainfo());
    const auto paragrafo = [&](const QString& inizio) {
        const auto m = QRegularExpression(inizio + QStringLiteral("([^<]*)\\.</p>")).match(testo);
        return m.hasMatch() ? m.captured(1).simplified() : QString();
    };
    const QString italiano = paragrafo(QStringLiteral("<p>Codifiche: "));
    for (const riga_tipo_codifica& r : tipi_codifica) {
        const QString voce = QString::fromUtf16(r.voce.data(), qsizetype(r.voce.size()));
        const QString nome = voce.left(voce.lastIndexOf(QStringLiteral(" [")));
        EXPECT_TRUE(italiano.contains(nome))
            << nome.toStdString() << " in " << italiano.toStdString();
    }
    const QString inglese = paragrafo(QStringLiteral("<p xml:lang=\"en\">Symbologies: "));
    EXPECT_EQ(inglese.count(QStringLiteral(", ")) + 2, qsizetype(numero_tipi_codifica))
        << inglese.toStdString();
    EXPECT_EQ(inglese.count(QStringLiteral(" and ")), 1) << inglese.toStdString();
    const QString descrizione =
        esegui(QStringLiteral("dpkg-deb"),
               {QStringLiteral("--field"), pacchetto_deb(), QStringLiteral("Description")})
            .uscita_normale.simplified();
    EXPECT_TRUE(descrizione.contains(QStringLiteral("Symbologies: ") + inglese + u'.'))
        << descrizione.toStdString();
}

TEST(pacchetto, pagina_di_manuale) {
    // In the C locale too (an ASCII terminal): no character groff cannot draw there.
    const esecuzione ascii = esegui(
        QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), pagina_manuale},
        {}, {QStringLiteral("MANWIDTH=80"), QStringLiteral("LC_ALL=C")});
    EXPECT_EQ(ascii.uscita, 0);
    EXPECT_EQ(ascii.errori.toStdString(), "");
    const esecuzione e = esegui(
        QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), pagina_manuale},
        {}, {QStringLiteral("MANWIDTH=80")});
    EXPECT_EQ(e.uscita, 0);
    EXPECT_EQ(e.errori.toStdString(), "");
    for (const char* sezione : {"NOME", "SINTESI", "DESCRIZIONE", "OPZIONI", "STATO DI USCITA",
                                "FILE", "ESEMPI", "VEDERE ANCHE"})
        EXPECT_TRUE(
            e.uscita_normale.contains(QStringLiteral("\n") + QString::fromUtf8(sezione) + u'\n'))
            << sezione;
    EXPECT_TRUE(e.uscita_normale.contains(QString::fromStdString("ktp0strv " + versione)));
}

// Whoever adds an option to the program documents it in the manual page, or this fails.
TEST(pacchetto, ogni_opzione_nel_manuale) {
    const QSet<QString> aiuto = opzioni_dell_aiuto();
    const QSet<QString> manuale = opzioni_del_manuale();
    // Guards the two comparisons below: if the help's layout changed and few options were
    // recognised, near-empty sets could agree and hide it.
    EXPECT_GT(aiuto.size(), 40);
    // The difference is taken both ways, so an option removed from the program but left in the
    // page is found as well; the failure message lists the names.
    EXPECT_EQ(elenco(aiuto - manuale), "") << "in --help, not in the manual page";
    EXPECT_EQ(elenco(manuale - aiuto), "") << "in the manual page, not in --help";
}

// The coding types the manual page lists for --tipo are the program's.
TEST(pacchetto, ogni_tipo_nel_manuale) {
    const QString pagina = esegui(QStringLiteral("zcat"), {pagina_manuale}).uscita_normale;
    // Searches the page's source and not the formatted text: the entry runs from its tag line to
    // the next .TP.
    const int inizio = pagina.indexOf(QStringLiteral(".BI \\-\\-tipo "));
    ASSERT_GE(inizio, 0);
    const QString voce =
        pagina.mid(inizio, pagina.indexOf(QStringLiteral("\n.TP"), inizio) - inizio);
    for (const QString& tipo : voci_tipo_codifica) {
        const QString codice = ricava_tipo_codifica(tipo).tipo_codifica;
        // The code must be alone on its .B line, so "EAN8" is not satisfied by a longer name that
        // contains it.
        EXPECT_TRUE(voce.contains(QStringLiteral("\n.B ") + codice + u'\n'))
            << codice.toStdString();
    }
}

TEST(pacchetto, completamento_delle_opzioni) {
    // The expected list comes from the executable's own help, so an option missing from the
    // completion shows up without a list to maintain here.
    EXPECT_EQ(completa({QStringLiteral("--")}), elenco(opzioni_dell_aiuto()));
    EXPECT_EQ(completa({QStringLiteral("--ti")}), "--tipo");
}

TEST(pacchetto, completamento_dei_valori) {
    // Expected values come from the program's table of types, through the function that extracts
    // the code from an entry. The empty last word asks for every value.
    QStringList tipi;
    for (const QString& voce : voci_tipo_codifica)
        tipi.append(ricava_tipo_codifica(voce).tipo_codifica);
    EXPECT_EQ(completa({QStringLiteral("--tipo"), QString()}),
              elenco(QSet<QString>(tipi.begin(), tipi.end())));

    // Printer names from lpstat: a stand-in on the PATH answers as a scheduler with three
    // queues. The folder is also the current one, for the file names.
    cartella_temporanea finto;
    const QString lpstat = finto.file(QStringLiteral("lpstat"));
    {
        // The inner block closes the file before the script is run: until then the text may still
        // be in the buffer, and Linux refuses to execute a file open for writing.
        QFile f(lpstat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Names are printed only when the first argument is -e; a call in any other form gets no
        // output and a failing status.
        f.write("#!/bin/sh\n[ \"$1\" = -e ] && printf 'PDF\\nPDF_margini\\nUfficio\\n'\n");
    }
    QFile::setPermissions(lpstat, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const char* nome : {"etichette.pdf", "foglio.png", "note.txt"}) {
        QFile f(finto.file(QString::fromUtf8(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The temporary folder comes first, so its lpstat hides a real one; the rest of the PATH stays
    // because the script and the completion need the usual tools.
    const QStringList con_lpstat = {QStringLiteral("PATH=") + finto.cartella() + u':' +
                                    qEnvironmentVariable("PATH")};

    // The words typed after the program's name, and the offers expected as one sorted line.
    struct caso {
        QStringList parole;
        const char* attese;
    };
    const caso casi[] = {
        {{QStringLiteral("--tipo"), QStringLiteral("EAN")}, "EAN13 EAN8"},
        {{QStringLiteral("--tipo"), QStringLiteral("="), QStringLiteral("U")}, "UPC/A"},
        {{QStringLiteral("--codice"), QStringLiteral("AB"), QStringLiteral("--tipo"),
          QStringLiteral("2/5I")},
         "2/5IND 2/5INT"},
        {{QStringLiteral("--stampante"), QStringLiteral("PDF")}, "PDF PDF_margini"},
        {{QStringLiteral("--stampante"), QString()}, "PDF PDF_margini Ufficio"},
        {{QStringLiteral("--pdf"), QString()}, "etichette.pdf"},
        {{QStringLiteral("--png"), QStringLiteral("f")}, "foglio.png"},
        // A number or a text to type: nothing offered, not the options.
        {{QStringLiteral("--righe"), QString()}, ""},
        {{QStringLiteral("--codice"), QString()}, ""},
    };
    for (const caso& c : casi)
        EXPECT_EQ(completa(c.parole, con_lpstat, finto.cartella()), c.attese)
            << c.parole.join(u' ').toStdString();

    // Template names from the program's own list, quoted for the shell.
    const QString modelli = finto.file(QStringLiteral("modelli"));
    QDir().mkpath(modelli);
    // Only "MM" describes a label; the other two names refer to it through equiv, so the expected
    // list shows that equivalents are offered too. The variable KTP0STRV_MODELLI leads the program
    // to this folder.
    for (const auto& [nome, testo] :
         {std::pair<const char*, const char*>{"paper-sizes.xml",
                                              R"(<?xml version="1.0"?><Glabels-paper-sizes>
<Paper-size id="A4" _name="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>)"},
          {"prova-templates.xml", R"(<?xml version="1.0"?><Glabels-templates>
<Template brand="Prova" part="MM" size="A4" description="x">
  <Label-rectangle id="0" width="60mm" height="30mm">
    <Layout nx="3" ny="9" x0="5mm" y0="5mm" dx="65mm" dy="31mm"/></Label-rectangle></Template>
<Template brand="Prova" part="MM-EQ" equiv="MM"/>
<Template brand="Prova" part="X1" equiv="MM"/></Glabels-templates>)"}}) {
        QFile f(modelli + u'/' + QString::fromUtf8(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    EXPECT_EQ(completa({QStringLiteral("--modello"), QStringLiteral("Pro")},
                       con_lpstat + QStringList{QStringLiteral("KTP0STRV_MODELLI=") + modelli},
                       finto.cartella()),
              "Prova\\ MM Prova\\ MM-EQ Prova\\ X1");
}
