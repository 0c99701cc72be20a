/*
 * Matches a template's paper to a Qt page size by its dimensions, falling back to a custom size,
 * and finds Qt sizes by name.
 */
#include "pagina_modello.h"

#include "common/numeri.h"

#include <QSizeF>

QPageSize pagina_del_modello(const carta_modello& carta) {
    const QSizeF mm(carta.larghezza_mm, carta.altezza_mm);
    if (!carta.altro()) {
        // By size: glabels' ids are not Qt's names ("US-Letter", "number10"), the sizes agree.
        const QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter);
        if (id != QPageSize::Custom) return QPageSize(id);
    }
    const QString nome = carta.altro() ? QString() : carta.nome;
    // ExactMatch keeps these millimetres: the default fuzzy match would turn an "Other" sheet of
    // 210.5 × 297 mm into Qt's A4.
    return QPageSize(mm, QPageSize::Millimeter, nome, QPageSize::ExactMatch);
}

QSizeF punti_della_pagina(const QPageSize& pagina) {
    return punti_di_millimetri(pagina.size(QPageSize::Millimeter));
}

std::optional<QPageSize> pagina_di_nome(const QString& nome) {
    for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
        const auto id = QPageSize::PageSizeId(i);
        // The key is fixed while the name can be translated, so a key works in every language.
        if (QPageSize::key(id).compare(nome, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(id).compare(nome, Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    }
    return std::nullopt;
}
