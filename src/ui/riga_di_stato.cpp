#include "riga_di_stato.h"

#include "common/messaggi.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace {

QString testo_inviato(const stampante_programma::lavoro_consegnato& l) {
    return QStringLiteral("Inviato a ") + l.coda + QStringLiteral(": lavoro ") +
           QString::number(l.numero) + QStringLiteral(", ") + QString::number(l.pagine) +
           (l.pagine == 1 ? QStringLiteral(" pagina") : QStringLiteral(" pagine"));
}

QString testo_fine(const situazione_lavoro& s) {
    using f = situazione_lavoro::fase;
    switch (s.stato) {
    case f::stampato:
        return QStringLiteral("Stampato");
    case f::annullato:
        return QStringLiteral("Annullato");
    case f::interrotto:
        return QStringLiteral("Non stampato");
    case f::in_coda:
        return s.coda_ferma ? QStringLiteral("Fermo in coda") : QStringLiteral("In coda");
    default:
        return QStringLiteral("Stato del lavoro sconosciuto");
    }
}

// A job that gave CUPS nothing: why, in a few words.
QString testo_senza_consegna(esito_lavoro e, bool su_stampante, const QString& file) {
    switch (e) {
    case esito_lavoro::completato:
        if (!su_stampante) return QStringLiteral("Anteprima mostrata");
        return file.isEmpty() ? QStringLiteral("Nulla da stampare")
                              : QStringLiteral("Scritto nel file ") + QFileInfo(file).fileName();
    case esito_lavoro::stampante_assente:
        return QStringLiteral("Non stampato: stampante non disponibile");
    case esito_lavoro::annullato:
        return QStringLiteral("Lavoro annullato: nulla stampato");
    default:
        return su_stampante ? QStringLiteral("Non stampato") : QStringLiteral("Nessuna anteprima");
    }
}

} // namespace

riga_di_stato::riga_di_stato(QWidget* genitore) : QFrame(genitore) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    auto* righe = new QVBoxLayout(this);
    righe->setContentsMargins(4, 1, 4, 1);
    righe->setSpacing(0);
    lbl_stampante = new QLabel(this);
    lbl_esito = new QLabel(this);
    for (QLabel* l : {lbl_stampante, lbl_esito}) {
        l->setTextFormat(Qt::PlainText);
        righe->addWidget(l);
    }
    // Both lines take their room from the start: the window is sized once, with them.
    lbl_stampante->setText(QStringLiteral(" "));
    lbl_esito->setText(QStringLiteral(" "));
}

void riga_di_stato::mostra_stampante(const QString& dove, int dpi, const QString& modello,
                                     bool etichette) {
    QString testo = dove.isEmpty() ? QStringLiteral("Nessuna stampante") : dove;
    if (!dove.isEmpty() && dpi > 0)
        testo += QStringLiteral(", ") + QString::number(dpi) + QStringLiteral(" dpi");
    if (!dove.isEmpty() && etichette) testo += QStringLiteral(", stampante di etichette");
    testo += QStringLiteral(" · ") + (modello.isEmpty() ? QStringLiteral("Foglio personalizzato")
                                                        : QStringLiteral("Foglio ") + modello);
    lbl_stampante->setText(testo);
}

void riga_di_stato::dopo_il_lavoro(esito_lavoro esito, bool su_stampante,
                                   const stampante_programma::lavoro_consegnato& consegnato,
                                   const QString& file) {
    segue.reset();
    // The document went to CUPS (a job stopped at the bars' size may have sent its sheets).
    const bool consegnato_ora =
        esito == esito_lavoro::completato || esito == esito_lavoro::dimensioni_rifiutate;
    if (su_stampante && consegnato_ora && consegnato.numero > 0) {
        segui(consegnato);
        return;
    }
    lbl_esito->setText(testo_senza_consegna(esito, su_stampante, file));
}

void riga_di_stato::segui(const stampante_programma::lavoro_consegnato& l) {
    inviato = testo_inviato(l);
    lbl_esito->setText(inviato);
    segue = std::make_unique<seguito_lavoro>(l.coda, l.numero, 500, durata_ms);
    segue->quando_finito = [this](const situazione_lavoro& s) { fine(s); };
    segue->quando_in_attesa = [this](const situazione_lavoro& s) {
        lbl_esito->setText(inviato + QStringLiteral(" – ") + testo_fine(s));
    };
    segue->avvia();
}

void riga_di_stato::fine(const situazione_lavoro& s) {
    lbl_esito->setText(inviato + QStringLiteral(" – ") + testo_fine(s));
    if (s.stato == situazione_lavoro::fase::annullato ||
        s.stato == situazione_lavoro::fase::interrotto)
        messaggio(resoconto_mancata_stampa(segue->coda(), segue->lavoro(), s), stile_critico);
}

void riga_di_stato::di(const QString& testo) {
    lbl_esito->setText(testo);
}
