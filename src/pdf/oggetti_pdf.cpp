// The file's bytes: the output buffer, the object numbers and where each object is, the
// objects that go out together in compressed object streams, the streams, and the
// cross-reference stream that locates them all.
#include "scrittore_pdf.h"

#include "compressione_pdf.h"
#include "sintassi_pdf.h"

#include <QIODevice>

#include <algorithm>

using namespace sintassi_pdf;

namespace {
constexpr qsizetype tampone_massimo = 65536;
// An object stream goes out at this many objects, or bytes.
constexpr std::size_t oggetti_per_flusso = 200;
constexpr qsizetype byte_per_flusso = 65536;
} // namespace

void scrittore_pdf::scrivi(const char* dati, qint64 n) {
    completa_pagine();
    if (!errore_.isEmpty() || n == 0) return;
    tampone.append(dati, qsizetype(n));
    scritti += n;
    if (tampone.size() >= tampone_massimo) svuota_tampone();
}

void scrittore_pdf::svuota_tampone() {
    if (!errore_.isEmpty() || tampone.isEmpty()) return;
    const qint64 n = tampone.size();
    const qint64 fatti = uscita.write(tampone.constData(), n);
    tampone.clear();
    if (fatti != n) {
        // A short write with no error of its own still says what happened.
        const QString perche = fatti >= 0
                                   ? QStringLiteral("scritti %1 byte di %2").arg(fatti).arg(n)
                                   : uscita.errorString();
        guasto(QStringLiteral("Scrittura del PDF non riuscita: %1").arg(perche));
    }
}

int scrittore_pdf::nuovo_oggetto() {
    completa_pagine();
    posizioni.push_back({});
    return int(posizioni.size() - 1);
}

void scrittore_pdf::inizia_oggetto(int numero) {
    posizioni[std::size_t(numero)] = {scritti, 0, 0};
    QByteArray t;
    aggiungi(t, numero);
    t.append(" 0 obj\n");
    scrivi(t);
}

void scrittore_pdf::scrivi_oggetto(int numero, const QByteArray& corpo) {
    completa_pagine();
    if (!errore_.isEmpty()) return;
    aggiungi(oggetti_indice, numero);
    oggetti_indice.append(' ');
    aggiungi(oggetti_indice, int(oggetti_corpi.size()));
    oggetti_indice.append(' ');
    oggetti_corpi.append(corpo);
    oggetti_corpi.append('\n');
    oggetti_in_attesa.push_back(numero);
    if (oggetti_in_attesa.size() >= oggetti_per_flusso || oggetti_corpi.size() >= byte_per_flusso)
        svuota_oggetti();
}

void scrittore_pdf::svuota_oggetti() {
    if (oggetti_in_attesa.empty()) return;
    const int n = nuovo_oggetto();
    QByteArray d("/Type/ObjStm/N ");
    aggiungi(d, int(oggetti_in_attesa.size()));
    d.append("/First ");
    aggiungi(d, int(oggetti_indice.size()));
    for (std::size_t i = 0; i < oggetti_in_attesa.size(); ++i)
        posizioni[std::size_t(oggetti_in_attesa[i])] = {-1, n, int(i)};
    scrivi_flusso(n, d, oggetti_indice + oggetti_corpi);
    oggetti_indice.clear();
    oggetti_corpi.clear();
    oggetti_in_attesa.clear();
}

void scrittore_pdf::scrivi_flusso(int numero, const QByteArray& dizionario,
                                  const QByteArray& dati) {
    scrivi_flusso(numero, dizionario, dati, zlib->comprimi(dati));
}

void scrittore_pdf::scrivi_flusso(int numero, const QByteArray& dizionario, const QByteArray& dati,
                                  const QByteArray& compresso) {
    const bool compressi = !compresso.isEmpty() && compresso.size() + 20 < dati.size();
    const QByteArray& corpo = compressi ? compresso : dati;
    QByteArray d("<<");
    d.append(dizionario);
    d.append("/Length ");
    aggiungi(d, int(corpo.size()));
    if (compressi) d.append("/Filter/FlateDecode");
    d.append(">>\nstream\n");
    inizia_oggetto(numero);
    scrivi(d);
    scrivi(corpo);
    scrivi("\nendstream\nendobj\n", 18);
}

int scrittore_pdf::condiviso(std::unordered_map<QByteArray, int>& gia, const QByteArray& chiave) {
    const auto i = gia.find(chiave);
    return i == gia.end() ? 0 : i->second;
}

void scrittore_pdf::scrivi_xref(int informazioni_pdf) {
    const int n = nuovo_oggetto();
    const qint64 inizio = scritti;
    posizioni[std::size_t(n)] = {inizio, 0, 0};
    // Type, then an offset or an object stream's number in as many bytes as the largest
    // needs, then a generation or an index in two.
    qint64 massimo = inizio;
    for (const voce_xref& v : posizioni)
        massimo = std::max({massimo, v.posizione, qint64(v.flusso_oggetti)});
    int larghezza = 1;
    while (larghezza < 8 && (massimo >> (8 * larghezza)) != 0)
        ++larghezza;
    QByteArray dati;
    dati.reserve(qsizetype(posizioni.size()) * (3 + larghezza));
    const auto campo = [&dati](qint64 v, int byte) {
        for (int i = byte - 1; i >= 0; --i)
            dati.append(char((v >> (8 * i)) & 0xff));
    };
    for (std::size_t k = 0; k < posizioni.size(); ++k) {
        const voce_xref& v = posizioni[k];
        const int tipo = k == 0 ? 0 : v.flusso_oggetti != 0 ? 2 : 1;
        campo(tipo, 1);
        campo(tipo == 2 ? v.flusso_oggetti : std::max<qint64>(v.posizione, 0), larghezza);
        campo(tipo == 0 ? 0xffff : tipo == 2 ? v.indice : 0, 2);
    }
    QByteArray d("/Type/XRef/Size ");
    aggiungi(d, int(posizioni.size()));
    d.append("/W[1 ");
    aggiungi(d, larghezza);
    d.append(" 2]/Root 1 0 R");
    if (informazioni_pdf) {
        d.append("/Info ");
        riferimento(d, informazioni_pdf);
    }
    scrivi_flusso(n, d, dati);
    QByteArray coda("startxref\n");
    coda.append(QByteArray::number(inizio));
    coda.append("\n%%EOF\n");
    scrivi(coda);
}
