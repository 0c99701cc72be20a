#include "riga_attesa.h"

#include "common/messaggi.h"
#include "platform/seguito_cups.h"
#include "riga_terminale.h"

#include <QEventLoop>

namespace riga {

namespace {

// A message after the run, in the program's own words as the run's were: its lines as lines.
void di_sul_terminale(QString testo) {
    testo.replace(a_capo, QStringLiteral("\n"));
    errori() << testo << '\n';
    errori().flush();
}

// The job's state when it ended, or when the wait gave up; a stopped queue said on the way.
situazione_lavoro segui_fino_alla_fine(const stampante_programma::lavoro_consegnato& lavoro) {
    constexpr int dieci_minuti = 10 * 60 * 1000;
    seguito_lavoro seguito(lavoro.coda, lavoro.numero, 1000, dieci_minuti);
    seguito.quando_in_attesa = [&](const situazione_lavoro&) {
        di_sul_terminale(QStringLiteral("in attesa della fine del lavoro ") +
                         QString::number(lavoro.numero) + QStringLiteral(": la coda ") +
                         lavoro.coda + QStringLiteral(" è ferma"));
    };
    situazione_lavoro fine;
    QEventLoop ciclo;
    seguito.quando_finito = [&](const situazione_lavoro& s) {
        fine = s;
        ciclo.quit();
    };
    seguito.avvia();
    if (seguito.attivo()) ciclo.exec();
    return fine;
}

} // namespace

QString nome_richiesta(const stampante_programma::lavoro_consegnato& lavoro) {
    return lavoro.coda + u'-' + QString::number(lavoro.numero);
}

QString pagine_di(int pagine) {
    return pagine == 1 ? QStringLiteral("1 pagina")
                       : QString::number(pagine) + QStringLiteral(" pagine");
}

int attendi_stampa(const stampante_programma::lavoro_consegnato& lavoro) {
    const situazione_lavoro fine = segui_fino_alla_fine(lavoro);
    switch (fine.stato) {
    case situazione_lavoro::fase::stampato:
        sull_uscita(QStringLiteral("lavoro ") + nome_richiesta(lavoro) +
                    QStringLiteral(" stampato"));
        return 0;
    case situazione_lavoro::fase::in_coda:
        di_sul_terminale(QStringLiteral("il lavoro ") + QString::number(lavoro.numero) +
                         QStringLiteral(" resta in coda"));
        return 1;
    case situazione_lavoro::fase::sconosciuta:
        // The scheduler stopped answering (or never knew the job): the wait gives up.
        di_sul_terminale(QStringLiteral("smesso di attendere il lavoro ") + nome_richiesta(lavoro) +
                         QStringLiteral(": il sistema di stampa non risponde più") + a_capo +
                         fine.errore);
        return 1;
    default:
        di_sul_terminale(resoconto_mancata_stampa(lavoro.coda, lavoro.numero, fine));
        return 1;
    }
}

} // namespace riga
