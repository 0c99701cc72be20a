#pragma once

#include "stampante.h"

#include <QPrinter>

// The program's one printer, held for its whole run: the system's default printer through
// CUPS, or a PDF file when the program is told to write one. Create it after the application
// object.
class stampante_programma {
  public:
    stampante_programma();
    stampante_programma(const stampante_programma&) = delete;
    stampante_programma& operator=(const stampante_programma&) = delete;

    // Chooses a printer by its name; a name the system does not know is kept, so that the job
    // reports it rather than printing somewhere else.
    void usa_stampante(const QString& nome);

    // Empty when the printer can take a document; otherwise the printer's name or the
    // printing system's reason, for the "Stampante non disponibile" message.
    QString non_disponibile() const;

    QPrinter printer{QPrinter::HighResolution};
    stampante_qt bersaglio{printer};

  private:
    QString richiesta;
};
