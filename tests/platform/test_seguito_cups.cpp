// What the program says of a print job that ended without printing.
#include "platform/seguito_cups.h"

#include <gtest/gtest.h>

namespace {

using fase = situazione_lavoro::fase;

situazione_lavoro situazione(fase f, QStringList motivi, QStringList messaggi = {}) {
    situazione_lavoro s;
    s.stato = f;
    s.motivi = std::move(motivi);
    s.messaggi = std::move(messaggi);
    return s;
}

} // namespace

TEST(seguito_cups, motivi_in_italiano) {
    struct caso {
        QStringList motivi;
        QStringList messaggi;
        const char16_t* atteso;
    };
    const caso casi[] = {
        // The reasons CUPS gives a job cancelled with `cancel`, and one aborted by a filter.
        {{"job-canceled-by-user"}, {}, u"annullato da un utente"},
        {{"job-completed-with-errors"},
         {"ktp-guasto: impossibile scrivere il documento"},
         u"finito con errori\r\nMessaggio della stampante: \"ktp-guasto: impossibile scrivere il "
         u"documento\""},
        // CUPS's own English message, in Italian; two keywords that say the same, once.
        {{"aborted-by-system", "job-aborted-by-system"},
         {"Filter failed"},
         u"interrotto dal sistema di stampa\r\nMessaggio della stampante: un filtro di stampa non "
         u"ha funzionato"},
        // Progress keywords say nothing; an unknown one stands as CUPS names it.
        {{"processing-to-stop-point", "job-printing"}, {}, u""},
        {{"job-fatto-strano"},
         {"Something odd", "Filter failed"},
         u"job-fatto-strano\r\nMessaggio della stampante: \"Something odd\"\r\nMessaggio della "
         u"stampante: un filtro di stampa non ha funzionato"},
        // A stopped queue's state and the printer's reasons, with or without their severity.
        {{"media-empty-error", "paused", "toner-low-warning"},
         {"Paused"},
         u"la carta è finita\r\nla stampante è in pausa\r\nil toner sta per finire\r\n"
         u"Messaggio della stampante: in pausa"},
        {{}, {}, u""},
    };
    for (const caso& c : casi)
        EXPECT_EQ(motivi_in_italiano(situazione(fase::interrotto, c.motivi, c.messaggi)),
                  QString::fromUtf16(c.atteso))
            << c.motivi.join(u',').toStdString();
}

// The scheduler's answers to a request, in Italian; what no table knows stays as it is.
TEST(seguito_cups, errori_in_italiano) {
    const struct {
        const char16_t* cups;
        const char16_t* italiano;
    } casi[] = {
        {u"Destination \"UFFICIO\" is not accepting jobs.", u"la coda UFFICIO non accetta lavori"},
        {u"The printer or class does not exist.", u"la stampante non esiste"},
        {u"Job #12 does not exist.", u"il lavoro 12 non esiste"},
        {u"client-error-not-found", u"non trovato"},
        {u"Host is down", u"nessuna risposta"},
        {u"Something else entirely", u"Something else entirely"},
        {u"Destination \"\" is not accepting jobs.", u"Destination \"\" is not accepting jobs."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(errore_cups_in_italiano(QString::fromUtf16(c.cups)),
                  QString::fromUtf16(c.italiano));
}

TEST(seguito_cups, resoconto_della_mancata_stampa) {
    EXPECT_EQ(resoconto_mancata_stampa(QStringLiteral("FERMA"), 12,
                                       situazione(fase::annullato, {"job-canceled-by-user"})),
              u"Lavoro 12 su FERMA annullato\r\nannullato da un utente");
    EXPECT_EQ(
        resoconto_mancata_stampa(QStringLiteral("GUASTA"), 7, situazione(fase::interrotto, {})),
        u"Lavoro 7 su GUASTA interrotto senza stampare");
}
