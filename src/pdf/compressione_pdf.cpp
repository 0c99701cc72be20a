// Deflate, and the threads that digest and compress the finished pages while the next ones are
// drawn.
#include "scrittore_pdf.h"

#include "compressione_pdf.h"
#include "sintassi_pdf.h"

#include <algorithm>
#include <system_error>

using namespace sintassi_pdf;

QByteArray scrittore_pdf::compressore::comprimi(const QByteArray& dati) {
    if (!pronto || deflateReset(&z) != Z_OK) return {};
    QByteArray compresso(qsizetype(deflateBound(&z, uLong(dati.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
    z.avail_in = uInt(dati.size());
    z.next_out = reinterpret_cast<Bytef*>(compresso.data());
    z.avail_out = uInt(compresso.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) return {};
    compresso.resize(qsizetype(z.total_out));
    return compresso;
}

scrittore_pdf::filo_di_fondo::filo_di_fondo() {
    const unsigned processori = std::thread::hardware_concurrency();
    const unsigned n = std::clamp(processori > 1 ? processori - 1 : 1u, 1u, 2u);
    massimo = 2 * n;
    try {
        for (unsigned i = 0; i < n; ++i)
            fili.emplace_back([this] { ciclo(); });
    } catch (...) {
        ferma();
        throw;
    }
}

void scrittore_pdf::filo_di_fondo::affida(std::unique_ptr<pagina_di_fondo> p) {
    {
        const std::lock_guard<std::mutex> l(guardia);
        coda.push_back(std::move(p));
    }
    da_fare.notify_one();
}

std::unique_ptr<scrittore_pdf::pagina_di_fondo> scrittore_pdf::filo_di_fondo::riprendi() {
    std::unique_lock<std::mutex> l(guardia);
    in_attesa = true;
    finita.wait(l, [this] { return coda.front()->fatta; });
    in_attesa = false;
    std::unique_ptr<pagina_di_fondo> p = std::move(coda.front());
    coda.pop_front();
    return p;
}

void scrittore_pdf::filo_di_fondo::ciclo() {
    std::unique_lock<std::mutex> l(guardia);
    for (;;) {
        pagina_di_fondo* p = nullptr;
        da_fare.wait(l, [&] {
            const auto libera =
                std::find_if(coda.begin(), coda.end(), [](const auto& q) { return !q->presa; });
            if (libera != coda.end()) p = libera->get();
            return basta || p;
        });
        if (basta) return;
        p->presa = true;
        l.unlock();
        elabora(*p, zlib_del_filo());
        l.lock();
        p->fatta = true;
        // Woken only when it waits: most pages are done long before they are asked for.
        if (in_attesa) finita.notify_one();
    }
}

scrittore_pdf::compressore& scrittore_pdf::filo_di_fondo::zlib_del_filo() {
    thread_local compressore z;
    return z;
}

void scrittore_pdf::filo_di_fondo::ferma() {
    {
        const std::lock_guard<std::mutex> l(guardia);
        basta = true;
    }
    da_fare.notify_all();
    for (std::thread& f : fili)
        f.join();
    fili.clear();
}

bool scrittore_pdf::avvia_sfondo() {
    if (sfondo) return true;
    try {
        sfondo = std::make_unique<filo_di_fondo>();
    } catch (const std::system_error&) {
        return false; // no thread to be had: the pages are made here
    }
    return true;
}

void scrittore_pdf::completa_pagine(std::size_t quante) {
    // What a page writes numbers and writes nothing of the pages after it.
    if (!sfondo || scrivendo) return;
    scrivendo = true;
    for (std::size_t i = 0; i < quante && !sfondo->vuota(); ++i)
        scrivi_pagina(*sfondo->riprendi());
    scrivendo = false;
}

void scrittore_pdf::elabora(pagina_di_fondo& p, compressore& z) {
    p.chiave = impronta(p.contenuto);
    p.compresso = z.comprimi(p.contenuto);
    p.compressa = true;
}
