#include "riga_di_comando.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "encoding/catalogo.h"
#include "encoding/controlli_codice.h"
#include "job/controlli_campi.h"
#include "job/lavoro.h"
#include "platform/applicazione.h"
#include "platform/immagine.h"
#include "platform/schermo.h"
#include "platform/stampante_programma.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

QTextStream& errori() {
    static QTextStream s(stderr);
    return s;
}

// Messages go to standard error in the program's own words; a question is answered Yes only
// when the command line says to go on.
class messaggi_su_terminale : public finestra_messaggi {
  public:
    explicit messaggi_su_terminale(bool procedi) : procedi(procedi) {}
    int mostra(const QString& testo, int stile, const QString&) override {
        QString righe = testo;
        righe.replace(a_capo, QStringLiteral("\n"));
        errori() << righe << '\n';
        errori().flush();
        const forma_messaggio forma = scomponi_stile(stile);
        if (procedi && forma.pulsanti.front() == risposta_si) return risposta_si;
        return forma.pulsanti[forma.predefinito];
    }

  private:
    bool procedi;
};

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

class ambiente_riga : public ambiente_lavoro {
  public:
    ambiente_riga(stampante_programma& s, double dpi) : stampa(s), dpi(dpi) {}
    oggetto_grafico& stampante() override { return stampa.bersaglio; }
    QString stampante_non_disponibile() override { return stampa.non_disponibile(); }
    QString errore_stampa() override { return stampa.bersaglio.errore(); }
    finestra_anteprima& carica_anteprima() override {
        anteprima = std::make_unique<anteprima_senza_finestra>(dpi);
        return *anteprima;
    }
    double larghezza_schermo() const override { return larghezza_schermo_twip(); }
    double altezza_schermo() const override { return altezza_schermo_twip(); }
    void fuoco_su_codice() override {}

    stampante_programma& stampa;
    double dpi;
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
    for (const QString& voce : voci_tipo_codifica)
        if (ricava_tipo_codifica(voce).tipo_codifica == tipo.toUpper()) return voce;
    return std::nullopt;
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

// A file written beside its target and renamed into place only when the job succeeded.
class file_provvisorio {
  public:
    explicit file_provvisorio(const QString& destinazione) : destinazione(destinazione) {
        const QFileInfo d(destinazione);
        QTemporaryFile t(d.absolutePath() + QStringLiteral("/.") + d.fileName() +
                         QStringLiteral(".XXXXXX"));
        t.setAutoRemove(false);
        if (t.open()) {
            percorso = t.fileName();
            t.close();
        } else {
            motivo = t.errorString();
        }
    }
    ~file_provvisorio() {
        if (!percorso.isEmpty()) QFile::remove(percorso);
    }
    file_provvisorio(const file_provvisorio&) = delete;
    file_provvisorio& operator=(const file_provvisorio&) = delete;

    bool pronto() const { return !percorso.isEmpty(); }
    const QString& nome() const { return percorso; }
    const QString& errore() const { return motivo; }

    // Puts the finished file in place of the target; false (and the reason) when it cannot.
    bool conferma() {
        QFile f(percorso);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
        if (std::rename(QFile::encodeName(percorso).constData(),
                        QFile::encodeName(destinazione).constData()) != 0) {
            motivo = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        percorso.clear();
        return true;
    }

  private:
    QString destinazione;
    QString percorso;
    QString motivo;
};

int non_scrivibile(const QString& file, const QString& motivo) {
    errori() << "Impossibile scrivere il file " << file << ": " << motivo << '\n';
    errori().flush();
    return 1;
}

} // namespace

int esegui_riga_di_comando(const QStringList& argomenti) {
    imposta_titoli();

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
    for (const campo_testo& c : campi) {
        const QString base = predefinite.*c.campo;
        p.addOption(
            {QString::fromUtf8(c.opzione),
             QString::fromUtf8(c.descrizione) +
                 (base.isEmpty() ? QString() : QStringLiteral(" (predefinito: ") + base + u')'),
             QString::fromUtf8(c.valore), base});
    }
    p.addOption({QStringLiteral("tipo"),
                 QStringLiteral("tipo di codifica: 2/5BARRE, 2/5IND, 2/5INT, 39, 32, EAN8, EAN13, "
                                "UPC/A, 128B (predefinito: 39)"),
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
    const carattere_font font_base = carattere_font{QStringLiteral("Liberation Sans"), 10};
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
    for (const campo_testo& c : campi) {
        const QString valore = p.value(QString::fromUtf8(c.opzione));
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

    const int destinazioni =
        int(p.isSet(QStringLiteral("pdf"))) + int(p.isSet(QStringLiteral("png"))) +
        int(p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante")));
    if (destinazioni != 1)
        return malformata(
            QStringLiteral("indicare una destinazione: --pdf FILE, --png FILE o --stampa"));
    const auto pagina = pagina_di_nome(p.value(QStringLiteral("pagina")));
    if (!pagina)
        return malformata(QStringLiteral("formato di pagina sconosciuto: ") +
                          p.value(QStringLiteral("pagina")));
    double dpi = dpi_schermo_x();
    if (p.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        dpi = p.value(QStringLiteral("dpi")).toDouble(&ok);
        if (!ok || !(dpi >= 10 && dpi <= 2400))
            return malformata(QStringLiteral("--dpi: un numero da 10 a 2400"));
    }
    const double dimensione = numero(p.value(QStringLiteral("dimensione-font")));
    if (!(dimensione > 0 && dimensione <= 500))
        return malformata(QStringLiteral("--dimensione-font: un numero di punti maggiore di 0"));

    messaggi_su_terminale terminale(p.isSet(QStringLiteral("procedi")));
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;

    // The same checks as the window, in the same order, before the job's own.
    const QString rifiuto = primo_rifiuto(imp);
    if (!rifiuto.isEmpty()) {
        avviso(rifiuto);
        return 1;
    }

    stampante_programma stampa;
    carattere_font f = font_base;
    f.Name = p.value(QStringLiteral("font"));
    f.Size = dimensione;
    stampa.bersaglio.Font(f);
    stampa.printer.setPageSize(QPageSize(*pagina));
    ambiente_riga amb(stampa, dpi);

    if (p.isSet(QStringLiteral("pdf"))) {
        const QString destinazione = p.value(QStringLiteral("pdf"));
        file_provvisorio provvisorio(destinazione);
        if (!provvisorio.pronto()) return non_scrivibile(destinazione, provvisorio.errore());
        stampa.printer.setOutputFormat(QPrinter::PdfFormat);
        stampa.printer.setOutputFileName(provvisorio.nome());
        stampa.printer.setPageSize(QPageSize(*pagina));
        stampa.printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        imp.opt_stampa = true;
        imp.opt_video = false;
        if (ok_Click(imp, amb) != esito_lavoro::completato) return 1;
        if (QFileInfo(provvisorio.nome()).size() == 0)
            return non_scrivibile(destinazione, QStringLiteral("nessuna pagina prodotta"));
        if (!provvisorio.conferma()) return non_scrivibile(destinazione, provvisorio.errore());
        return 0;
    }
    if (p.isSet(QStringLiteral("png"))) {
        const QString destinazione = p.value(QStringLiteral("png"));
        imp.opt_stampa = false;
        imp.opt_video = true;
        // The picture has the printer page's size: the page asked for, all of it.
        stampa.printer.setOutputFormat(QPrinter::PdfFormat);
        stampa.printer.setPageSize(QPageSize(*pagina));
        stampa.printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QSaveFile file(destinazione);
        if (!file.open(QIODevice::WriteOnly))
            return non_scrivibile(destinazione, file.errorString());
        if (ok_Click(imp, amb) != esito_lavoro::completato) {
            file.cancelWriting();
            return 1;
        }
        if (!amb.anteprima->figura.immagine().save(&file, "PNG") || !file.commit())
            return non_scrivibile(destinazione, file.errorString());
        return 0;
    }
    imp.opt_stampa = true;
    imp.opt_video = false;
    if (p.isSet(QStringLiteral("stampante")))
        stampa.usa_stampante(p.value(QStringLiteral("stampante")));
    stampa.printer.setDocName(QStringLiteral("ktp0strv ") + imp.codice);
    return ok_Click(imp, amb) == esito_lavoro::completato ? 0 : 1;
}
