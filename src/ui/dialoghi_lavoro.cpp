#include "dialoghi_lavoro.h"

#include "common/messaggi.h"
#include "encoding/catalogo.h"
#include "lavori/serie.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The list's rows as the table shows them: a refused row marked in red.
class righe_segnate : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int ruolo) const override {
        // The flag is read from column 0 whichever cell is asked about, so the tint covers the
        // whole row.
        if (ruolo == Qt::BackgroundRole && indice.siblingAtColumn(0).data(Qt::UserRole).toBool())
            return QColor(255, 215, 215);
        return QIdentityProxyModel::data(indice, ruolo);
    }
};

// "Codice 39 [39]": the list's entry of the coding type.
QString nome_del_tipo(const regole_codifica& regole) {
    // The opening bracket is part of the search, so type "9" gives "[9]" and cannot match an entry
    // ending in "[39]". A type with no entry is shown as its bare code.
    const QString codice = u'[' + regole.tipo_codifica + u']';
    for (const QString& voce : voci_tipo_codifica)
        if (voce.endsWith(codice)) return voce;
    return regole.tipo_codifica;
}

QString righe_rifiutate_su(std::size_t rifiutate, std::size_t righe) {
    return (rifiutate == 1 ? QStringLiteral("%1 riga rifiutata su %2")
                           : QStringLiteral("%1 righe rifiutate su %2"))
        .arg(rifiutate)
        .arg(righe);
}

} // namespace

// Makes the widgets common to both kinds of dialog, so the delegating constructors find every one
// of them ready when their own bodies run.
dialogo_elenco::dialogo_elenco(QWidget* genitore) : QDialog(genitore), modello(this) {
    tabella = new QTableView(this);
    auto* segnate = new righe_segnate(this);
    segnate->setSourceModel(&modello);
    tabella->setModel(segnate);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A cell is corrected in place (double click or F2) and the list checked again.
    tabella->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // The dialog is the context object of the queued call, so a recheck still waiting when the
    // dialog is destroyed is dropped.
    modello.quando_cambia = [this] {
        // After the view has finished with its editor.
        QMetaObject::invokeMethod(
            this, [this] { ricontrolla(); }, Qt::QueuedConnection);
    };
    tabella->horizontalHeader()->setStretchLastSection(true);
    tabella->verticalHeader()->hide();
    // Rows as high as their text: thirty of them in the room of a small screen.
    tabella->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabella->verticalHeader()->setDefaultSectionSize(tabella->fontMetrics().height() + 4);

    tipo = new QLabel(this);

    nota = new QLabel(this);
    nota->setWordWrap(true);

    auto* pulsanti = new QDialogButtonBox(this);
    procedi = pulsanti->addButton(QStringLiteral("&Procedi"), QDialogButtonBox::AcceptRole);
    // ActionRole keeps this button from emitting accepted, so its click can ask for confirmation
    // before the dialog closes. The text stays empty until mostra knows the number of valid rows.
    stampa_valide = pulsanti->addButton(QString(), QDialogButtonBox::ActionRole);
    annulla = pulsanti->addButton(QStringLiteral("&Annulla"), QDialogButtonBox::RejectRole);
    procedi->setEnabled(false);
    stampa_valide->hide();
    connect(stampa_valide, &QPushButton::clicked, this, &dialogo_elenco::stampa_righe_valide);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(tipo);
    colonna->addWidget(tabella);
    colonna->addWidget(nota);
    colonna->addWidget(pulsanti);
    resize(720, 420);
}

dialogo_elenco::dialogo_elenco(const QString& file, const regole_codifica& regole,
                               QWidget* genitore, const opzioni_simbolo& opzioni,
                               const QString& copie)
    : dialogo_elenco(genitore) {
    scelte = opzioni;
    copie_del_lavoro = copie;
    setWindowTitle(QStringLiteral("Elenco di codici"));
    const elenco_codici letto = leggi_elenco(file);
    if (letto.fogli.size() > 1) {
        // Another sheet is read again, and checked as the first was.
        auto* riga = new QHBoxLayout;
        auto* etichetta = new QLabel(QStringLiteral("&Foglio:"), this);
        fogli = new QComboBox(this);
        fogli->addItems(letto.fogli);
        fogli->setCurrentText(letto.foglio);
        etichetta->setBuddy(fogli);
        riga->addWidget(etichetta);
        riga->addWidget(fogli, 1);
        static_cast<QVBoxLayout*>(layout())->insertLayout(1, riga);
        connect(fogli, &QComboBox::currentTextChanged, this,
                [this, file, regole](const QString& f) {
                    mostra(leggi_elenco_del_foglio(file, f), regole);
                });
    }
    mostra(letto, regole);
}

dialogo_elenco::dialogo_elenco(di_serie, const regole_codifica& regole, QWidget* genitore,
                               const opzioni_simbolo& opzioni, const QString& copie)
    : dialogo_elenco(genitore) {
    scelte = opzioni;
    copie_del_lavoro = copie;
    setWindowTitle(QStringLiteral("Codici in serie"));
    auto* riga = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("S&chema:"), this);
    schema = new QLineEdit(this);
    schema->setPlaceholderText(QStringLiteral("ABC{0001-0500}, 8001234{00001-00500}?"));
    etichetta->setBuddy(schema);
    genera = new QPushButton(QStringLiteral("&Genera"), this);
    // Enter in the field makes the series: it never runs the job by surprise (no button is
    // the default, see showEvent).
    for (QPushButton* b : {genera, procedi, stampa_valide, annulla})
        b->setAutoDefault(false);
    connect(schema, &QLineEdit::returnPressed, genera, &QPushButton::click);
    riga->addWidget(etichetta);
    riga->addWidget(schema, 1);
    riga->addWidget(genera);
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, riga);
    nota->setText(QStringLiteral("Un intervallo {A-B} nel codice; ? in fondo per la cifra di "
                                 "controllo; {{ }} ?? per i caratteri stessi"));
    connect(genera, &QPushButton::clicked, this,
            [this, regole] { mostra(genera_serie(schema->text(), regole), regole); });
    schema->setFocus(Qt::OtherFocusReason);
}

void dialogo_elenco::ricontrolla() {
    // A local copy, because mostra refills the model the list comes from while still using its
    // argument.
    const elenco_codici corretto = modello.elenco();
    mostra(corretto, regole_esame);
}

void dialogo_elenco::mostra(const elenco_codici& elenco, const regole_codifica& regole) {
    regole_esame = regole;
    errore_file = elenco.errore;
    esame_elenco esame = esamina_elenco(elenco, regole, scelte, copie_del_lavoro);
    const QString primo = esame.primo_rifiuto;
    const qint64 etichette = esame.etichette;
    const std::size_t righe = esame.voci.size();
    const std::size_t rifiutate = righe_rifiutate(esame);
    // A refusal of the rows themselves, not of the whole list (the labels' limit).
    const bool solo_righe = rifiutate > 0 && etichette <= etichette_massime_elenco;
    modello.imposta(elenco, std::move(esame));
    tabella->resizeColumnsToContents();
    tipo->setText(QStringLiteral("Controllate come ") + nome_del_tipo(regole));

    QString testo = errore_file;
    if (testo.isEmpty() && primo.isEmpty())
        testo = (elenco.serie ? QStringLiteral("%1 codici, %2 etichette")
                              : QStringLiteral("%1 righe, %2 etichette"))
                    .arg(righe)
                    .arg(etichette);
    else if (testo.isEmpty())
        testo = (solo_righe ? righe_rifiutate_su(rifiutate, righe) + u'\n' : QString()) + primo;
    if (!elenco.avvisi.isEmpty()) testo += u'\n' + elenco.avvisi.join(u'\n');
    nota->setText(testo);
    procedi->setEnabled(errore_file.isEmpty() && primo.isEmpty() && righe > 0);
    const std::size_t valide = righe - rifiutate;
    stampa_valide->setVisible(errore_file.isEmpty() && solo_righe && valide > 0);
    stampa_valide->setText(valide == 1 ? QStringLiteral("S&tampa la riga valida")
                                       : QStringLiteral("S&tampa le %1 righe valide").arg(valide));
}

void dialogo_elenco::stampa_righe_valide() {
    solo_valide = true;
    accept();
}

void dialogo_elenco::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The button box makes its first accepting button the default as it is shown ("Procedi"),
    // which Enter in the schema would then press once "Genera" enabled it.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setDefault(false);
}

esame_elenco dialogo_elenco::da_stampare() const {
    return solo_valide ? solo_righe_valide(esame()) : esame();
}

avanzamento_in_finestra::avanzamento_in_finestra(QWidget* genitore) : dialogo(genitore) {
    dialogo.setWindowTitle(QStringLiteral("Etichette in corso"));
    dialogo.setCancelButtonText(QStringLiteral("Annulla"));
    dialogo.setWindowModality(Qt::WindowModal);
    dialogo.setMinimumDuration(500); // short jobs show nothing
    dialogo.setAutoClose(true);
    // Reaching the maximum does not reset the dialog by itself; avanza does so explicitly after
    // the last label. Auto close stays on because it is what makes reset hide the window.
    dialogo.setAutoReset(false);
    // Qt's dialog shows itself once the minimum duration has passed from its making, job or no
    // job (a preview shown modally at the end of the job would find it over the window): the
    // count starts with the first label, and stops with the last.
    dialogo.reset();
}

void avanzamento_in_finestra::inizio(qint64 etichette, qint64 fogli) {
    etichette_totali = etichette;
    fogli_totali = fogli;
    // With no labels the dialog stays reset, and its timer is not started.
    if (etichette <= 0) return;
    // The range is an int, so it is capped at 1 << 30, that is 1073741824. The same cap in avanza
    // keeps value and maximum in step, while the label text shows the uncapped counts.
    dialogo.setRange(0, int(std::min<qint64>(etichette, 1 << 30)));
    dialogo.setValue(0);
}

bool avanzamento_in_finestra::avanza(qint64 fogli, qint64 etichette) {
    // A false result tells the caller to stop; once cancelled, neither text nor bar is touched
    // again.
    if (dialogo.wasCanceled()) return false;
    dialogo.setLabelText(QStringLiteral("Foglio %1 di %2, etichetta %3 di %4")
                             .arg(fogli)
                             .arg(fogli_totali)
                             .arg(etichette)
                             .arg(etichette_totali));
    // setValue lets the dialog answer its button while the job runs.
    dialogo.setValue(int(std::min<qint64>(etichette, 1 << 30)));
    // Asked again because "Annulla" may have been pressed during setValue, even at the last label.
    const bool avanti = !dialogo.wasCanceled();
    if (avanti && etichette >= etichette_totali) dialogo.reset(); // hidden, its timer stopped
    return avanti;
}
