#pragma once

#include <QString>

class QApplication;

// The executable's file name without folder and extension, and the program's version.
QString nome_eseguibile();
int versione_maggiore();
int versione_minore();
int versione_revisione();

// titolo_messaggi and titolo_versione from the executable's name and the version.
void imposta_titoli();

// The look of the program's windows: access-key underlines always shown.
void imposta_stile(QApplication& app);
