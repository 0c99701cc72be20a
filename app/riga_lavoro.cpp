#include "riga_lavoro.h"

#include "common/messaggi.h"
#include "platform/destinazioni.h"
#include "platform/invio_cups.h"
#include "riga_attesa.h"
#include "riga_correzione.h"
#include "riga_lettura.h"
#include "riga_terminale.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace riga {

namespace {

// Sheets and labels done, on one line of standard error that is rewritten as the job goes.
class avanzamento_su_terminale : public avanzamento_lavoro {
  public:
    ~avanzamento_su_terminale() override {
        if (scritta) std::fputc('\n', stderr); // a job that stopped short
    }
    void inizio(qint64 etichette, qint64 fogli) override {
        totale = etichette;
        fogli_totali = fogli;
    }
    bool avanza(qint64 fogli, qint64 etichette) override {
        // Once a sheet and at the end: the line is for a person, not a log.
        if (fogli == ultimo_foglio && etichette != totale) return true;
        ultimo_foglio = fogli;
        std::fprintf(stderr, "\rfoglio %lld di %lld, etichetta %lld di %lld", fogli, fogli_totali,
                     etichette, totale);
        // The last label ends the line: a message after the job starts on a line of its own.
        scritta = etichette != totale;
        if (!scritta) std::fputc('\n', stderr);
        std::fflush(stderr);
        return true;
    }

  private:
    qint64 totale = 0, fogli_totali = 0, ultimo_foglio = 0;
    bool scritta = false;
};

// The run's surroundings on a terminal: messages on standard error in the program's own words,
// without the title; the progress line when standard error is a terminal.
class sessione_su_terminale : public ambiente_sessione {
  public:
    // procedi: the questions are answered Yes, and said so.
    explicit sessione_su_terminale(bool procedi) : terminale(false, procedi, opzione_procedi) {}
    finestra_messaggi& messaggi() override { return terminale; }
    avanzamento_lavoro* avanzamento() override { return isatty(STDERR_FILENO) ? &riga : nullptr; }

  private:
    messaggi_su_terminale terminale;
    avanzamento_su_terminale riga;
};

// The printer's stored correction, with the values given for this job in its place; what of
// it cannot be read is said, and prints uncorrected.
correzione_stampante correzione_della_stampante(const stampante_programma& stampante,
                                                const destinazione& d) {
    return d.correzione.su(correzione_conservata(archivio_correzioni(), stampante.coda()));
}

// The destination the options name (a preflight alone reads the PDF that --pdf would make);
// the printer is made in stampante.
std::unique_ptr<destinazione_lavoro>
crea_destinazione(const destinazione& d, const impostazioni_lavoro& imp,
                  std::optional<stampante_programma>& stampante) {
    const QString titolo = QStringLiteral("ktp0strv ") + imp.etichette.codice;
    // For a file, only the correction asked for.
    const correzione_stampante data = d.correzione.su({});
    if (!d.png.isEmpty())
        return std::make_unique<destinazione_png>(d.png, d.pagina, imp.font, d.dpi, data,
                                                  d.dpi_dato);
    if (!d.stampa) {
        // With a resolution asked for, the document is drawn on its dots.
        auto pdf = std::make_unique<destinazione_pdf>(d.pdf, d.pagina, imp.font,
                                                      d.dpi_dato ? d.dpi : 0, data);
        pdf->titolo = titolo;
        return pdf;
    }
    stampante.emplace();
    prepara_stampante(*stampante, imp.coda);
    stampante->font.Font(imp.font);
    stampante->printer.setDocName(titolo);
    auto s = std::make_unique<destinazione_stampante>(*stampante);
    s->correggi = [c = correzione_della_stampante(*stampante, d)](correzione_stampante) {
        return c;
    };
    s->pagina = d.pagina_della_stampa();
    s->supporto = d.supporto;
    return s;
}

// A font the system does not have is drawn in the one the font database gives in its place:
// said, naming both, before the job.
void font_sostituito(const carattere_font& f) {
    if (f.Name.isEmpty() || QFontDatabase::hasFamily(f.Name)) return;
    const QString usato = QFontInfo(QFont(f.Name)).family();
    errori() << QStringLiteral("font \"") << f.Name << QStringLiteral("\" non trovato: si usa \"")
             << usato << QStringLiteral("\"\n");
    errori().flush();
}

// The job as the session takes it, from the options and their destination.
richiesta_lavoro richiesta(const impostazioni_lavoro& imp, const destinazione& d,
                           const fonte_elenco& fonte, const QCommandLineParser& p,
                           destinazione_lavoro* dest) {
    richiesta_lavoro r;
    r.impostazioni = imp;
    r.fonte = fonte;
    r.destinazione = dest;
    r.foglio = foglio_delle_opzioni(p);
    r.dice_la_carta = true;
    r.verifica = d.verifica;
    r.solo_verifica = !d.ha_destinazione();
    r.risposte = d.procedi ? politica_risposte::si : politica_risposte::predefinita;
    r.dice_il_modulo = true;
    return r;
}

} // namespace

void prepara_stampante(stampante_programma& stampante, const QString& nome) {
    if (!nome.isEmpty()) stampante.usa_stampante(nome);
}

std::optional<int> senza_predefinita(const destinazione& d, const QString& nome) {
    if (!d.stampa || !nome.isEmpty()) return std::nullopt;
    if (!stampante_predefinita_cups().isEmpty() || code_cups().isEmpty()) return std::nullopt;
    return rifiutata(QStringLiteral("nessuna stampante predefinita: indicare --stampante"));
}

int esegui_lavoro(impostazioni_lavoro& imp, const destinazione& d, const fonte_elenco& fonte,
                  const QCommandLineParser& p) {
    if (const auto uscita = senza_predefinita(d, imp.coda)) return *uscita;
    font_sostituito(imp.font);
    std::optional<stampante_programma> stampante;
    const std::unique_ptr<destinazione_lavoro> dest = crea_destinazione(d, imp, stampante);
    richiesta_lavoro r = richiesta(imp, d, fonte, p, dest.get());
    sessione_su_terminale terminale(d.procedi);
    const esito_sessione e = esegui_sessione(r, terminale);
    if (!e.riuscito) return e.fonte_illeggibile ? 2 : 1;
    // A file job says nothing; a print job says what CUPS took, as lp does.
    if (!stampante || stampante->consegnato().numero == 0) return 0;
    const stampante_programma::lavoro_consegnato& lavoro = stampante->consegnato();
    sull_uscita(QStringLiteral("richiesta ") + nome_richiesta(lavoro) +
                QStringLiteral(" accettata (") + pagine_di(lavoro.pagine) + u')');
    if (!d.attendi) return 0;
    return attendi_stampa(lavoro);
}

} // namespace riga
