#pragma once

#include "common/messaggi.h"

// Answers Yes to every question a benchmark's job asks (a code wider than the default label).
class sempre_si : public finestra_messaggi {
  public:
    int mostra(const QString&, int, const QString&) override { return risposta_si; }
};
