#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The translations of a gettext catalogue (.mo), read directly so that they do not depend on
// the process's locale. Plural entries keep their singular forms; entries with a context and the
// header are left out. A file that is missing or malformed gives an empty table.
QHash<QString, QString> leggi_catalogo_mo(const QString& file);
QHash<QString, QString> leggi_catalogo_mo(const QByteArray& dati);
