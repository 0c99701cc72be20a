#include "riga_di_comando.h"

#include "platform/stampante_programma.h"
#include "servizi/applicazione.h"
#include "servizi/dialoghi.h"
#include "servizi/messaggi_qt.h"
#include "ui/KTF0STRV.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether something listens on the local socket at percorso (astratta: in Linux's abstract
// namespace, where an X server listens too).
bool presa_risponde(const QByteArray& percorso, bool astratta = false) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::size_t inizio = astratta ? 1 : 0;
    if (percorso.isEmpty() || inizio + std::size_t(percorso.size()) >= sizeof indirizzo.sun_path)
        return false;
    std::memcpy(indirizzo.sun_path + inizio, percorso.constData(), std::size_t(percorso.size()));
    const socklen_t lunghezza =
        astratta
            ? socklen_t(offsetof(sockaddr_un, sun_path) + inizio + std::size_t(percorso.size()))
            : socklen_t(sizeof indirizzo);
    const int presa = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0) return false;
    const bool si = connect(presa, reinterpret_cast<const sockaddr*>(&indirizzo), lunghezza) == 0;
    close(presa);
    return si;
}

// An X display that answers: a local one (":0", "unix:0.1") through its socket; one on
// another host is left to Qt to reach.
bool schermo_x() {
    QByteArray schermo = qgetenv("DISPLAY");
    if (schermo.isEmpty()) return false;
    if (schermo.startsWith("unix:")) schermo = schermo.mid(4);
    if (!schermo.startsWith(':')) return true;
    const QByteArray numero = schermo.mid(1).split('.').front();
    const QByteArray presa = "/tmp/.X11-unix/X" + numero;
    return presa_risponde(presa) || presa_risponde(presa, true);
}

// A Wayland compositor that answers: WAYLAND_DISPLAY (default "wayland-0" only when the
// session says it is Wayland's) in the runtime folder, or an absolute path.
bool schermo_wayland() {
    QByteArray nome = qgetenv("WAYLAND_DISPLAY");
    if (nome.isEmpty()) return false;
    if (!nome.startsWith('/')) nome = qgetenv("XDG_RUNTIME_DIR") + '/' + nome;
    return presa_risponde(nome);
}

// The window needs a desktop: a platform Qt is told to use (offscreen, vnc...) or a display
// that answers. Checked before Qt tries, whose own failure is an abort.
bool desktop_raggiungibile() {
    const QByteArray piattaforma = qgetenv("QT_QPA_PLATFORM");
    if (piattaforma.startsWith("xcb")) return schermo_x();
    if (piattaforma.startsWith("wayland")) return schermo_wayland();
    if (!piattaforma.isEmpty()) return true;
    return schermo_x() || schermo_wayland();
}

void senza_desktop() {
    std::fputs("ktp0strv: la finestra ha bisogno di un desktop, e qui non ce n'è uno "
               "raggiungibile (DISPLAY o WAYLAND_DISPLAY)\n"
               "Senza desktop le etichette si fanno dalla riga di comando, per esempio "
               "ktp0strv --codice ABC123 --pdf etichette.pdf (ktp0strv --help)\n",
               stderr);
}

// While the window's platform starts, Qt's fatal failure to load one ends the program with
// the same words, status 1, not an abort.
void piattaforma_mancata(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    if (tipo == QtFatalMsg) {
        senza_desktop();
        std::_Exit(1);
    }
    if (tipo == QtCriticalMsg) {
        const QByteArray riga = testo.toLocal8Bit() + '\n';
        std::fwrite(riga.constData(), 1, std::size_t(riga.size()), stderr);
    }
}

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
    } else if (!desktop_raggiungibile()) {
        senza_desktop();
        return 1;
    } else {
        qInstallMessageHandler(piattaforma_mancata);
    }
    QApplication app(argc, argv);
    if (!senza_finestra) qInstallMessageHandler(nullptr);
    QTranslator traduzione;
    traduzioni_qt(app, traduzione);
    return senza_finestra ? esegui_riga_di_comando(app.arguments()) : finestra(app);
}
