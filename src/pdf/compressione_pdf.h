#pragma once

// Deflate, and the threads that digest and compress the finished pages, as the PDF writer's
// files share them. Its own files only (the build defines the name below for them alone).
#ifndef KTP_SCRITTORE_PDF_INTERNO
#error "compressione_pdf.h is the PDF writer's own: include scrittore_pdf.h"
#endif

#include "scrittore_pdf.h"

#include <QByteArray>

#include <zlib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One deflate stream for the whole document, reset for each PDF stream: starting zlib afresh
// for each small stream costs more than compressing it.
struct scrittore_pdf::compressore {
    z_stream z{};
    bool pronto = false;
    compressore() { pronto = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~compressore() {
        if (pronto) deflateEnd(&z);
    }
    compressore(const compressore&) = delete;
    compressore& operator=(const compressore&) = delete;
    // The data deflated; empty when that fails.
    QByteArray comprimi(const QByteArray& dati);
};

// A finished page's content with its digest and its deflated bytes, made on threads of the
// writer's own while the next pages are drawn: on a list of different codes they are a good
// part of the work. The pages go out in their order, before anything else is numbered or
// written, so the file is the same byte for byte.
struct scrittore_pdf::pagina_di_fondo {
    QByteArray contenuto, chiave, compresso;
    QByteArray risorse;     // the page's resource dictionary
    QByteArray dizionario;  // the page's dictionary up to its resources' reference
    bool compressa = false; // compresso made (empty when deflating failed)
    bool presa = false;     // a thread works on it
    bool fatta = false;
};

class scrittore_pdf::filo_di_fondo {
  public:
    // A few threads, fewer on a small machine; the pages waiting are at most twice as many.
    filo_di_fondo();
    ~filo_di_fondo() { ferma(); }
    filo_di_fondo(const filo_di_fondo&) = delete;
    filo_di_fondo& operator=(const filo_di_fondo&) = delete;

    void affida(std::unique_ptr<pagina_di_fondo> p);
    bool vuota() const { return coda.empty(); } // only the writer's thread changes its length
    bool piena() const { return coda.size() >= massimo; }
    // The oldest page given, once it is done.
    std::unique_ptr<pagina_di_fondo> riprendi();

  private:
    void ciclo();
    // Each thread its own deflate stream.
    static compressore& zlib_del_filo();
    void ferma();

    std::mutex guardia;
    std::condition_variable da_fare;                   // the threads wait for a page
    std::condition_variable finita;                    // the writer waits for the oldest
    bool in_attesa = false;                            // the writer waits
    std::deque<std::unique_ptr<pagina_di_fondo>> coda; // in the pages' order
    std::size_t massimo = 2;
    bool basta = false;
    std::vector<std::thread> fili;
};
