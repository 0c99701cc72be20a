/*
 * Logs each message first, then takes scripted answers in order, one a call.
 */
#include "finti.h"

int messaggi_registrati::mostra(const QString& testo, int stile, const QString& titolo) {
    chiamate.push_back({testo, stile, titolo});
    if (risposte.empty()) return risposta_ok;
    const int r = risposte.front();
    risposte.pop_front();
    return r;
}
