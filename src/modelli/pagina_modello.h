#pragma once

#include "modelli.h"

#include <QPageSize>
#include <QSizeF>

#include <optional>

// The template's paper as the printer and --pagina take it: one of Qt's page sizes when the
// paper is one (glabels' "US-Letter" is Qt's Letter), else a custom size in mm.
QPageSize pagina_del_modello(const carta_modello& carta);

// The page's size in PDF points, from its millimetres (punti_di_millimetri): the one size every
// document, picture and preflight of that paper is made with.
QSizeF punti_della_pagina(const QPageSize& pagina);

// One of Qt's page sizes by its key or name ("A4", "Letter"), without regard to case.
std::optional<QPageSize> pagina_di_nome(const QString& nome);
