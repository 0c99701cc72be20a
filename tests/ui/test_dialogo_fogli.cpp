// The list dialog on spreadsheets (made by fogli_di_prova.py into KTP_FOGLI): the sheets offered
// when the file has several, another sheet read when chosen, an error cell's row refused.
#include "encoding/catalogo.h"
#include "ui/dialoghi_lavoro.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QString foglio(const char* nome) {
    return QStringLiteral(KTP_FOGLI "/") + QString::fromLatin1(nome);
}

const regole_codifica tipo_128 = ricava_tipo_codifica(u"Code 128B [128B]");

} // namespace

TEST(dialogo_elenco_fogli, i_fogli_offerti_e_un_altro_letto) {
    dialogo_elenco d(foglio("codici.xlsx"), tipo_128, nullptr);
    ASSERT_NE(d.fogli, nullptr);
    ASSERT_EQ(d.fogli->count(), 2);
    EXPECT_EQ(d.fogli->itemText(0), u"Codici");
    EXPECT_EQ(d.fogli->itemText(1), u"Altro");
    EXPECT_EQ(d.fogli->currentText(), u"Codici");
    EXPECT_EQ(d.tabella->model()->rowCount(), 5);
    EXPECT_TRUE(d.procedi->isEnabled());
    d.fogli->setCurrentIndex(1);
    const QAbstractItemModel* m = d.tabella->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), u"Z9");
    EXPECT_EQ(d.nota->text(), u"1 righe, 1 etichette");
    EXPECT_EQ(d.da_stampare().voci.front().codice(), u"Z9");

    // A text file, or a spreadsheet of one sheet, has no choice to offer.
    dialogo_elenco csv(foglio("codici.csv"), tipo_128, nullptr);
    EXPECT_EQ(csv.fogli, nullptr);
    dialogo_elenco uno(foglio("formule.xlsx"), tipo_128, nullptr);
    EXPECT_EQ(uno.fogli, nullptr);
}

TEST(dialogo_elenco_fogli, la_riga_di_un_errore_rifiutata) {
    dialogo_elenco d(foglio("gnumeric-formule.xlsx"), tipo_128, nullptr);
    EXPECT_FALSE(d.procedi->isEnabled());
    EXPECT_TRUE(d.nota->text().startsWith(u"1 riga rifiutata su 2\nriga 3, colonna B: #N/D"))
        << d.nota->text().toStdString();
    EXPECT_FALSE(d.stampa_valide->isHidden());
    const QAbstractItemModel* m = d.tabella->model();
    EXPECT_EQ(m->data(m->index(1, m->columnCount() - 1)).toString(), u"colonna B: #N/D");
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), u"#N/D");
}
