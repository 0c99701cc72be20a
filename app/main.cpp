#include "riga_di_comando.h"

#include "platform/stampante_programma.h"
#include "servizi/applicazione.h"
#include "servizi/dialoghi.h"
#include "servizi/messaggi_qt.h"
#include "ui/KTF0STRV.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace {

int finestra(QApplication& app) {
    imposta_stile(app);
    stampante_programma stampante;
    dialoghi_qt dialoghi;
    messaggi_qt scatole;
    imposta_finestra_messaggi(&scatole);
    KTF0STRV principale(stampante, dialoghi,
                        {QStringLiteral(KTP_CONTATTO), QStringLiteral(KTP_FIRMA)});
    principale.show();
    principale.raise();
    principale.activateWindow();
    const int uscita = app.exec();
    imposta_finestra_messaggi(nullptr);
    return uscita;
}

// Without a window, standard error carries the program's own messages only: Qt's notes about
// its environment (no runtime folder, a plugin's limits) are left out.
void solo_errori_gravi(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) {
        const QByteArray riga = testo.toLocal8Bit() + '\n';
        std::fwrite(riga.constData(), 1, std::size_t(riga.size()), stderr);
    }
}

// Qt's own texts (standard buttons, the font and print dialogs, the command line's usage) in
// Italian like the rest of the program, whatever the system's language. Without the
// translation files they stay in English.
void traduzioni_qt(QApplication& app, QTranslator& traduzione) {
    if (traduzione.load(QStringLiteral("qtbase_it"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduzione);
}

} // namespace

int main(int argc, char** argv) {
    // With arguments the program runs one job and needs no display.
    const bool senza_finestra = argc > 1;
    if (senza_finestra) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(solo_errori_gravi);
    }
    QApplication app(argc, argv);
    QTranslator traduzione;
    traduzioni_qt(app, traduzione);
    return senza_finestra ? esegui_riga_di_comando(app.arguments()) : finestra(app);
}
