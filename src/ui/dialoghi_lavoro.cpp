#include "dialoghi_lavoro.h"

#include "lavori/serie.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

dialogo_elenco::dialogo_elenco(QWidget* genitore) : QDialog(genitore), modello(this) {
    tabella = new QTableView(this);
    tabella->setModel(&modello);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->horizontalHeader()->setStretchLastSection(true);
    tabella->verticalHeader()->hide();

    nota = new QLabel(this);
    nota->setWordWrap(true);

    auto* pulsanti = new QDialogButtonBox(this);
    procedi = pulsanti->addButton(QStringLiteral("&Procedi"), QDialogButtonBox::AcceptRole);
    annulla = pulsanti->addButton(QStringLiteral("&Annulla"), QDialogButtonBox::RejectRole);
    procedi->setEnabled(false);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(tabella);
    colonna->addWidget(nota);
    colonna->addWidget(pulsanti);
    resize(720, 420);
}

dialogo_elenco::dialogo_elenco(const QString& file, const regole_codifica& regole,
                               QWidget* genitore, const opzioni_simbolo& opzioni)
    : dialogo_elenco(genitore) {
    scelte = opzioni;
    setWindowTitle(QStringLiteral("Elenco di codici"));
    mostra(leggi_elenco(file), regole);
}

dialogo_elenco::dialogo_elenco(di_serie, const regole_codifica& regole, QWidget* genitore,
                               const opzioni_simbolo& opzioni)
    : dialogo_elenco(genitore) {
    scelte = opzioni;
    setWindowTitle(QStringLiteral("Codici in serie"));
    auto* riga = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("S&chema:"), this);
    schema = new QLineEdit(this);
    schema->setPlaceholderText(QStringLiteral("ABC{0001-0500}, 8001234{00001-00500}?"));
    etichetta->setBuddy(schema);
    genera = new QPushButton(QStringLiteral("&Genera"), this);
    // Enter in the field makes the series: it never runs the job by surprise.
    for (QPushButton* b : {genera, procedi, annulla})
        b->setAutoDefault(false);
    connect(schema, &QLineEdit::returnPressed, genera, &QPushButton::click);
    riga->addWidget(etichetta);
    riga->addWidget(schema, 1);
    riga->addWidget(genera);
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, riga);
    nota->setText(QStringLiteral("Un intervallo {A-B} nel codice; ? in fondo per la cifra di "
                                 "controllo; {{ }} ?? per i caratteri stessi"));
    connect(genera, &QPushButton::clicked, this,
            [this, regole] { mostra(genera_serie(schema->text(), regole), regole); });
    schema->setFocus(Qt::OtherFocusReason);
}

void dialogo_elenco::mostra(const elenco_codici& elenco, const regole_codifica& regole) {
    errore_file = elenco.errore;
    esame_elenco esame = esamina_elenco(elenco, regole, scelte);
    const QString primo = esame.primo_rifiuto;
    const qint64 etichette = esame.etichette;
    const std::size_t righe = esame.voci.size();
    modello.imposta(elenco, std::move(esame));
    tabella->resizeColumnsToContents();

    QString testo = errore_file;
    if (testo.isEmpty())
        testo = primo.isEmpty() ? (elenco.serie ? QStringLiteral("%1 codici, %2 etichette")
                                                : QStringLiteral("%1 righe, %2 etichette"))
                                      .arg(righe)
                                      .arg(etichette)
                                : primo;
    if (!elenco.avvisi.isEmpty()) testo += u'\n' + elenco.avvisi.join(u'\n');
    nota->setText(testo);
    procedi->setEnabled(errore_file.isEmpty() && primo.isEmpty() && righe > 0);
}

avanzamento_in_finestra::avanzamento_in_finestra(QWidget* genitore) : dialogo(genitore) {
    dialogo.setWindowTitle(QStringLiteral("Etichette in corso"));
    dialogo.setCancelButtonText(QStringLiteral("Annulla"));
    dialogo.setWindowModality(Qt::WindowModal);
    dialogo.setMinimumDuration(500); // short jobs show nothing
    dialogo.setAutoClose(true);
    dialogo.setAutoReset(false);
    // Qt's dialog shows itself once the minimum duration has passed from its making, job or no
    // job (a preview shown modally at the end of the job would find it over the window): the
    // count starts with the first label, and stops with the last.
    dialogo.reset();
}

void avanzamento_in_finestra::inizio(qint64 etichette, qint64 fogli) {
    etichette_totali = etichette;
    fogli_totali = fogli;
    if (etichette <= 0) return;
    dialogo.setRange(0, int(std::min<qint64>(etichette, 1 << 30)));
    dialogo.setValue(0);
}

bool avanzamento_in_finestra::avanza(qint64 fogli, qint64 etichette) {
    if (dialogo.wasCanceled()) return false;
    dialogo.setLabelText(QStringLiteral("Foglio %1 di %2, etichetta %3 di %4")
                             .arg(fogli)
                             .arg(fogli_totali)
                             .arg(etichette)
                             .arg(etichette_totali));
    // setValue lets the dialog answer its button while the job runs.
    dialogo.setValue(int(std::min<qint64>(etichette, 1 << 30)));
    const bool avanti = !dialogo.wasCanceled();
    if (avanti && etichette >= etichette_totali) dialogo.reset(); // hidden, its timer stopped
    return avanti;
}
