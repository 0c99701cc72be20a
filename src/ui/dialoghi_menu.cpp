#include "dialoghi_menu.h"

#include "common/messaggi.h"
#include "common/numeri.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <iterator>

#include <algorithm>

#include <cmath>

namespace {

// A value as the number reader takes it back: digits 0 to 9, its decimal separator.
QString testo_numero(double v) {
    QString t = QString::number(v, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    const QString separatore = separatore_locale(u"INT_DEC");
    return t.replace(u'.', separatore.isEmpty() ? QStringLiteral(".") : separatore);
}

} // namespace

std::function<int(QDialog&)>& modo_modale_dialoghi() {
    static std::function<int(QDialog&)> modo = [](QDialog& d) { return d.exec(); };
    return modo;
}

dialogo_modelli::dialogo_modelli(const archivio_modelli& archivio, QWidget* genitore)
    : QDialog(genitore), modelli(archivio) {
    setWindowTitle(QStringLiteral("Modelli di fogli di etichette"));
    auto* disposizione = new QVBoxLayout(this);
    auto* lbl_filtro = new QLabel(QStringLiteral("&Cerca per marca, codice o descrizione:"), this);
    filtro = new QLineEdit(this);
    filtro->setClearButtonEnabled(true);
    lbl_filtro->setBuddy(filtro);
    elenco = new QListWidget(this);
    elenco->setUniformItemSizes(true);
    // Room for the longest line, reasons included, as far as the screen allows; a longer one
    // scrolls across and shows whole in its tip.
    const QFontMetrics fm(elenco->font());
    int piu_lunga = 0;
    for (const modello_etichette& m : archivio.modelli())
        piu_lunga = std::max(piu_lunga, fm.horizontalAdvance(testo_elenco(m)));
    const QScreen* schermo = genitore ? genitore->screen() : QGuiApplication::primaryScreen();
    const int massima = schermo ? schermo->availableGeometry().width() * 9 / 10 - 40 : 900;
    const int barra = elenco->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    elenco->setMinimumSize(std::min(piu_lunga + barra + 2 * elenco->frameWidth() + 8, massima),
                           std::min(18 * fm.height(), 320));
    pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    disposizione->addWidget(lbl_filtro);
    disposizione->addWidget(filtro);
    disposizione->addWidget(elenco);
    disposizione->addWidget(pulsanti);
    connect(filtro, &QLineEdit::textChanged, this, [this] { riempi(); });
    connect(elenco, &QListWidget::currentRowChanged, this,
            [this] { pulsanti->button(QDialogButtonBox::Ok)->setEnabled(scelto() != nullptr); });
    connect(elenco, &QListWidget::itemActivated, this, [this] {
        if (scelto()) accept();
    });
    connect(pulsanti, &QDialogButtonBox::accepted, this, [this] {
        if (scelto()) accept();
    });
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    riempi();
    filtro->setFocus();
}

void dialogo_modelli::riempi() {
    elenco->clear();
    for (const modello_etichette* m : modelli.filtra(filtro->text())) {
        auto* voce = new QListWidgetItem(testo_elenco(*m), elenco);
        voce->setToolTip(voce->text());
        voce->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(m)));
        // Shown, greyed, with the reason; never chosen.
        if (!m->utilizzabile()) voce->setFlags(Qt::NoItemFlags);
    }
    for (int i = 0; i < elenco->count(); ++i)
        if (elenco->item(i)->flags() & Qt::ItemIsSelectable) {
            elenco->setCurrentRow(i);
            break;
        }
    pulsanti->button(QDialogButtonBox::Ok)->setEnabled(scelto() != nullptr);
}

const modello_etichette* dialogo_modelli::scelto() const {
    const QListWidgetItem* voce = elenco->currentItem();
    if (!voce || !(voce->flags() & Qt::ItemIsSelectable)) return nullptr;
    const auto* m =
        static_cast<const modello_etichette*>(voce->data(Qt::UserRole).value<const void*>());
    return m && m->utilizzabile() ? m : nullptr;
}

dialogo_correzione::dialogo_correzione(const QString& coda, const correzione_stampante& attuale,
                                       QWidget* genitore, const QStringList& non_letti)
    : QDialog(genitore) {
    setWindowTitle(QStringLiteral("Correzione della stampante"));
    auto* disposizione = new QVBoxLayout(this);
    lbl_stampante = new QLabel(
        QStringLiteral("Stampante: ") + (coda.isEmpty() ? QStringLiteral("nessuna") : coda), this);
    disposizione->addWidget(lbl_stampante);
    if (!non_letti.isEmpty()) {
        lbl_non_letti = new QLabel(QStringLiteral("Correzione non letta: vale quella indicata "
                                                  "sotto.\n") +
                                       non_letti.join(u'\n'),
                                   this);
        lbl_non_letti->setWordWrap(true);
        lbl_non_letti->setTextInteractionFlags(Qt::TextSelectableByMouse);
        disposizione->addWidget(lbl_non_letti);
    }
    auto* spiegazione = new QLabel(
        QStringLiteral("Stampare la pagina di prova e misurare con un righello dove cadono le "
                       "linee e le croci;\nlo spostamento (mm) e la scala (%) correggono i posti "
                       "di ciò che si stampa, non le sue misure."),
        this);
    disposizione->addWidget(spiegazione);
    auto* campi = new QFormLayout;
    const auto campo = [&](QLineEdit*& e, const QString& testo, double valore) {
        e = new QLineEdit(testo_numero(valore), this);
        e->setMaxLength(7);
        e->setAlignment(Qt::AlignCenter);
        campi->addRow(testo, e);
    };
    QLineEdit** caselle[] = {&spostamento_x, &spostamento_y, &scala_x, &scala_y};
    static_assert(std::size(caselle) == std::size(voci_correzione));
    for (std::size_t i = 0; i < std::size(caselle); ++i)
        campo(*caselle[i], QString::fromUtf8(voci_correzione[i].etichetta),
              attuale.*voci_correzione[i].valore);
    disposizione->addLayout(campi);
    prova = new QPushButton(QStringLiteral("Stampa la &pagina di prova"), this);
    prova->setAutoDefault(false);
    disposizione->addWidget(prova, 0, Qt::AlignLeft);
    pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    disposizione->addWidget(pulsanti);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<correzione_stampante> dialogo_correzione::valori(QString& rifiuto) const {
    correzione_stampante c;
    QLineEdit* const caselle[] = {spostamento_x, spostamento_y, scala_x, scala_y};
    for (std::size_t i = 0; i < std::size(caselle); ++i) {
        const voce_correzione& r = voci_correzione[i];
        const auto letto = numero_rigoroso(caselle[i]->text().trimmed(), false, r.segno);
        const double v = letto ? numero(*letto) : std::nan("");
        if (!(v >= r.minimo && v <= r.massimo)) {
            rifiuto = QString::fromUtf8(r.cosa) + QStringLiteral(": da ") + testo_numero(r.minimo) +
                      QStringLiteral(" a ") + testo_numero(r.massimo);
            caselle[i]->setFocus();
            caselle[i]->selectAll();
            return std::nullopt;
        }
        c.*r.valore = v;
    }
    return c;
}

void dialogo_correzione::accept() {
    QString rifiuto;
    if (!valori(rifiuto)) {
        avviso(rifiuto);
        return;
    }
    QDialog::accept();
}
