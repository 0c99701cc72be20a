#pragma once

#include <QByteArray>
#include <QImage>

#include <sys/types.h>

#include <thread>
#include <vector>

// A PDF's pages as poppler draws them, by its own program pdftoppm run as a child process with
// fixed arguments and no shell: the document on its standard input, the pages on its standard
// output, grey and with no anti-aliasing (a dot is inked or not). The program links no renderer
// of its own.
//
// The pages come one at a time, in the order asked, as the child draws them: a document of many
// pages is never held whole. Each run of consecutive pages is one child.
class raster_pdftoppm {
  public:
    // pagine: from 0, in increasing order.
    raster_pdftoppm(const QByteArray& pdf, double dpi, std::vector<int> pagine);
    ~raster_pdftoppm();
    raster_pdftoppm(const raster_pdftoppm&) = delete;
    raster_pdftoppm& operator=(const raster_pdftoppm&) = delete;

    // The next page asked for; a null image when there is no other (the page is not in the
    // document, the document could not be drawn, or pdftoppm could not be started).
    QImage prossima();
    // Reads no further and waits for the children's end: true when a drawing broke off (the
    // child ended by a signal); a page it did not give is then no sign of the document's end.
    bool interrotta();
    // False when pdftoppm could not be started.
    bool avviato() const { return !mancante; }

  private:
    bool avvia(int prima, int ultima);
    bool fine_figlio();
    int leggi_byte();
    bool leggi(uchar* dove, std::size_t quanti);
    bool numero_intestazione(int& n);

    QByteArray pdf;
    double dpi;
    std::vector<int> pagine;
    std::size_t prossima_pagina = 0; // in pagine
    int ultima_del_figlio = -1;      // the last page the running child draws
    pid_t figlio = -1;
    int uscita = -1; // the running child's standard output
    std::thread scrittore;
    bool interrotto = false, mancante = false;
    std::vector<char> memoria = std::vector<char>(1 << 16);
    std::size_t inizio = 0, fine = 0;
};
