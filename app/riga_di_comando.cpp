#include "riga_di_comando.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "correzione/correzione.h"
#include "encoding/tipi_codifica.h"
#include "job/campi_del_modello.h"
#include "job/pagina_di_prova.h"
#include "job/voci_impostazioni.h"
#include "modelli/modelli.h"
#include "modelli/pagina_modello.h"
#include "pdf/superficie_pdf.h"
#include "platform/destinazioni.h"
#include "platform/invio_cups.h"
#include "platform/schermo.h"
#include "platform/scrittura_file.h"
#include "platform/seguito_cups.h"
#include "platform/stampante_programma.h"
#include "platform/superficie_pagine.h"
#include "servizi/applicazione.h"
#include "sessione/sessione.h"
#include "ui/dialoghi_menu.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

// The command line only turns its options into a request for the session and its exit status
// from the result: the settings' options come from the settings' table, the correction's from
// the correction's.

namespace {

QTextStream& errori() {
    static QTextStream s(stderr);
    return s;
}

QString nome_di(const char* c) {
    return QString::fromUtf8(c);
}

int malformata(const QString& perche) {
    errori() << "ktp0strv: " << perche << '\n' << "Per l'elenco delle opzioni: ktp0strv --help\n";
    errori().flush();
    return 2;
}

int numero_non_valido(const QString& opzione, const QString& valore) {
    return malformata(QStringLiteral("--") + opzione + QStringLiteral(": numero non valido: ") +
                      valore);
}

int non_scrivibile(const QString& file, const QString& motivo) {
    errori() << testo_non_scrivibile(file, motivo) << '\n';
    errori().flush();
    return 1;
}

// A message after the run, in the program's own words as the run's were: its lines as lines.
void di_sul_terminale(QString testo) {
    testo.replace(a_capo, QStringLiteral("\n"));
    errori() << testo << '\n';
    errori().flush();
}

// A line of standard output: what the run did, for a person or a script.
void sull_uscita(const QString& riga) {
    QTextStream uscita(stdout);
    uscita << riga << '\n';
    uscita.flush();
}

// The option that answers the run's questions Yes, named after each question answered.
const QString opzione_procedi = QStringLiteral("--procedi");

int rifiutata(QString perche) {
    perche.replace(a_capo, QStringLiteral("\n"));
    errori() << perche << '\n';
    errori().flush();
    return 1;
}

// The correction values given on the command line, in the table's order.
struct correzione_data {
    std::optional<double> valori[std::size(voci_correzione)];
    // The base with the values given in place of its own.
    correzione_stampante su(correzione_stampante base) const {
        for (std::size_t i = 0; i < std::size(voci_correzione); ++i)
            if (valori[i]) base.*voci_correzione[i].valore = *valori[i];
        return base;
    }
};

// Where the labels go, and how.
struct destinazione {
    QString pdf, png; // a file, or empty
    QPageSize pagina{QPageSize::A4};
    bool pagina_data = false;               // --pagina, a template's or a job file's paper
    std::optional<QPageSize> carta_modello; // the template's paper, for the printer too
    QString supporto;                       // one of the queue's media (--supporto)
    correzione_data correzione;
    double dpi = 96;       // the PNG's resolution
    bool procedi = false;  // questions answered Yes
    bool verifica = false; // the labels read back first
    bool dpi_dato = false; // --dpi given
    bool stampa = false;   // the printer
    bool attendi = false;  // the print job followed to its end
    bool ha_destinazione() const { return stampa || !pdf.isEmpty() || !png.isEmpty(); }
};

QString codici_dei_tipi() {
    QStringList codici;
    for (const riga_tipo_codifica& r : tipi_codifica)
        codici << QString::fromUtf16(r.codice.data(), qsizetype(r.codice.size()));
    return codici.join(QStringLiteral(", "));
}

bool con_valore(const voce_impostazione& v) {
    return v.forma != genere_impostazione::si_no && v.forma != genere_impostazione::posizione;
}

// An option of the settings' table with its help and the default setting.
void dichiara_voce(QCommandLineParser& p, const voce_impostazione& v,
                   const impostazioni_lavoro& predefinito) {
    if (!con_valore(v)) {
        const bool base = testo_valore(v, predefinito) == QString::fromUtf8(v.predefinito);
        const bool si =
            v.forma == genere_impostazione::si_no ? predefinito.etichette.*v.scelta : !base;
        p.addOption({nome_di(v.opzione),
                     nome_di(v.descrizione) + (si ? QStringLiteral(" (predefinito)") : QString())});
        if (v.opzione_no)
            p.addOption(
                {nome_di(v.opzione_no),
                 nome_di(v.descrizione_no) + (si ? QString() : QStringLiteral(" (predefinito)"))});
        return;
    }
    // The default as the settings hold it: in the locale's form.
    const QString base = v.testo ? predefinito.etichette.*v.testo : testo_valore(v, predefinito);
    QString descrizione = nome_di(v.descrizione);
    if (v.forma == genere_impostazione::tipo)
        descrizione += QStringLiteral(": ") + codici_dei_tipi();
    if (!base.isEmpty()) descrizione += QStringLiteral(" (predefinito: ") + base + u')';
    p.addOption({nome_di(v.opzione), descrizione, nome_di(v.valore), base});
}

// Every option but --help and --version, with the window's defaults.
void dichiara_opzioni(QCommandLineParser& p) {
    const impostazioni_lavoro predefinito = lavoro_predefinito();
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.ha_opzione()) dichiara_voce(p, v, predefinito);
    p.addOption({QStringLiteral("pdf"), QStringLiteral("scrive le etichette in un file PDF"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("png"),
                 QStringLiteral("scrive l'anteprima del foglio in un'immagine PNG"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("stampa"), QStringLiteral("stampa sulla stampante di sistema")});
    p.addOption({QStringLiteral("stampante"),
                 QStringLiteral("stampa sulla stampante con questo nome"), QStringLiteral("NOME")});
    p.addOption({QStringLiteral("attendi-stampa"),
                 QStringLiteral("con --stampa, attende la fine del lavoro (al massimo 10 minuti, "
                                "anche su una coda ferma; 30 secondi se il sistema di stampa "
                                "non risponde più): 0 se è stampato, 1 se è annullato, "
                                "interrotto, resta in coda o il sistema di stampa tace")});
    p.addOption({QStringLiteral("pagina"),
                 QStringLiteral("formato della pagina, un nome di Qt come A4, A5, Letter "
                                "(predefinito: A4 per PDF e PNG, la carta della stampante per "
                                "--stampa); la stampante lo riceve come supporto"),
                 QStringLiteral("FORMATO"), QStringLiteral("A4")});
    p.addOption({QStringLiteral("supporto"),
                 QStringLiteral("con --stampa, uno dei supporti della stampante: il suo nome "
                                "(come lo elenca --stampanti), il nome leggibile o la misura in "
                                "mm, come 60x30"),
                 QStringLiteral("VALORE")});
    p.addOption({QStringLiteral("dpi"),
                 QStringLiteral("risoluzione del PNG (predefinito: quella dello schermo, ") +
                     QString::number(dpi_schermo_x()) + u')',
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("lavoro"),
                 QStringLiteral("legge le impostazioni da un file di lavoro; le opzioni date "
                                "qui valgono sopra a quelle del file"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("salva-lavoro"),
                 QStringLiteral("scrive le impostazioni di questo comando in un file di "
                                "lavoro; senza destinazione esce dopo averlo scritto"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("elenco"),
                 QStringLiteral("stampa i codici di un file CSV o separato da tabulazioni, o di "
                                "un foglio di calcolo .xlsx o .ods, con intestazione: codice, "
                                "descrizione, varie, libero1, libero2, libero3, copie; una riga "
                                "senza copie ne fa quante --copie"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("foglio-elenco"),
                 QStringLiteral("il foglio di --elenco da leggere, per nome (predefinito: il "
                                "primo del file)"),
                 QStringLiteral("NOME")});
    p.addOption({QStringLiteral("serie"),
                 QStringLiteral("stampa una serie di codici fatta dal programma: un intervallo "
                                "{A-B} nel codice, come ABC{0001-0500}, con zeri fino alle "
                                "cifre scritte; ? in fondo è la cifra di controllo (EAN8, "
                                "EAN13, 32); {{ }} ?? sono i caratteri stessi; un'etichetta a "
                                "codice, salvo --copie"),
                 QStringLiteral("SCHEMA")});
    p.addOption({QStringLiteral("verifica"),
                 QStringLiteral("rilegge le etichette prima di usare la carta, alla risoluzione "
                                "della destinazione (la stampante, --dpi o 300): da sola, o prima "
                                "della destinazione, che si fa solo se tutte si leggono")});
    p.addOption({QStringLiteral("procedi"),
                 QStringLiteral("risponde Sì alle domande (dimensioni, cifra di controllo); "
                                "altrimenti la risposta è No")});
    p.addOption({QStringLiteral("modello"),
                 QStringLiteral("foglio di etichette di un modello dell'archivio (marca e "
                                "codice, come \"Avery L7160\"): righe, colonne, misure e carta; "
                                "le opzioni date lo correggono"),
                 QStringLiteral("NOME")});
    p.addOption({QStringLiteral("modelli"),
                 QStringLiteral("elenca i modelli la cui marca, codice o descrizione contiene "
                                "il filtro, uno per riga (\"\" li elenca tutti), ed esce"),
                 QStringLiteral("FILTRO")});
    p.addOption({QStringLiteral("stampanti"),
                 QStringLiteral("elenca le stampanti del sistema di stampa, una per riga, con "
                                "la risoluzione, il supporto predefinito e se è una stampante di "
                                "etichette, e sotto ciascuna i suoi supporti, ed esce")});
    for (const voce_correzione& c : voci_correzione)
        p.addOption({nome_di(c.opzione), nome_di(c.descrizione), nome_di(c.unita)});
    p.addOption({QStringLiteral("salva-correzione"),
                 QStringLiteral("conserva per la stampante di --stampante NOME (o per quella "
                                "predefinita) la correzione data con --correzione-x, "
                                "--correzione-y, --scala-x, --scala-y (i valori non dati restano "
                                "quelli conservati), come \"Correzione stampante...\" della "
                                "finestra, ed esce")});
    p.addOption({QStringLiteral("pagina-di-prova"),
                 QStringLiteral("stampa la pagina di prova per misurare la correzione della "
                                "stampante (o la scrive con --pdf FILE), ed esce")});
}

// The font size as the command line refuses it: a number, then its range.
std::optional<int> leggi_punti(const QString& opzione, const QString& valore,
                               impostazioni_lavoro& imp) {
    const auto letto = numero_rigoroso(valore, false, false);
    if (!letto) return numero_non_valido(opzione, valore);
    imp.font.Size = numero(*letto);
    if (!(imp.font.Size > 0 && imp.font.Size <= 500))
        return malformata(QStringLiteral("--") + opzione +
                          QStringLiteral(": un numero di punti maggiore di 0"));
    return std::nullopt;
}

// An option of the table given on the command line into the settings.
std::optional<int> leggi_voce(const QCommandLineParser& p, const voce_impostazione& v,
                              impostazioni_lavoro& imp) {
    const QString opzione = nome_di(v.opzione);
    if (!con_valore(v)) {
        const QString no = v.opzione_no ? nome_di(v.opzione_no) : QString();
        const bool si_dato = p.isSet(opzione), no_dato = !no.isEmpty() && p.isSet(no);
        if (si_dato && no_dato)
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(" e --") + no +
                              QStringLiteral(" insieme"));
        const bool posizione = v.forma == genere_impostazione::posizione;
        if (si_dato)
            applica_valore(v, posizione ? QStringLiteral("sotto") : QStringLiteral("sì"), imp, 0);
        if (no_dato)
            applica_valore(v, posizione ? QStringLiteral("entro") : QStringLiteral("no"), imp, 0);
        return std::nullopt;
    }
    // An option not given leaves the setting as it is: the default, or the job file's.
    if (!p.isSet(opzione)) return std::nullopt;
    const QString valore = p.value(opzione);
    if (v.forma == genere_impostazione::punti) return leggi_punti(opzione, valore, imp);
    if (v.controllo == controllo_impostazione::funzione) {
        // A choice the row checks itself: refused as the command line is, malformed.
        const QString rifiuto =
            valore.isEmpty() ? QStringLiteral("valore vuoto") : v.verifica(valore);
        if (!rifiuto.isEmpty())
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(": ") + rifiuto);
    }
    // Typed: the field's typing limit.
    const QString motivo = applica_valore(v, valore, imp, v.limite);
    if (motivo.isEmpty()) return std::nullopt;
    if (v.forma == genere_impostazione::tipo) return malformata(motivo);
    return malformata(QStringLiteral("--") + opzione + QStringLiteral(": ") + motivo);
}

// The settings the options give; the exit status when one is malformed.
std::optional<int> leggi_impostazioni(const QCommandLineParser& p, impostazioni_lavoro& imp) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.ha_opzione())
            if (const auto uscita = leggi_voce(p, v, imp)) return uscita;
    if (const QString motivo = codice_come_digitato(imp.etichette); !motivo.isEmpty())
        return malformata(QStringLiteral("--codice: ") + motivo);
    return std::nullopt;
}

std::optional<int> leggi_correzioni(const QCommandLineParser& p, destinazione& d) {
    for (std::size_t i = 0; i < std::size(voci_correzione); ++i) {
        const voce_correzione& c = voci_correzione[i];
        const QString opzione = nome_di(c.opzione);
        if (!p.isSet(opzione)) continue;
        const QString valore = p.value(opzione);
        const auto letto = numero_rigoroso(valore, false, c.segno);
        if (!letto) return numero_non_valido(opzione, valore);
        const double v = numero(*letto);
        if (!(v >= c.minimo && v <= c.massimo))
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(": un numero da ") +
                              QString::number(c.minimo) + QStringLiteral(" a ") +
                              QString::number(c.massimo));
        d.correzione.valori[i] = v;
    }
    return std::nullopt;
}

// The template database, with what could not be read of the user's own files on standard
// error (file, line and fault), once a run.
archivio_modelli leggi_archivio() {
    archivio_modelli archivio = archivio_modelli::leggi();
    for (const QString& a : archivio.avvisi_propri())
        errori() << QStringLiteral("Modello non letto: ") << a << '\n';
    errori().flush();
    return archivio;
}

// The template's sheet into the settings and its paper into the destination; the exit status
// when it cannot be had.
std::optional<int> leggi_modello(const QCommandLineParser& p, impostazioni_lavoro& imp,
                                 destinazione& d) {
    if (!p.isSet(QStringLiteral("modello"))) return std::nullopt;
    const archivio_modelli archivio = leggi_archivio();
    if (!archivio.letto()) {
        errori() << archivio.errore() << '\n';
        errori().flush();
        return 1;
    }
    const QString nome = p.value(QStringLiteral("modello"));
    const modello_etichette* m = archivio.trova(nome);
    if (!m)
        return malformata(QStringLiteral("modello sconosciuto: ") + nome +
                          QStringLiteral(" (l'elenco: ktp0strv --modelli FILTRO)"));
    if (!m->utilizzabile()) {
        errori() << "Modello non utilizzabile: " << m->nome() << ": " << m->motivo << '\n';
        errori().flush();
        return 1;
    }
    applica_modello(imp.etichette, *m);
    imp.modello = m->nome();
    d.carta_modello = pagina_del_modello(m->carta);
    d.pagina_data = true;
    return std::nullopt;
}

// d comes with the paper of the job file, or the default; the options given replace it.
// Saving a job file alone needs no destination.
std::optional<int> leggi_destinazione(const QCommandLineParser& p, destinazione& d,
                                      impostazioni_lavoro& imp) {
    if (const auto uscita = leggi_correzioni(p, d)) return *uscita;
    const int destinazioni =
        int(p.isSet(QStringLiteral("pdf"))) + int(p.isSet(QStringLiteral("png"))) +
        int(p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante")));
    d.verifica = p.isSet(QStringLiteral("verifica"));
    if (destinazioni > 1)
        return malformata(QStringLiteral(
            "una destinazione sola: --pdf FILE, --png FILE o --stampa, non più d'una insieme"));
    if (destinazioni == 0 && !d.verifica && !p.isSet(QStringLiteral("salva-lavoro")))
        return malformata(QStringLiteral(
            "indicare una destinazione: --pdf FILE, --png FILE o --stampa (o --verifica)"));
    d.pdf = p.value(QStringLiteral("pdf"));
    d.png = p.value(QStringLiteral("png"));
    if (p.isSet(QStringLiteral("stampante"))) imp.coda = p.value(QStringLiteral("stampante"));
    d.stampa = p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante"));
    if (p.isSet(QStringLiteral("pagina"))) {
        const auto pagina = pagina_di_nome(p.value(QStringLiteral("pagina")));
        if (!pagina)
            return malformata(QStringLiteral("formato di pagina sconosciuto: ") +
                              p.value(QStringLiteral("pagina")));
        d.pagina = *pagina;
        d.pagina_data = true;
    } else if (d.carta_modello) {
        // The template's paper, unless a page is given.
        d.pagina = *d.carta_modello;
    }
    if (p.isSet(QStringLiteral("supporto"))) {
        if (!d.stampa) return malformata(QStringLiteral("--supporto va con --stampa"));
        d.supporto = p.value(QStringLiteral("supporto"));
    }
    d.dpi = dpi_schermo_x();
    if (p.isSet(QStringLiteral("dpi"))) {
        const QString valore = p.value(QStringLiteral("dpi"));
        const auto letto = numero_rigoroso(valore, true, false);
        if (!letto) return numero_non_valido(QStringLiteral("dpi"), valore);
        d.dpi = numero(*letto);
        d.dpi_dato = true;
        if (!(d.dpi >= 10 && d.dpi <= 2400))
            return malformata(QStringLiteral("--dpi: un numero da 10 a 2400"));
    }
    d.procedi = p.isSet(QStringLiteral("procedi"));
    d.attendi = p.isSet(QStringLiteral("attendi-stampa"));
    if (d.attendi && !d.stampa)
        return malformata(QStringLiteral("--attendi-stampa va con --stampa"));
    return std::nullopt;
}

// The printer chosen by name.
void prepara_stampante(stampante_programma& stampante, const QString& nome) {
    if (!nome.isEmpty()) stampante.usa_stampante(nome);
}

// The page the options give the printer: --pagina, a template's or a job file's paper; else
// the printer's own.
std::optional<QPageSize> pagina_della_stampa(const destinazione& d) {
    if (d.pagina_data) return d.pagina;
    return std::nullopt;
}

// The queue a print job goes to: none when the system has no default and none was named,
// with the message; the program never picks one.
std::optional<int> senza_predefinita(const destinazione& d, const QString& nome) {
    if (!d.stampa || !nome.isEmpty()) return std::nullopt;
    if (!stampante_predefinita_cups().isEmpty() || code_cups().isEmpty()) return std::nullopt;
    return rifiutata(QStringLiteral("nessuna stampante predefinita: indicare --stampante"));
}

// The calibration page, drawn without correction, on the printer or into a PDF.
int esegui_pagina_di_prova(const destinazione& d, const QString& coda) {
    messaggi_su_terminale terminale(false, d.procedi, opzione_procedi);
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;
    if (!d.png.isEmpty())
        return malformata(QStringLiteral("--pagina-di-prova va con --pdf o --stampa"));
    if (d.pdf.isEmpty()) {
        if (const auto uscita = senza_predefinita(d, coda)) return *uscita;
        stampante_programma stampante;
        prepara_stampante(stampante, coda);
        const QString motivo =
            stampa_pagina_di_prova(stampante, pagina_della_stampa(d), d.supporto);
        if (motivo.isEmpty()) return 0;
        avviso(QStringLiteral("Stampante non disponibile") + a_capo + motivo);
        return 1;
    }
    file_in_scrittura uscita(d.pdf);
    if (!uscita.apri()) return non_scrivibile(d.pdf, uscita.errore());
    superficie_pdf bersaglio(uscita, punti_della_pagina(d.pagina), dpi_griglia_pdf);
    bersaglio.informazioni(QStringLiteral("ktp0strv pagina di prova"), QStringLiteral("ktp0strv"));
    disegna_pagina_di_prova(bersaglio);
    bersaglio.EndDoc();
    if (!uscita.fallito() && !(bersaglio.fine() && bersaglio.scrittore().chiuso()))
        return non_scrivibile(d.pdf, bersaglio.errore().isEmpty()
                                         ? QStringLiteral("documento incompleto")
                                         : bersaglio.errore());
    if (!uscita.conferma()) return non_scrivibile(d.pdf, uscita.errore());
    return 0;
}

// --salva-correzione: the correction given, over the one stored, kept for the printer named or
// the default one; what was stored said on standard output.
int salva_correzione(const QCommandLineParser& p) {
    destinazione d;
    if (const auto uscita = leggi_correzioni(p, d)) return *uscita;
    if (std::none_of(std::begin(d.correzione.valori), std::end(d.correzione.valori),
                     [](const std::optional<double>& v) { return v.has_value(); }))
        return malformata(QStringLiteral("--salva-correzione: indicare la correzione con "
                                         "--correzione-x, --correzione-y, --scala-x o --scala-y"));
    // The printer must be one the print system has: a name mistyped would keep a correction
    // that no job ever reads.
    if (const QString sistema = sistema_di_stampa_irraggiungibile(); !sistema.isEmpty())
        return rifiutata(sistema);
    const QString nome = p.isSet(QStringLiteral("stampante")) ? p.value(QStringLiteral("stampante"))
                                                              : stampante_predefinita_cups();
    if (nome.isEmpty())
        return rifiutata(QStringLiteral("nessuna stampante predefinita: indicare --stampante"));
    if (!code_cups().contains(nome))
        return rifiutata(QStringLiteral("stampante sconosciuta: ") + nome +
                         QStringLiteral(" (l'elenco: ktp0strv --stampanti)"));
    const archivio_correzioni archivio;
    QStringList non_letti;
    const correzione_stampante nuova = d.correzione.su(archivio.leggi(nome, non_letti));
    for (const QString& a : non_letti)
        errori() << QStringLiteral("Correzione non letta: ") << a << '\n';
    errori().flush();
    if (!archivio.scrivi(nome, nuova))
        return rifiutata(QStringLiteral("Impossibile scrivere il file ") + archivio.file());
    QString valori;
    for (const voce_correzione& c : voci_correzione)
        valori +=
            QStringLiteral(" --") + nome_di(c.opzione) + u' ' + QString::number(nuova.*c.valore);
    sull_uscita(QStringLiteral("correzione della stampante ") + nome +
                QStringLiteral(" conservata in ") + archivio.file() + QStringLiteral(":") + valori);
    return 0;
}

// The templates that match the filter, one a line.
int elenca_modelli(const QString& filtro) {
    const archivio_modelli archivio = leggi_archivio();
    if (!archivio.letto()) {
        errori() << archivio.errore() << '\n';
        errori().flush();
        return 1;
    }
    const auto trovati = archivio.filtra(filtro);
    // Nothing found is said, as grep's status says it: a script can tell it from a match.
    if (trovati.empty())
        return rifiutata(QStringLiteral("nessun modello contiene \"") + filtro +
                         QStringLiteral("\" nella marca, nel codice o nella descrizione"));
    QTextStream uscita(stdout);
    for (const modello_etichette* m : trovati)
        uscita << testo_elenco(*m) << '\n';
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
}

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

// The job as lp names it: its queue and number, "UFFICIO-21".
QString nome_richiesta(const stampante_programma::lavoro_consegnato& lavoro) {
    return lavoro.coda + u'-' + QString::number(lavoro.numero);
}

QString pagine_di(int pagine) {
    return pagine == 1 ? QStringLiteral("1 pagina")
                       : QString::number(pagine) + QStringLiteral(" pagine");
}

// Follows the job CUPS took until it ends, for at most ten minutes (about 30 seconds when the
// print system stops answering): 0 printed, 1 otherwise with why on standard error.
int attendi_stampa(const stampante_programma::lavoro_consegnato& lavoro) {
    constexpr int dieci_minuti = 10 * 60 * 1000;
    seguito_lavoro seguito(lavoro.coda, lavoro.numero, 1000, dieci_minuti);
    const QString numero = QString::number(lavoro.numero);
    seguito.quando_in_attesa = [&](const situazione_lavoro&) {
        di_sul_terminale(QStringLiteral("in attesa della fine del lavoro ") + numero +
                         QStringLiteral(": la coda ") + lavoro.coda + QStringLiteral(" è ferma"));
    };
    situazione_lavoro fine;
    QEventLoop ciclo;
    seguito.quando_finito = [&](const situazione_lavoro& s) {
        fine = s;
        ciclo.quit();
    };
    seguito.avvia();
    if (seguito.attivo()) ciclo.exec();
    switch (fine.stato) {
    case situazione_lavoro::fase::stampato:
        sull_uscita(QStringLiteral("lavoro ") + nome_richiesta(lavoro) +
                    QStringLiteral(" stampato"));
        return 0;
    case situazione_lavoro::fase::in_coda:
        di_sul_terminale(QStringLiteral("il lavoro ") + numero + QStringLiteral(" resta in coda"));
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

// The printing system's queues, one a line, as riga_stampante describes them.
int elenca_stampanti() {
    const QStringList code = code_cups();
    if (code.isEmpty()) {
        const descrizione_coda predefinita = descrivi_coda_cups(QString());
        if (!predefinita.errore.isEmpty()) return rifiutata(predefinita.errore);
    }
    const QString predefinita = stampante_predefinita_cups();
    QTextStream uscita(stdout);
    for (const QString& nome : code) {
        const descrizione_coda d = descrivi_coda_cups(nome);
        if (d.errore.isEmpty()) {
            uscita << riga_stampante(d, nome == predefinita) << '\n';
            for (const QString& riga : righe_supporti(d))
                uscita << riga << '\n';
        } else
            uscita << nome << QStringLiteral(" — ") << d.errore << '\n';
    }
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
}

// The printer's stored correction, with the values given for this job in its place; what of
// it cannot be read is said, and prints uncorrected.
correzione_stampante correzione_della_stampante(const stampante_programma& stampante,
                                                const destinazione& d) {
    QStringList non_letti;
    const correzione_stampante salvata = archivio_correzioni().leggi(stampante.coda(), non_letti);
    for (const QString& a : non_letti)
        errori() << QStringLiteral("Correzione non letta: ") << a << '\n';
    errori().flush();
    return d.correzione.su(salvata);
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
    s->pagina = pagina_della_stampa(d);
    s->supporto = d.supporto;
    return s;
}

// The sheet the options give: all of it from a template or a job file, else the sheet's
// options given one by one (on a label printer, the rest is its stock's).
foglio_dato foglio_delle_opzioni(const QCommandLineParser& p) {
    foglio_dato f;
    f.intero = p.isSet(QStringLiteral("modello")) || p.isSet(QStringLiteral("lavoro"));
    if (f.intero) return f;
    for (const campo_del_modello& c : campi_del_modello)
        if (p.isSet(nome_di(voce_del_campo(c.campo)->opzione))) f.campi.push_back(c.campo);
    return f;
}

// The settings of the command line as a request: the same checks as the window in the same
// order, then the job to its destination; with a list or a series, its rows checked first.
// A font the system does not have is drawn in the one the font database gives in its place:
// said, naming both, before the job.
void font_sostituito(const carattere_font& f) {
    if (f.Name.isEmpty() || QFontDatabase::hasFamily(f.Name)) return;
    const QString usato = QFontInfo(QFont(f.Name)).family();
    errori() << QStringLiteral("font \"") << f.Name << QStringLiteral("\" non trovato: si usa \"")
             << usato << QStringLiteral("\"\n");
    errori().flush();
}

int esegui_lavoro(impostazioni_lavoro& imp, const destinazione& d, const fonte_elenco& fonte,
                  const QCommandLineParser& p) {
    if (const auto uscita = senza_predefinita(d, imp.coda)) return *uscita;
    font_sostituito(imp.font);
    std::optional<stampante_programma> stampante;
    const std::unique_ptr<destinazione_lavoro> dest = crea_destinazione(d, imp, stampante);
    richiesta_lavoro r;
    r.impostazioni = imp;
    r.fonte = fonte;
    r.destinazione = dest.get();
    r.foglio = foglio_delle_opzioni(p);
    r.dice_la_carta = true;
    r.verifica = d.verifica;
    r.solo_verifica = !d.ha_destinazione();
    r.risposte = d.procedi ? politica_risposte::si : politica_risposte::predefinita;
    r.dice_il_modulo = true;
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

int file_errato(const QString& perche) {
    errori() << "ktp0strv: " << perche << '\n';
    errori().flush();
    return 2;
}

// --lavoro: the file read over the defaults; exit 2 when it is refused, a warning for each
// key left out.
std::optional<int> apri_lavoro(const QString& file, impostazioni_lavoro& lavoro, destinazione& d) {
    const apertura_lavoro a = apri_file_lavoro(file, lavoro);
    if (!a.errore.isEmpty()) return file_errato(a.errore);
    for (const QString& avviso : a.avvisi)
        errori() << "ktp0strv: " << avviso << '\n';
    errori().flush();
    if (a.carta) {
        d.pagina = *a.carta;
        d.pagina_data = true;
    }
    return std::nullopt;
}

// --salva-lavoro: the settings of this command line, checked as the job would check them
// (a code only when there is one, none with a list), written whole or not at all.
std::optional<int> salva_lavoro(const QCommandLineParser& p, const impostazioni_lavoro& imp,
                                const destinazione& d, bool solo) {
    const bool con_elenco = p.isSet(QStringLiteral("elenco")) || p.isSet(QStringLiteral("serie"));
    if (const rifiuto_campo r = rifiuto_della_richiesta(imp.etichette, con_elenco, solo))
        return rifiutata(r.messaggio);
    impostazioni_lavoro l = imp;
    // The window's two destinations: the printer, or the preview that the PNG is.
    if (!d.pdf.isEmpty() || d.stampa) {
        l.etichette.opt_stampa = true;
        l.etichette.opt_video = false;
    } else if (!d.png.isEmpty()) {
        l.etichette.opt_stampa = false;
        l.etichette.opt_video = true;
    }
    l.carta = d.pagina.key();
    if (const QString motivo = scrivi_file_lavoro(p.value(QStringLiteral("salva-lavoro")), l);
        !motivo.isEmpty())
        return rifiutata(motivo);
    return std::nullopt;
}

} // namespace

int esegui_riga_di_comando(const QStringList& argomenti) {
    imposta_titoli();
    // A reader that goes away (ktp0strv --pdf /dev/stdout | head) is an error to report, not
    // a reason to die in silence.
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Stampa un foglio di etichette con codice a barre, senza finestra.\n"
                       "Senza argomenti apre la finestra delle impostazioni."));
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aiuto(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Mostra questo elenco ed esce."));
    const QCommandLineOption versione(QStringLiteral("version"),
                                      QStringLiteral("Mostra il nome e la versione ed esce."));
    p.addOption(aiuto);
    p.addOption(versione);
    dichiara_opzioni(p);

    if (!p.parse(argomenti)) return malformata(p.errorText());
    if (p.isSet(aiuto)) {
        QTextStream(stdout) << p.helpText();
        return 0;
    }
    if (p.isSet(versione)) {
        QTextStream(stdout) << titolo_versione << '\n';
        return 0;
    }
    if (!p.positionalArguments().isEmpty())
        return malformata(QStringLiteral("argomento non previsto: ") +
                          p.positionalArguments().front());

    // One action a run: the label job, the list of templates or of printers, or the
    // calibration page.
    if (p.isSet(QStringLiteral("salva-correzione"))) {
        for (const char* altra : {"stampanti", "modelli", "pagina-di-prova", "pdf", "png", "stampa",
                                  "verifica", "salva-lavoro", "elenco", "serie"})
            if (p.isSet(QString::fromLatin1(altra)))
                return malformata(QStringLiteral("--salva-correzione e --") + QLatin1String(altra) +
                                  QStringLiteral(" insieme"));
        return salva_correzione(p);
    }
    if (p.isSet(QStringLiteral("stampanti"))) {
        for (const char* altra :
             {"modelli", "pagina-di-prova", "pdf", "png", "stampa", "stampante", "modello"})
            if (p.isSet(QString::fromLatin1(altra)))
                return malformata(QStringLiteral("--stampanti e --") + QLatin1String(altra) +
                                  QStringLiteral(" insieme"));
        return elenca_stampanti();
    }
    const bool elenca = p.isSet(QStringLiteral("modelli"));
    const bool prova = p.isSet(QStringLiteral("pagina-di-prova"));
    if (elenca && prova) return malformata(QStringLiteral("--modelli e --pagina-di-prova insieme"));
    if (p.isSet(QStringLiteral("elenco")) && p.isSet(QStringLiteral("serie")))
        return malformata(QStringLiteral("--elenco e --serie insieme"));
    if (p.isSet(QStringLiteral("foglio-elenco")) && !p.isSet(QStringLiteral("elenco")))
        return malformata(QStringLiteral("--foglio-elenco senza --elenco"));
    if (elenca) {
        for (const char* altra : {"pdf", "png", "stampa", "stampante", "modello"})
            if (p.isSet(QString::fromLatin1(altra)))
                return malformata(QStringLiteral("--modelli e --") + QLatin1String(altra) +
                                  QStringLiteral(" insieme"));
        return elenca_modelli(p.value(QStringLiteral("modelli")));
    }

    impostazioni_lavoro imp = lavoro_predefinito();
    destinazione d;
    if (p.isSet(QStringLiteral("lavoro")))
        if (const auto uscita = apri_lavoro(p.value(QStringLiteral("lavoro")), imp, d))
            return *uscita;
    if (const auto uscita = leggi_modello(p, imp, d)) return *uscita;
    if (const auto uscita = leggi_impostazioni(p, imp)) return *uscita;
    if (const auto uscita = leggi_destinazione(p, d, imp)) return *uscita;
    if (prova) return esegui_pagina_di_prova(d, imp.coda);
    if (p.isSet(QStringLiteral("salva-lavoro"))) {
        const bool solo = !d.ha_destinazione();
        if (const auto uscita = salva_lavoro(p, imp, d, solo)) return *uscita;
        if (solo) return 0;
    }
    fonte_elenco fonte;
    fonte.file = p.value(QStringLiteral("elenco"));
    fonte.foglio = p.value(QStringLiteral("foglio-elenco"));
    if (p.isSet(QStringLiteral("serie"))) fonte.serie = p.value(QStringLiteral("serie"));
    // A list's rows without a count of their own take --copie, as a series' codes do.
    if (p.isSet(QStringLiteral("copie"))) fonte.copie = imp.etichette.copie;
    return esegui_lavoro(imp, d, fonte, p);
}
