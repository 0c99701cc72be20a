#pragma once

#include "common/messaggi.h"

#include <QLocale>
#include <QString>

#include <deque>
#include <vector>

// A message box that records what it is asked to show and answers as told (OK when nothing
// was scripted). It is installed for its own lifetime.
class messaggi_registrati : public finestra_messaggi {
  public:
    struct chiamata {
        QString testo;
        int stile;
        QString titolo;
    };

    messaggi_registrati() { imposta_finestra_messaggi(this); }
    ~messaggi_registrati() override { imposta_finestra_messaggi(nullptr); }
    messaggi_registrati(const messaggi_registrati&) = delete;
    messaggi_registrati& operator=(const messaggi_registrati&) = delete;

    void rispondi(int risposta) { risposte.push_back(risposta); }
    int mostra(const QString& testo, int stile, const QString& titolo) override;

    std::vector<chiamata> chiamate;

  private:
    std::deque<int> risposte;
};

// Sets Qt's default locale for the lifetime of the object.
class con_locale {
  public:
    explicit con_locale(const QLocale& locale) : precedente(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~con_locale() { QLocale::setDefault(precedente); }
    con_locale(const con_locale&) = delete;
    con_locale& operator=(const con_locale&) = delete;

  private:
    QLocale precedente;
};

// The two locales every locale-sensitive test runs under.
inline QLocale locale_virgola() {
    return QLocale(QLocale::Italian, QLocale::Italy);
}
inline QLocale locale_punto() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
