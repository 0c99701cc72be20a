#pragma once

#include <QString>

#include <vector>

// Every message the program shows goes through messaggio. The box itself is behind
// finestra_messaggi, so the windowed program shows a real modal box and a test answers with a
// scripted one.

// Line break inside a message.
inline const QString a_capo = QStringLiteral("\r\n");

// Styles: a button set, an icon and a default button, added up.
inline constexpr int stile_ok = 0;
inline constexpr int stile_ok_annulla = 1;
inline constexpr int stile_interrompi_riprova_ignora = 2;
inline constexpr int stile_si_no_annulla = 3;
inline constexpr int stile_si_no = 4;
inline constexpr int stile_riprova_annulla = 5;
inline constexpr int stile_critico = 16;
inline constexpr int stile_domanda = 32;
inline constexpr int stile_esclamativo = 48;
inline constexpr int stile_informativo = 64;
inline constexpr int stile_secondo_predefinito = 256;
inline constexpr int stile_terzo_predefinito = 512;

// The parts of a style: which bits choose the buttons, the icon and the default button.
inline constexpr int stile_bit_pulsanti = 0x7;
inline constexpr int stile_bit_icona = 0x70;
inline constexpr int stile_bit_predefinito = 0x300;
inline constexpr int stile_spostamento_predefinito = 8;

// Answer codes: the button pressed.
inline constexpr int risposta_ok = 1;
inline constexpr int risposta_annulla = 2;
inline constexpr int risposta_interrompi = 3;
inline constexpr int risposta_riprova = 4;
inline constexpr int risposta_ignora = 5;
inline constexpr int risposta_si = 6;
inline constexpr int risposta_no = 7;

enum class icona_messaggio { nessuna, critica, domanda, esclamativa, informativa };

// What a style asks of the box: its buttons (as answer codes, left to right), its icon and the
// index of the default button.
struct forma_messaggio {
    std::vector<int> pulsanti;
    icona_messaggio icona = icona_messaggio::nessuna;
    std::size_t predefinito = 0;
};
forma_messaggio scomponi_stile(int stile);

class finestra_messaggi {
  public:
    virtual ~finestra_messaggi() = default;
    // Shows the box modally and returns the answer code of the button pressed.
    virtual int mostra(const QString& testo, int stile, const QString& titolo) = 0;
};

// The box of a program with no window: the message goes to standard error, after its title
// when con_titolo; the answer is the default button, or Yes where a question offers it when
// si_alle_domande. With opzione_si (the option that answers Yes, "--procedi") a question is
// followed by the answer given: "risposta: No; --procedi per rispondere Sì".
class messaggi_su_terminale : public finestra_messaggi {
  public:
    explicit messaggi_su_terminale(bool con_titolo = true, bool si_alle_domande = false,
                                   QString opzione_si = {})
        : titolo_davanti(con_titolo), si(si_alle_domande), opzione(std::move(opzione_si)) {}
    int mostra(const QString& testo, int stile, const QString& titolo) override;

  private:
    bool titolo_davanti;
    bool si;
    QString opzione;
};

// The box messaggio uses; nullptr puts back the one for a terminal, which writes the message to
// standard error after its title and answers with the default button.
void imposta_finestra_messaggi(finestra_messaggi* finestra);
// The box messaggio uses now.
finestra_messaggi& finestra_messaggi_attuale();

// The default title of every box, and the same followed by the version; set once at start.
extern QString titolo_messaggi;
extern QString titolo_versione;

// Shows testo with stile; an empty titolo becomes titolo_messaggi, in the caller's variable too.
int messaggio(const QString& testo, int stile, QString& titolo);
int messaggio(const QString& testo, int stile);

// A field warning: exclamation icon, OK, the default title.
void avviso(const QString& testo);

// Reports an internal inconsistency and ends the program at once.
[[noreturn]] void errore_fatale(long numero, const QString& descrizione);
