#include "platform/applicazione.h"
#include "platform/dialoghi.h"
#include "platform/messaggi_qt.h"
#include "platform/stampante_programma.h"
#include "ui/KTF0STRV.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    imposta_stile(app);
    stampante_programma stampante;
    dialoghi_qt dialoghi;
    messaggi_qt scatole;
    imposta_finestra_messaggi(&scatole);
    KTF0STRV finestra(stampante, dialoghi,
                      {QStringLiteral(KTP_CONTATTO), QStringLiteral(KTP_FIRMA)});
    finestra.show();
    const int uscita = app.exec();
    imposta_finestra_messaggi(nullptr);
    return uscita;
}
