// Until the main window is in place the program encodes one code from the command line and
// prints its width pattern, so the encoder can be tried by hand.
#include "common/messaggi.h"
#include "encoding/codifica.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    titolo_messaggi = QFileInfo(app.applicationFilePath()).completeBaseName().toUpper() +
                      QStringLiteral(" - Orzan Strivio");
    titolo_versione = titolo_messaggi + u' ' + QStringLiteral(KTP_VERSIONE);
    QTextStream out(stdout);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 3) {
        out << titolo_versione << "\n"
            << "The label window is not built yet. For now: ktp0strv TYPE CODE prints the width\n"
            << "pattern of CODE, e.g. ktp0strv 39 ABC123\n";
        return argomenti.size() == 1 ? 0 : 2;
    }
    out << codifica_barre(argomenti[1], argomenti[2]) << "\n";
    return 0;
}
