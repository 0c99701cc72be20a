// The window's list dialog and progress dialog, on the offscreen platform.
#include "encoding/catalogo.h"
#include "support/pdf.h"
#include "ui/dialoghi_lavoro.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TEST(dialogo_elenco, righe_rifiutate_e_procedi) {
    cartella_temporanea c;
    const regole_codifica ean = ricava_tipo_codifica(u"EAN 13 [EAN13]");
    const QString buono = c.file(QStringLiteral("buono.csv"));
    metti_file(buono, "codice;descrizione;copie\n4006381333931;Latte;2\n9780201379624;Libro;1\n");
    dialogo_elenco d(buono, ean, nullptr);
    EXPECT_TRUE(d.errore().isEmpty());
    EXPECT_EQ(d.tabella->model()->rowCount(), 2);
    EXPECT_TRUE(d.procedi->isEnabled());
    EXPECT_EQ(d.nota->text(), u"2 righe, 3 etichette");

    const QString cattivo = c.file(QStringLiteral("cattivo.csv"));
    metti_file(cattivo, "codice\n4006381333931\n12345\n");
    dialogo_elenco r(cattivo, ean, nullptr);
    EXPECT_FALSE(r.procedi->isEnabled());
    EXPECT_EQ(r.nota->text(), u"riga 3, codice: Codice non di 13 cifre");
    const QAbstractItemModel* m = r.tabella->model();
    EXPECT_EQ(m->data(m->index(1, m->columnCount() - 1)).toString(),
              u"codice: Codice non di 13 cifre");

    dialogo_elenco assente(c.file(QStringLiteral("manca.csv")), ean, nullptr);
    EXPECT_FALSE(assente.errore().isEmpty());
    EXPECT_FALSE(assente.procedi->isEnabled());
    EXPECT_EQ(assente.nota->text(), assente.errore());
}

TEST(avanzamento_in_finestra, annulla_ferma_il_lavoro) {
    avanzamento_in_finestra a(nullptr);
    a.inizio(100, 5);
    EXPECT_TRUE(a.avanza(1, 10));
    EXPECT_EQ(a.dialogo.value(), 10);
    EXPECT_EQ(a.dialogo.labelText(), u"Foglio 1 di 5, etichetta 10 di 100");
    a.dialogo.cancel(); // the "Annulla" button
    EXPECT_FALSE(a.avanza(2, 30));
}
