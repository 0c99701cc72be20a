#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

// Qt's own PDF writer as the paged device of a superficie_pagine, for the tests and benchmarks
// that set the program's writer beside it: a resolution and page size of our choosing, the page
// all of it.
inline void prepara_pdf(QPdfWriter& scrittore, const QPageSize& pagina, int dpi) {
    scrittore.setResolution(dpi);
    scrittore.setPageSize(pagina);
    scrittore.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    scrittore.setCreator(QStringLiteral("ktp0strv"));
}
