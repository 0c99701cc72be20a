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
         u"finito con errori\r\nMessaggio della stampante: ktp-guasto: impossibile scrivere il "
         u"documento"},
        // CUPS's own English message, in Italian; two keywords that say the same, once.
        {{"aborted-by-system", "job-aborted-by-system"},
         {"Filter failed"},
         u"interrotto dal sistema di stampa\r\nMessaggio della stampante: un filtro di stampa non "
         u"ha funzionato"},
        // Progress keywords say nothing; an unknown one stands as CUPS names it.
        {{"processing-to-stop-point", "job-printing"}, {}, u""},
        {{"job-fatto-strano"},
         {"Something odd", "Filter failed"},
         u"job-fatto-strano\r\nMessaggio della stampante: Something odd\r\nMessaggio della "
         u"stampante: un filtro di stampa non ha funzionato"},
        {{}, {}, u""},
    };
    for (const caso& c : casi)
        EXPECT_EQ(motivi_in_italiano(situazione(fase::interrotto, c.motivi, c.messaggi)),
                  QString::fromUtf16(c.atteso))
            << c.motivi.join(u',').toStdString();
}

TEST(seguito_cups, resoconto_della_mancata_stampa) {
    EXPECT_EQ(resoconto_mancata_stampa(QStringLiteral("FERMA"), 12,
                                       situazione(fase::annullato, {"job-canceled-by-user"})),
              u"Lavoro 12 su FERMA annullato\r\nannullato da un utente");
    EXPECT_EQ(
        resoconto_mancata_stampa(QStringLiteral("GUASTA"), 7, situazione(fase::interrotto, {})),
        u"Lavoro 7 su GUASTA interrotto senza stampare");
}
