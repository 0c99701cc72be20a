#include "messaggi.h"

#include <cstdio>
#include <cstdlib>

QString titolo_messaggi;
QString titolo_versione;

namespace {

messaggi_su_terminale terminale;
// Not owned: a box installed here must outlive its use, or be taken out first by passing nullptr.
finestra_messaggi* finestra_attuale = &terminale;

} // namespace

int messaggi_su_terminale::mostra(const QString& testo, int stile, const QString& titolo) {
    QString righe = testo;
    righe.replace(a_capo, QStringLiteral("\n"));
    if (titolo_davanti) righe = titolo + QStringLiteral(": ") + righe;
    const forma_messaggio forma = scomponi_stile(stile);
    const bool domanda = forma.pulsanti.front() == risposta_si;
    const int risposta = si && domanda ? risposta_si : forma.pulsanti[forma.predefinito];
    // A question that no one sees ends with what was answered for the person, and how to
    // answer the other way.
    if (domanda && !opzione.isEmpty())
        righe += risposta == risposta_si ? QStringLiteral("\nrisposta: Sì (") + opzione + u')'
                                         : QStringLiteral("\nrisposta: No; ") + opzione +
                                               QStringLiteral(" per rispondere Sì");
    const QByteArray uscita = (righe + u'\n').toLocal8Bit();
    std::fwrite(uscita.constData(), 1, std::size_t(uscita.size()), stderr);
    std::fflush(stderr);
    return risposta;
}

forma_messaggio scomponi_stile(int stile) {
    forma_messaggio forma;
    switch (stile & stile_bit_pulsanti) {
    case stile_ok_annulla:
        forma.pulsanti = {risposta_ok, risposta_annulla};
        break;
    case stile_interrompi_riprova_ignora:
        forma.pulsanti = {risposta_interrompi, risposta_riprova, risposta_ignora};
        break;
    case stile_si_no_annulla:
        forma.pulsanti = {risposta_si, risposta_no, risposta_annulla};
        break;
    case stile_si_no:
        forma.pulsanti = {risposta_si, risposta_no};
        break;
    case stile_riprova_annulla:
        forma.pulsanti = {risposta_riprova, risposta_annulla};
        break;
    default:
        forma.pulsanti = {risposta_ok};
        break;
    }
    // The icon bits are compared as one value, not tested singly, because 48 contains the bits of
    // both 16 and 32.
    switch (stile & stile_bit_icona) {
    case stile_critico:
        forma.icona = icona_messaggio::critica;
        break;
    case stile_domanda:
        forma.icona = icona_messaggio::domanda;
        break;
    case stile_esclamativo:
        forma.icona = icona_messaggio::esclamativa;
        break;
    case stile_informativo:
        forma.icona = icona_messaggio::informativa;
        break;
    default:
        break;
    }
    // Style 4 + 256 = 260 gives 256 >> 8 = 1, the No button. With 512 the index is 2, past the end
    // of a two-button set, so it falls back to 0 and mostra can index pulsanti without a check.
    const std::size_t chiesto =
        std::size_t((stile & stile_bit_predefinito) >> stile_spostamento_predefinito);
    forma.predefinito = chiesto < forma.pulsanti.size() ? chiesto : 0;
    return forma;
}

void imposta_finestra_messaggi(finestra_messaggi* finestra) {
    finestra_attuale = finestra ? finestra : &terminale;
}

finestra_messaggi& finestra_messaggi_attuale() {
    return *finestra_attuale;
}

int messaggio(const QString& testo, int stile, QString& titolo) {
    if (titolo.isEmpty()) titolo = titolo_messaggi;
    return finestra_attuale->mostra(testo, stile, titolo);
}

int messaggio(const QString& testo, int stile) {
    QString titolo;
    return messaggio(testo, stile, titolo);
}

void avviso(const QString& testo) {
    messaggio(testo, stile_esclamativo);
}

void errore_fatale(long numero, const QString& descrizione) {
    // The cast shows the low 32 bits, so -1 appears as FFFFFFFF and not as a signed number.
    const QString testo = QStringLiteral("***Errore ") + QString::number(numero) +
                          QStringLiteral(" (") + QString::number(quint32(numero), 16).toUpper() +
                          QStringLiteral(")") + a_capo + descrizione;
    messaggio(testo, stile_ok + stile_critico);
    // At once: no window's closing handler and no other code may run after this.
    std::_Exit(EXIT_FAILURE);
}
