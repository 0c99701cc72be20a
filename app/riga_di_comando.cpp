#include "riga_di_comando.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "encoding/catalogo.h"
#include "encoding/controlli_codice.h"
#include "encoding/tipi_codifica.h"
#include "job/controlli_campi.h"
#include "job/lavoro.h"
#include "pdf/superficie_pdf.h"
#include "platform/applicazione.h"
#include "platform/immagine.h"
#include "platform/schermo.h"
#include "platform/scrittura_file.h"
#include "platform/stampante.h"
#include "platform/stampante_programma.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QTextStream>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

QTextStream& errori() {
    static QTextStream s(stderr);
    return s;
}

// The preview window with no window: only its picture, at the resolution asked for.
class anteprima_senza_finestra : public finestra_anteprima {
  public:
    explicit anteprima_senza_finestra(double dpi) : figura(dpi, dpi) {}
    oggetto_grafico& pic() override { return figura; }
    void dimensiona(double, double) override {}
    void dimensiona_pic(double larghezza, double altezza) override {
        figura.Width(larghezza);
        figura.Height(altezza);
    }
    double ScaleWidth() const override { return figura.Width(); }
    double ScaleHeight() const override { return figura.Height(); }
    void disponi(const disposizione_anteprima&) override {}
    void mostra_modale() override {}
    immagine_qt figura;
};

// The job's surroundings without a window: the document target the caller prepared (a PDF, or
// the page a picture takes its size from) with the reason it refused the document, or the
// program's printer; a preview that is only a picture, no screen and no focus.
class ambiente_riga : public ambiente_lavoro {
  public:
    ambiente_riga(oggetto_grafico& documento, std::function<QString()> errore, double risoluzione)
        : bersaglio(&documento), errore_documento(std::move(errore)), dpi(risoluzione) {}
    ambiente_riga(stampante_programma& programma, double risoluzione)
        : dpi(risoluzione), stampa(&programma) {}
    oggetto_grafico& stampante() override {
        return stampa ? stampa->nuovo_documento() : *bersaglio;
    }
    QString stampante_non_disponibile() override {
        return stampa ? stampa->non_disponibile() : QString();
    }
    QString errore_stampa() override { return stampa ? stampa->consegna() : errore_documento(); }
    QString stampante_ferma() override { return stampa ? stampa->avviso() : QString(); }
    finestra_anteprima& carica_anteprima() override {
        anteprima = std::make_unique<anteprima_senza_finestra>(dpi);
        return *anteprima;
    }
    double larghezza_schermo() const override { return larghezza_schermo_twip(); }
    double altezza_schermo() const override { return altezza_schermo_twip(); }
    void fuoco_su_codice() override {}

    oggetto_grafico* bersaglio = nullptr;
    std::function<QString()> errore_documento;
    double dpi;
    stampante_programma* stampa = nullptr;
    std::unique_ptr<anteprima_senza_finestra> anteprima;
};

// One text setting: its option, the field it fills, its length limit and its default.
struct campo_testo {
    const char* opzione;
    const char* valore;
    const char* descrizione;
    QString impostazioni_etichette::*campo;
    int limite;
};

const campo_testo campi[] = {
    {"righe", "N", "etichette in verticale (righe) per foglio", &impostazioni_etichette::et_v, 2},
    {"colonne", "N", "etichette in orizzontale (colonne) per foglio", &impostazioni_etichette::et_o,
     2},
    {"altezza-etichetta", "MM", "altezza di un'etichetta", &impostazioni_etichette::a_e, 5},
    {"larghezza-etichetta", "MM", "larghezza di un'etichetta", &impostazioni_etichette::l_e, 5},
    {"margine-alto", "MM", "distanza della prima riga dal bordo superiore del foglio",
     &impostazioni_etichette::d_alto, 5},
    {"margine-sinistro", "MM", "distanza della prima colonna dal bordo sinistro del foglio",
     &impostazioni_etichette::d_sinistra, 5},
    {"distanza-verticale", "MM", "distanza fra un'etichetta e l'altra in verticale",
     &impostazioni_etichette::d_e_v, 5},
    {"distanza-orizzontale", "MM", "distanza fra un'etichetta e l'altra in orizzontale",
     &impostazioni_etichette::d_e_o, 5},
    {"modulo", "MM", "larghezza delle barre strette (modulo)",
     &impostazioni_etichette::larghezza_barre, 5},
    {"altezza-barre", "MM", "altezza delle barre", &impostazioni_etichette::altezza_barre, 5},
    {"codice", "TESTO", "codice da stampare", &impostazioni_etichette::codice, 99},
    {"descrizione", "TESTO", "descrizione, sotto al codice a barre", &impostazioni_etichette::des,
     99},
    {"varie", "TESTO", "testo in fondo all'etichetta", &impostazioni_etichette::varie, 99},
    {"libero1", "TESTO", "testo libero 1, a destra delle barre", &impostazioni_etichette::cl1, 99},
    {"libero2", "TESTO", "testo libero 2, a destra delle barre", &impostazioni_etichette::cl2, 99},
    {"libero3", "TESTO", "testo libero 3, a destra delle barre", &impostazioni_etichette::cl3, 99},
    {"font-descrizione", "X", "moltiplicatore del font della descrizione",
     &impostazioni_etichette::xf_des, 3},
    {"font-varie", "X", "moltiplicatore del font del testo in fondo",
     &impostazioni_etichette::xf_varie, 3},
    {"font-libero1", "X", "moltiplicatore del font del testo libero 1",
     &impostazioni_etichette::xf_cl1, 3},
    {"font-libero2", "X", "moltiplicatore del font del testo libero 2",
     &impostazioni_etichette::xf_cl2, 3},
    {"font-libero3", "X", "moltiplicatore del font del testo libero 3",
     &impostazioni_etichette::xf_cl3, 3},
    {"copie", "N", "numero delle copie/etichette", &impostazioni_etichette::copie, 3},
};

// An on/off setting with its two options.
struct campo_scelta {
    const char* si;
    const char* no;
    const char* descrizione;
    bool impostazioni_etichette::*campo;
    const char* senza; // the description of the "no" option
};
const campo_scelta scelte[] = {
    {"angoli", "senza-angoli", "segni agli angoli di ogni etichetta",
     &impostazioni_etichette::chk_angoli_etichetta, "nessun segno agli angoli di ogni etichetta"},
    {"codice-in-chiaro", "senza-codice-in-chiaro", "codice stampato anche in chiaro",
     &impostazioni_etichette::chk_stampa_cc, "nessun codice stampato anche in chiaro"},
    {"didascalia", "senza-didascalia", "tipo di codifica stampato in piccolo (font/2)",
     &impostazioni_etichette::chk_stampa_codifica,
     "nessun tipo di codifica stampato in piccolo (font/2)"},
};

// The first refusal, as the window would give it when each field is left in turn.
QString primo_rifiuto(const impostazioni_etichette& imp) {
    for (const controllo_campo& c : controlli_campi) {
        if (!c.messaggio) {
            const QString problema = codice_Validate(imp.codice, imp.regole);
            if (!problema.isEmpty()) return problema;
            continue;
        }
        if (c.testo_del_moltiplicatore && (imp.*c.testo_del_moltiplicatore).isEmpty()) continue;
        const QString rifiuto = rifiuto_del_campo(c, imp.*c.campo);
        if (!rifiuto.isEmpty()) return rifiuto;
    }
    return {};
}

std::optional<QString> voce_del_tipo(const QString& tipo) {
    const riga_tipo_codifica* riga = riga_del_codice(tipo);
    if (!riga) return std::nullopt;
    return voci_tipo_codifica[std::size_t(riga->tipo)];
}

QString codici_dei_tipi() {
    QStringList codici;
    for (const riga_tipo_codifica& r : tipi_codifica)
        codici << QString::fromUtf16(r.codice.data(), qsizetype(r.codice.size()));
    return codici.join(QStringLiteral(", "));
}

std::optional<QPageSize::PageSizeId> pagina_di_nome(const QString& nome) {
    for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
        const auto id = QPageSize::PageSizeId(i);
        if (QPageSize::key(id).compare(nome, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(id).compare(nome, Qt::CaseInsensitive) == 0)
            return id;
    }
    return std::nullopt;
}

// The code as typing it in the window would leave it: the type's upper-casing, each other
// character as it is (the checks refuse what the type does not take).
QString come_digitato(QString codice, const regole_codifica& regole) {
    for (QChar& c : codice) {
        const tasto_filtrato f = codice_KeyPress(c.unicode(), regole);
        if (f.carattere != 0) c = QChar(char16_t(f.carattere));
    }
    return codice;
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
    errori() << "Impossibile scrivere il file " << file << ": " << motivo << '\n';
    errori().flush();
    return 1;
}

// PDFs are laid out on a grid of 1200 dots per inch, as Qt's printer has them.
constexpr int dpi_pdf = 1200;

// Written by the program's own PDF writer, straight into the file: no printer and no print
// system are asked anything.
int scrivi_pdf(impostazioni_etichette& imp, const QString& destinazione, const carattere_font& f,
               QPageSize::PageSizeId pagina, double dpi) {
    file_in_scrittura uscita(destinazione);
    if (!uscita.apri()) return non_scrivibile(destinazione, uscita.errore());
    superficie_pdf documento(uscita, QPageSize(pagina).size(QPageSize::Point), dpi_pdf);
    documento.Font(f);
    documento.informazioni(QStringLiteral("ktp0strv ") + imp.codice, QStringLiteral("ktp0strv"));
    // A fault of the file itself is the file's to report, in its own words, below.
    ambiente_riga amb(
        documento, [&] { return uscita.fallito() ? QString() : documento.errore(); }, dpi);
    imp.opt_stampa = true;
    imp.opt_video = false;
    if (ok_Click(imp, amb) != esito_lavoro::completato) return 1;
    if (!documento.disegnato())
        return non_scrivibile(destinazione, QStringLiteral("nessuna pagina prodotta"));
    if (!uscita.fallito() && !(documento.fine() && documento.scrittore().chiuso()))
        return non_scrivibile(destinazione, documento.errore().isEmpty()
                                                ? QStringLiteral("documento incompleto")
                                                : documento.errore());
    if (!uscita.conferma()) return non_scrivibile(destinazione, uscita.errore());
    return 0;
}

// The largest resolution at which a page of that size in twips makes a whole picture.
int dpi_massimi(double larghezza_twip, double altezza_twip) {
    const double lato = std::max(larghezza_twip, altezza_twip);
    int d = int(pixel_massimi_immagine * twip_per_pollice / lato) + 1;
    while (d > 1 && std::round(lato / twip_per_pollice * d) > pixel_massimi_immagine)
        --d;
    return d;
}

int scrivi_png(impostazioni_etichette& imp, const QString& destinazione, const carattere_font& f,
               QPageSize::PageSizeId pagina, double dpi) {
    // The picture has the page's size, all of it; the writer only gives that size.
    QBuffer nulla;
    QPdfWriter scrittore(&nulla);
    prepara_pdf(scrittore, pagina, dpi_pdf);
    stampante_qt bersaglio(scrittore);
    bersaglio.Font(f);
    const double w = bersaglio.Width();
    const double h = bersaglio.Height();
    if (std::round(std::max(w, h) / twip_per_pollice * dpi) > pixel_massimi_immagine)
        return non_scrivibile(destinazione,
                              QStringLiteral("a ") + QString::number(dpi) +
                                  QStringLiteral(" dpi l'immagine supera ") +
                                  QString::number(pixel_massimi_immagine) +
                                  QStringLiteral(" punti per lato; questa pagina ammette al "
                                                 "massimo ") +
                                  QString::number(dpi_massimi(w, h)) + QStringLiteral(" dpi"));
    file_in_scrittura uscita(destinazione);
    if (!uscita.apri()) return non_scrivibile(destinazione, uscita.errore());
    ambiente_riga amb(
        bersaglio, [&] { return bersaglio.errore(); }, dpi);
    imp.opt_stampa = false;
    imp.opt_video = true;
    if (ok_Click(imp, amb) != esito_lavoro::completato) return 1;
    if (numero(imp.copie) < 1)
        return non_scrivibile(destinazione, QStringLiteral("nessuna pagina prodotta"));
    // Encoded in memory first: the encoder never meets the device's errors, the writer does.
    QByteArray png;
    QBuffer codifica(&png);
    codifica.open(QIODevice::WriteOnly);
    if (!amb.anteprima->figura.immagine().save(&codifica, "PNG"))
        return non_scrivibile(destinazione, QStringLiteral("immagine non codificata"));
    uscita.write(png);
    if (!uscita.conferma()) return non_scrivibile(destinazione, uscita.errore());
    return 0;
}

// Every option but --help and --version, with the window's defaults.
void dichiara_opzioni(QCommandLineParser& p, const impostazioni_etichette& predefinite) {
    for (const campo_testo& c : campi) {
        const QString base = predefinite.*c.campo;
        p.addOption(
            {QString::fromUtf8(c.opzione),
             QString::fromUtf8(c.descrizione) +
                 (base.isEmpty() ? QString() : QStringLiteral(" (predefinito: ") + base + u')'),
             QString::fromUtf8(c.valore), base});
    }
    p.addOption({QStringLiteral("tipo"),
                 QStringLiteral("tipo di codifica: ") + codici_dei_tipi() +
                     QStringLiteral(" (predefinito: 39)"),
                 QStringLiteral("TIPO"), QStringLiteral("39")});
    for (const campo_scelta& s : scelte) {
        const bool base = predefinite.*s.campo;
        p.addOption(
            {QString::fromUtf8(s.si), QString::fromUtf8(s.descrizione) +
                                          (base ? QStringLiteral(" (predefinito)") : QString())});
        p.addOption({QString::fromUtf8(s.no), QString::fromUtf8(s.senza)});
    }
    p.addOption(
        {QStringLiteral("codice-sotto"), QStringLiteral("codice in chiaro sotto alle barre")});
    p.addOption({QStringLiteral("codice-entro"),
                 QStringLiteral("codice in chiaro entro le barre, in basso (predefinito)")});
    const carattere_font font_base = font_predefinito();
    p.addOption({QStringLiteral("font"),
                 QStringLiteral("font dei testi (predefinito: ") + font_base.Name + u')',
                 QStringLiteral("NOME"), font_base.Name});
    p.addOption({QStringLiteral("dimensione-font"),
                 QStringLiteral("dimensione di base del font in punti (predefinito: 10)"),
                 QStringLiteral("PUNTI"), QStringLiteral("10")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("scrive le etichette in un file PDF"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("png"),
                 QStringLiteral("scrive l'anteprima del foglio in un'immagine PNG"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("stampa"), QStringLiteral("stampa sulla stampante di sistema")});
    p.addOption({QStringLiteral("stampante"),
                 QStringLiteral("stampa sulla stampante con questo nome"), QStringLiteral("NOME")});
    p.addOption({QStringLiteral("pagina"),
                 QStringLiteral("formato della pagina di PDF e PNG, un nome di Qt come A4, A5, "
                                "Letter (predefinito: A4)"),
                 QStringLiteral("FORMATO"), QStringLiteral("A4")});
    p.addOption({QStringLiteral("dpi"),
                 QStringLiteral("risoluzione del PNG (predefinito: quella dello schermo, ") +
                     QString::number(dpi_schermo_x()) + u')',
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("procedi"),
                 QStringLiteral("risponde Sì alle domande (dimensioni, cifra di controllo); "
                                "altrimenti la risposta è No")});
}

// The label settings the options give; the exit status when one is malformed.
std::optional<int> leggi_impostazioni(const QCommandLineParser& p, impostazioni_etichette& imp) {
    for (const campo_testo& c : campi) {
        const QString opzione = QString::fromUtf8(c.opzione);
        QString valore = p.value(opzione);
        if (p.isSet(opzione) && std::strcmp(c.valore, "TESTO") != 0) {
            const auto letto = numero_rigoroso(valore, std::strcmp(c.valore, "N") == 0, true);
            if (!letto) return numero_non_valido(opzione, valore);
            valore = *letto;
        }
        if (valore.size() > c.limite)
            return malformata(QStringLiteral("--") + QString::fromUtf8(c.opzione) +
                              QStringLiteral(": al massimo ") + QString::number(c.limite) +
                              QStringLiteral(" caratteri"));
        imp.*c.campo = valore;
    }
    for (const campo_scelta& s : scelte) {
        if (p.isSet(QString::fromUtf8(s.si)) && p.isSet(QString::fromUtf8(s.no)))
            return malformata(QStringLiteral("--") + QString::fromUtf8(s.si) +
                              QStringLiteral(" e --") + QString::fromUtf8(s.no) +
                              QStringLiteral(" insieme"));
        if (p.isSet(QString::fromUtf8(s.si))) imp.*s.campo = true;
        if (p.isSet(QString::fromUtf8(s.no))) imp.*s.campo = false;
    }
    if (p.isSet(QStringLiteral("codice-sotto")) && p.isSet(QStringLiteral("codice-entro")))
        return malformata(QStringLiteral("--codice-sotto e --codice-entro insieme"));
    if (p.isSet(QStringLiteral("codice-sotto"))) {
        imp.opt_cc_sotto = true;
        imp.opt_cc_entro = false;
    }
    const auto voce = voce_del_tipo(p.value(QStringLiteral("tipo")));
    if (!voce)
        return malformata(QStringLiteral("tipo di codifica sconosciuto: ") +
                          p.value(QStringLiteral("tipo")));
    imp.cbo_tipo = *voce;
    imp.regole = ricava_tipo_codifica(*voce);
    imp.codice = come_digitato(imp.codice, imp.regole);
    if (imp.codice.size() > imp.regole.limite_lunghezza)
        return malformata(QStringLiteral("--codice: al massimo ") +
                          QString::number(imp.regole.limite_lunghezza) +
                          QStringLiteral(" caratteri"));
    return std::nullopt;
}

// Where the labels go, and how.
struct destinazione {
    QString pdf, png;  // a file, or empty
    QString stampante; // the printer by name; empty: the system's
    QPageSize::PageSizeId pagina = QPageSize::A4;
    double dpi = 96; // the PNG's resolution
    carattere_font font;
    bool procedi = false; // questions answered Yes
};

std::optional<int> leggi_destinazione(const QCommandLineParser& p, destinazione& d) {
    const int destinazioni =
        int(p.isSet(QStringLiteral("pdf"))) + int(p.isSet(QStringLiteral("png"))) +
        int(p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante")));
    if (destinazioni != 1)
        return malformata(
            QStringLiteral("indicare una destinazione: --pdf FILE, --png FILE o --stampa"));
    d.pdf = p.value(QStringLiteral("pdf"));
    d.png = p.value(QStringLiteral("png"));
    d.stampante = p.value(QStringLiteral("stampante"));
    const auto pagina = pagina_di_nome(p.value(QStringLiteral("pagina")));
    if (!pagina)
        return malformata(QStringLiteral("formato di pagina sconosciuto: ") +
                          p.value(QStringLiteral("pagina")));
    d.pagina = *pagina;
    d.dpi = dpi_schermo_x();
    if (p.isSet(QStringLiteral("dpi"))) {
        const QString valore = p.value(QStringLiteral("dpi"));
        const auto letto = numero_rigoroso(valore, true, false);
        if (!letto) return numero_non_valido(QStringLiteral("dpi"), valore);
        d.dpi = numero(*letto);
        if (!(d.dpi >= 10 && d.dpi <= 2400))
            return malformata(QStringLiteral("--dpi: un numero da 10 a 2400"));
    }
    const QString testo_dimensione = p.value(QStringLiteral("dimensione-font"));
    const auto dimensione_letta = numero_rigoroso(testo_dimensione, false, false);
    if (!dimensione_letta)
        return numero_non_valido(QStringLiteral("dimensione-font"), testo_dimensione);
    d.font = font_predefinito();
    d.font.Name = p.value(QStringLiteral("font"));
    d.font.Size = numero(*dimensione_letta);
    if (!(d.font.Size > 0 && d.font.Size <= 500))
        return malformata(QStringLiteral("--dimensione-font: un numero di punti maggiore di 0"));
    d.procedi = p.isSet(QStringLiteral("procedi"));
    return std::nullopt;
}

int stampa_su_stampante(impostazioni_etichette& imp, const destinazione& d) {
    stampante_programma stampa;
    stampa.bersaglio.Font(d.font);
    ambiente_riga amb(stampa, d.dpi);
    imp.opt_stampa = true;
    imp.opt_video = false;
    if (!d.stampante.isEmpty()) stampa.usa_stampante(d.stampante);
    stampa.printer.setDocName(QStringLiteral("ktp0strv ") + imp.codice);
    return ok_Click(imp, amb) == esito_lavoro::completato ? 0 : 1;
}

// The window's checks, in the window's order, then the job to its destination.
int esegui_lavoro(impostazioni_etichette& imp, const destinazione& d) {
    // Messages in the program's own words, without the title; questions answered Yes only
    // when the command line says to go on.
    messaggi_su_terminale terminale(false, d.procedi);
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;

    const QString rifiuto = primo_rifiuto(imp);
    if (!rifiuto.isEmpty()) {
        avviso(rifiuto);
        return 1;
    }
    if (!d.pdf.isEmpty()) return scrivi_pdf(imp, d.pdf, d.font, d.pagina, d.dpi);
    if (!d.png.isEmpty()) return scrivi_png(imp, d.png, d.font, d.pagina, d.dpi);
    return stampa_su_stampante(imp, d);
}

} // namespace

int esegui_riga_di_comando(const QStringList& argomenti) {
    imposta_titoli();
    // A reader that goes away (ktp0strv --pdf /dev/stdout | head) is an error to report, not
    // a reason to die in silence.
    std::signal(SIGPIPE, SIG_IGN);

    const impostazioni_etichette predefinite = impostazioni_predefinite();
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
    dichiara_opzioni(p, predefinite);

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

    impostazioni_etichette imp = predefinite;
    if (const auto uscita = leggi_impostazioni(p, imp)) return *uscita;
    destinazione d;
    if (const auto uscita = leggi_destinazione(p, d)) return *uscita;
    return esegui_lavoro(imp, d);
}
