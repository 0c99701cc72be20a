// The window's list dialog and progress dialog, on the offscreen platform.
#include "encoding/catalogo.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/dialoghi_lavoro.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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
    EXPECT_EQ(r.nota->text(), u"1 riga rifiutata su 2\nriga 3, codice: Codice non di 13 cifre");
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

// The dialog says what it checked against and how many rows it refused, marks them, and offers
// to print the valid ones: the button says it, and asks nothing more.
TEST(dialogo_elenco, righe_rifiutate_contate_segnate_e_lasciate_fuori) {
    cartella_temporanea c;
    messaggi_registrati box;
    const regole_codifica ean = ricava_tipo_codifica(u"EAN 13 [EAN13]");
    QByteArray testo = "codice;copie\n";
    for (int n = 0; n < 30; ++n)
        testo += (n == 4 || n == 17 ? QByteArray("12345") : QByteArray("4006381333931")) + ";" +
                 QByteArray::number(n % 3 + 1) + "\n";
    const QString file = c.file(QStringLiteral("trenta.csv"));
    metti_file(file, testo);
    dialogo_elenco d(file, ean, nullptr);
    EXPECT_EQ(d.tipo->text(), u"Controllate come EAN 13 [EAN13]");
    EXPECT_EQ(d.nota->text(), u"2 righe rifiutate su 30\nriga 6, codice: Codice non di 13 cifre");
    EXPECT_FALSE(d.procedi->isEnabled());
    EXPECT_FALSE(d.stampa_valide->isHidden());
    EXPECT_EQ(d.stampa_valide->text(), u"S&tampa le 28 righe valide");
    const QAbstractItemModel* m = d.tabella->model();
    for (int r = 0; r < 30; ++r)
        EXPECT_EQ(m->data(m->index(r, 1), Qt::BackgroundRole).isValid(), r == 4 || r == 17) << r;

    // Thirty rows as high as their text fit a small screen's room.
    EXPECT_LE(d.tabella->verticalHeader()->defaultSectionSize(),
              d.tabella->fontMetrics().height() + 4);

    EXPECT_EQ(d.da_stampare().voci.size(), 30u);
    d.stampa_valide->click();
    EXPECT_TRUE(box.chiamate.empty()) << box.chiamate.front().testo.toStdString();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    const esame_elenco valide = d.da_stampare();
    EXPECT_EQ(valide.voci.size(), 28u);
    EXPECT_TRUE(valide.primo_rifiuto.isEmpty());
    qint64 etichette = 0;
    for (int n = 0; n < 30; ++n)
        if (n != 4 && n != 17) etichette += n % 3 + 1;
    EXPECT_EQ(valide.etichette, etichette);
    EXPECT_EQ(valide.voci.front().riga, 2);
    EXPECT_EQ(valide.voci[4].riga, 7); // row 6 left out

    // A list wholly valid or wholly refused offers nothing of the kind.
    metti_file(file, "codice\n12345\n");
    dialogo_elenco nessuna(file, ean, nullptr);
    EXPECT_TRUE(nessuna.stampa_valide->isHidden());
}

// A refused cell corrected in place: the list is checked again, and a list now wholly valid
// can go on with Procedi.
TEST(dialogo_elenco, una_cella_corretta_e_ricontrollata) {
    cartella_temporanea c;
    const regole_codifica ean = ricava_tipo_codifica(u"EAN 13 [EAN13]");
    const QString file = c.file(QStringLiteral("da_correggere.csv"));
    metti_file(file, "codice;descrizione\n4006381333931;Latte\n12345;Pane\n");
    dialogo_elenco d(file, ean, nullptr);
    EXPECT_FALSE(d.procedi->isEnabled());
    QAbstractItemModel* m = d.tabella->model();
    // The line and the refusal are not the user's to edit; the code and the texts are.
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, m->columnCount() - 1)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->data(m->index(1, 1), Qt::EditRole).toString(), u"12345");

    // Still wrong: still refused.
    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("1234")));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.nota->text(), u"1 riga rifiutata su 2\nriga 3, codice: Codice non di 13 cifre");
    EXPECT_TRUE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());

    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("9780201379624")));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.nota->text(), u"2 righe, 2 etichette");
    EXPECT_TRUE(d.procedi->isEnabled());
    EXPECT_TRUE(d.stampa_valide->isHidden());
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
    ASSERT_EQ(d.da_stampare().voci.size(), 2u);
    EXPECT_EQ(d.da_stampare().voci[1].codice(), u"9780201379624");
    EXPECT_EQ(d.da_stampare().voci[1].des(), u"Pane");
}

// Shown as a person sees it: Enter in the series' schema makes the series and nothing else,
// even once "Procedi" can be pressed; no button of the dialog is the default.
TEST(dialogo_elenco, invio_nello_schema_genera_soltanto) {
    const regole_codifica codice_39 = ricava_tipo_codifica(u"Codice 39 [39]");
    dialogo_elenco d(dialogo_elenco::di_serie{}, codice_39, nullptr);
    int accettato = 0;
    QObject::connect(&d, &QDialog::accepted, [&accettato] { ++accettato; });
    d.show();
    QCoreApplication::processEvents();
    d.schema->setFocus();
    QTest::keyClicks(d.schema, QStringLiteral("abc{1-3}"));
    QTest::keyClick(d.schema, Qt::Key_Return);
    EXPECT_EQ(d.nota->text(), u"3 codici, 3 etichette");
    EXPECT_EQ(d.tabella->model()->rowCount(), 3);
    EXPECT_TRUE(d.procedi->isEnabled());
    EXPECT_EQ(accettato, 0);
    EXPECT_TRUE(d.isVisible());
    // Again, with the series already there: still nothing runs.
    QTest::keyClick(d.schema, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(accettato, 0);
    for (const QPushButton* b : d.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
    // Its own button does.
    d.procedi->click();
    EXPECT_EQ(accettato, 1);
}
