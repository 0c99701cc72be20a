#pragma once

#include "disposizione_anteprima.h"

#include "job/ambiente.h"
#include "platform/immagine.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <functional>

// The preview window: the picture of the printer page at its real size, a horizontal scroll bar
// along the top edge and a vertical one along the left edge. A click on the picture, or the
// close box, closes it. Lengths are twips.
//
// Asked for the screen's size, the window fills the screen's available area with its frame
// (it is shown maximized), and the bars follow its inner size. The arrow keys move the bars by
// their small step, Page Up and Page Down by the large one, Home and End to their ends; the
// wheel over the picture scrolls it down and up, with Shift across.
//
// A list's preview of more than one sheet shows one at a time, "Foglio n di m" after the title;
// Ctrl+Page Down and Ctrl+Page Up, or the two buttons of the thin bar along the bottom edge,
// move to the next and the previous sheet, drawn when it is shown.
class KTF1STRV : public QDialog, public finestra_anteprima {
    Q_OBJECT
  public:
    explicit KTF1STRV(QWidget* genitore = nullptr);

    oggetto_grafico& pic() override { return figura; }
    void dimensiona_pic(double larghezza, double altezza) override;
    // Arranges the window around the finished picture on the screen, then shows it modally.
    void mostra_modale() override;
    void fogli(qint64 quanti, std::function<void(qint64)> disegna) override;

    // The window's outer size and inner size, in twips, and its arrangement.
    void dimensiona(double larghezza, double altezza);
    double ScaleWidth() const;
    double ScaleHeight() const;
    void disponi(const disposizione_anteprima& d);

    void adegua_o();
    void adegua_v();

    QWidget* pic_widget() { return superficie; }
    QScrollBar* barra_o() { return barra_orizzontale; }
    QScrollBar* barra_v() { return barra_verticale; }
    immagine_qt& immagine() { return figura; }
    // The sheet shown (from 1) and the sheets of the job; 1 and 1 for a single sheet.
    qint64 foglio() const { return foglio_mostrato; }
    qint64 numero_fogli() const { return fogli_totali; }
    QWidget* barra_fogli() { return barra_dei_fogli; }
    QPushButton* foglio_precedente() { return precedente; }
    QPushButton* foglio_successivo() { return successivo; }
    // Shows sheet n, within the job's sheets.
    void vai_al_foglio(qint64 n);

    // How the window is shown modally: exec() unless a test puts its own in place.
    static std::function<void(KTF1STRV&)>& modo_modale();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void metti_barre(const disposizione_anteprima& d, bool da_capo);
    disposizione_anteprima disposizione() const;
    QString titolo(const QString& proprio) const;
    void metti_barra_fogli();
    void rotola(const QPoint& gradi, bool di_traverso);
    int pixel_x(double twip) const;
    int pixel_y(double twip) const;
    void pic_Click();

    immagine_qt figura;
    QWidget* superficie;
    QScrollBar* barra_orizzontale;
    QScrollBar* barra_verticale;
    QWidget* barra_dei_fogli;
    QPushButton* precedente;
    QPushButton* successivo;
    qint64 foglio_mostrato = 1;
    qint64 fogli_totali = 1;
    std::function<void(qint64)> disegna_foglio;
    double larghezza_barra_v = 255;
    double altezza_barra_o = 255;
    bool disposta = false;
    QPoint rotazione_residua; // the wheel's turn not yet a whole step, in 120ths of a step
};
