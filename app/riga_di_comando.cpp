#include "riga_di_comando.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "correzione/correzione.h"
#include "encoding/barre.h"
#include "encoding/catalogo.h"
#include "encoding/codifica.h"
#include "encoding/controlli_codice.h"
#include "encoding/tipi_codifica.h"
#include "job/campi_del_modello.h"
#include "job/controlli_campi.h"
#include "job/lavoro.h"
#include "job/pagina_di_prova.h"
#include "lavori/controlli_lavoro.h"
#include "lavori/elenco.h"
#include "lavori/file_lavoro.h"
#include "lavori/serie.h"
#include "modelli/modelli.h"
#include "modelli/pagina_modello.h"
#include "pdf/pagina_misurata.h"
#include "pdf/superficie_pdf.h"
#include "platform/ambiente_programma.h"
#include "platform/applicazione.h"
#include "platform/immagine.h"
#include "platform/invio_cups.h"
#include "platform/schermo.h"
#include "platform/scrittura_file.h"
#include "platform/seguito_cups.h"
#include "platform/stampante.h"
#include "platform/stampante_programma.h"
#include "platform/verifica.h"
#include "ui/dialoghi_menu.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

QTextStream& errori() {
    static QTextStream s(stderr);
    return s;
}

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
    // The type's own limit is checked once the type is known.
    {"codice", "TESTO", "codice da stampare", &impostazioni_etichette::codice,
     limite_codice_matrice},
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
    {"prima-etichetta", "N",
     "posto della prima etichetta libera del primo foglio, contando lungo le righe",
     &impostazioni_etichette::prima_etichetta, 4},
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

// The printer's correction, one option a value.
struct correzione_da_riga {
    const char* opzione;
    const char* valore;
    const char* descrizione;
    double correzione_stampante::*campo;
    bool segno;
    double minimo, massimo;
};
const correzione_da_riga correzioni[] = {
    {"correzione-x", "MM",
     "sposta la stampa di MM verso destra (negativo: verso sinistra); per la stampante al posto "
     "del valore conservato, per PDF e PNG solo se data",
     &correzione_stampante::spostamento_x, true, -spostamento_massimo, spostamento_massimo},
    {"correzione-y", "MM", "sposta la stampa di MM verso il basso (negativo: verso l'alto)",
     &correzione_stampante::spostamento_y, true, -spostamento_massimo, spostamento_massimo},
    {"scala-x", "PERCENTO", "scala in orizzontale i posti sulla pagina (100: come sono)",
     &correzione_stampante::scala_x, false, scala_minima, scala_massima},
    {"scala-y", "PERCENTO", "scala in verticale i posti sulla pagina (100: come sono)",
     &correzione_stampante::scala_y, false, scala_minima, scala_massima},
};

// The correction values given on the command line, in the table's order.
struct correzione_data {
    std::optional<double> valori[std::size(correzioni)];
    // The base with the values given in place of its own.
    correzione_stampante su(correzione_stampante base) const {
        for (std::size_t i = 0; i < std::size(correzioni); ++i)
            if (valori[i]) base.*correzioni[i].campo = *valori[i];
        return base;
    }
};

// The first refusal, as the window would give it when each field is left in turn. A list job
// takes its codes and copies from the list, a job file may be saved without a code: then those
// fields are not checked.
QString primo_rifiuto(const impostazioni_etichette& imp, bool senza_codice = false,
                      bool senza_copie = false) {
    for (const controllo_campo& c : controlli_campi) {
        if (c.campo == &impostazioni_etichette::codice && senza_codice) continue;
        if (c.campo == &impostazioni_etichette::copie && senza_copie) continue;
        if (!c.messaggio) {
            const QString problema = codice_Validate(imp.codice, imp.regole);
            if (!problema.isEmpty()) return problema;
            continue;
        }
        if (c.testo_del_moltiplicatore && (imp.*c.testo_del_moltiplicatore).isEmpty()) continue;
        const QString rifiuto = rifiuto_del_campo(c, imp.*c.campo);
        if (!rifiuto.isEmpty()) return rifiuto;
    }
    // The window's new row comes after the designed fields.
    for (const QString& r : {rifiuto_prima_etichetta(imp), rifiuto_livello_qr(imp.livello_qr),
                             rifiuto_dimensione_dm(imp.dimensione_dm)})
        if (!r.isEmpty()) return r;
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

std::optional<QPageSize> pagina_di_nome(const QString& nome) {
    for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
        const auto id = QPageSize::PageSizeId(i);
        if (QPageSize::key(id).compare(nome, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(id).compare(nome, Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    }
    return std::nullopt;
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

// A list job's labels and the progress line, for every destination; none for one code.
struct lavoro_in_corso {
    const std::vector<voce_elenco>* elenco = nullptr;
    avanzamento_lavoro* avanzamento = nullptr;
    double dpi_punti = 0;            // a PDF's module on whole dots of a device of this resolution
    correzione_stampante correzione; // for a file: only the one asked for
};

// Written by the program's own PDF writer, straight into the file: no printer and no print
// system are asked anything.
int scrivi_pdf(impostazioni_etichette& imp, const QString& destinazione, const carattere_font& f,
               const QPageSize& pagina, double dpi, const lavoro_in_corso& l) {
    file_in_scrittura uscita(destinazione);
    if (!uscita.apri()) return non_scrivibile(destinazione, uscita.errore());
    superficie_pdf documento(uscita, punti_della_pagina(pagina), dpi_pdf);
    documento.Font(f);
    documento.informazioni(QStringLiteral("ktp0strv ") + imp.codice, QStringLiteral("ktp0strv"));
    // A fault of the file itself is the file's to report, in its own words, below.
    ambiente_programma amb(
        documento, [&] { return uscita.fallito() ? QString() : documento.errore(); },
        senza_finestra(dpi));
    amb.imposta_dpi_destinazione(l.dpi_punti);
    amb.imposta_correzione(l.correzione, {});
    imp.opt_stampa = true;
    imp.opt_video = false;
    if (ok_Click(imp, amb, l.elenco, l.avanzamento) != esito_lavoro::completato) return 1;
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
               const QPageSize& pagina, double dpi, const lavoro_in_corso& l) {
    // The picture has the page's size, all of it, as the PDF of that sheet.
    pagina_misurata carta(punti_della_pagina(pagina), dpi_pdf);
    superficie_pdf& bersaglio = carta.superficie();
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
    ambiente_programma amb(
        bersaglio, [] { return QString(); }, senza_finestra(dpi));
    amb.imposta_correzione({}, l.correzione);
    imp.opt_stampa = false;
    imp.opt_video = true;
    if (ok_Click(imp, amb, l.elenco, l.avanzamento) != esito_lavoro::completato) return 1;
    if (!l.elenco && numero(imp.copie) < 1)
        return non_scrivibile(destinazione, QStringLiteral("nessuna pagina prodotta"));
    // Encoded in memory first: the encoder never meets the device's errors, the writer does.
    QByteArray png;
    QBuffer codifica(&png);
    codifica.open(QIODevice::WriteOnly);
    if (!figura_di(amb).save(&codifica, "PNG"))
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
    p.addOption({QStringLiteral("attendi-stampa"),
                 QStringLiteral("con --stampa, attende la fine del lavoro (al massimo 10 minuti, "
                                "anche su una coda ferma): 0 se è stampato, 1 se è annullato, "
                                "interrotto o resta in coda")});
    p.addOption({QStringLiteral("pagina"),
                 QStringLiteral("formato della pagina di PDF e PNG, un nome di Qt come A4, A5, "
                                "Letter (predefinito: A4)"),
                 QStringLiteral("FORMATO"), QStringLiteral("A4")});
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
                 QStringLiteral("stampa i codici di un file CSV o separato da tabulazioni, con "
                                "intestazione: codice, descrizione, varie, libero1, libero2, "
                                "libero3, copie"),
                 QStringLiteral("FILE")});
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
    p.addOption({QStringLiteral("modulo-sui-punti"),
                 QStringLiteral("arrotonda il modulo a punti interi della destinazione (la "
                                "stampante, --dpi o 300 per un PDF, il PNG stesso) e mette ogni "
                                "barra sui suoi punti")});
    p.addOption({QStringLiteral("livello-qr"),
                 QStringLiteral("livello di correzione degli errori del QR Code: L, M, Q o H "
                                "(predefinito: la scelta del codificatore)"),
                 QStringLiteral("L|M|Q|H")});
    p.addOption({QStringLiteral("dimensione-dm"),
                 QStringLiteral("dimensione del Data Matrix in moduli, righe x colonne, come "
                                "24x24 o 16x48 (predefinito: la più piccola quadrata che basta)"),
                 QStringLiteral("RxC")});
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
                                "etichette, ed esce")});
    for (const correzione_da_riga& c : correzioni)
        p.addOption({QString::fromUtf8(c.opzione), QString::fromUtf8(c.descrizione),
                     QString::fromUtf8(c.valore)});
    p.addOption({QStringLiteral("pagina-di-prova"),
                 QStringLiteral("stampa la pagina di prova per misurare la correzione della "
                                "stampante (o la scrive con --pdf FILE), ed esce")});
}

// The label settings the options give; the exit status when one is malformed.
std::optional<int> leggi_impostazioni(const QCommandLineParser& p, impostazioni_etichette& imp) {
    for (const campo_testo& c : campi) {
        const QString opzione = QString::fromUtf8(c.opzione);
        // An option not given leaves the setting as it is: the default, or the job file's.
        if (!p.isSet(opzione)) continue;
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
    if (p.isSet(QStringLiteral("modulo-sui-punti"))) imp.modulo_sui_punti = true;
    const struct {
        const char* opzione;
        QString impostazioni_etichette::*campo;
        QString (*rifiuto)(const QString&);
    } scelte_simbolo[] = {
        {"livello-qr", &impostazioni_etichette::livello_qr, rifiuto_livello_qr},
        {"dimensione-dm", &impostazioni_etichette::dimensione_dm, rifiuto_dimensione_dm}};
    for (const auto& c : scelte_simbolo) {
        const QString opzione = QString::fromUtf8(c.opzione);
        if (!p.isSet(opzione)) continue;
        const QString valore = p.value(opzione);
        const QString rifiuto =
            valore.isEmpty() ? QStringLiteral("valore vuoto") : c.rifiuto(valore);
        if (!rifiuto.isEmpty())
            return malformata(QStringLiteral("--") + opzione + QStringLiteral(": ") + rifiuto);
        imp.*c.campo = valore;
    }
    if (p.isSet(QStringLiteral("codice-sotto"))) {
        imp.opt_cc_sotto = true;
        imp.opt_cc_entro = false;
    }
    if (p.isSet(QStringLiteral("codice-entro"))) {
        imp.opt_cc_sotto = false;
        imp.opt_cc_entro = true;
    }
    if (p.isSet(QStringLiteral("tipo"))) {
        const auto voce = voce_del_tipo(p.value(QStringLiteral("tipo")));
        if (!voce)
            return malformata(QStringLiteral("tipo di codifica sconosciuto: ") +
                              p.value(QStringLiteral("tipo")));
        imp.cbo_tipo = *voce;
        imp.regole = ricava_tipo_codifica(*voce);
    }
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
    QPageSize pagina{QPageSize::A4};
    std::optional<QPageSize> carta_modello; // the template's paper, for the printer too
    correzione_data correzione;
    double dpi = 96; // the PNG's resolution
    carattere_font font = font_predefinito();
    bool procedi = false;  // questions answered Yes
    bool verifica = false; // the labels read back first
    bool dpi_dato = false; // --dpi given
    bool stampa = false;   // the printer
    bool attendi = false;  // the print job followed to its end
    bool ha_destinazione() const { return stampa || !pdf.isEmpty() || !png.isEmpty(); }
};

// The terminal's box for a job whose questions were already answered: they pass in silence
// with the same answer; every other message is shown.
class messaggi_senza_domande : public messaggi_su_terminale {
  public:
    explicit messaggi_senza_domande(bool procedi)
        : messaggi_su_terminale(false, procedi), si_(procedi) {}
    int mostra(const QString& testo, int stile, const QString& titolo) override {
        const forma_messaggio forma = scomponi_stile(stile);
        if (forma.pulsanti.front() == risposta_si)
            return si_ ? risposta_si : forma.pulsanti[forma.predefinito];
        return messaggi_su_terminale::mostra(testo, stile, titolo);
    }

  private:
    bool si_;
};

void prepara_stampante(stampante_programma& stampa, const destinazione& d);

// The preflight reads the document the destination would get, drawn as the destination draws
// it and read at its resolution: the printer's, else --dpi, else 300.
int verifica_etichette(const impostazioni_etichette& imp, const destinazione& d,
                       const lavoro_in_corso& l) {
    double dpi = d.dpi_dato ? d.dpi : 300;
    documento_destinazione documento;
    documento.pagina_punti = punti_della_pagina(d.pagina);
    documento.dpi_documento = dpi_pdf;
    // A file's document, or the one of a preflight alone: --pdf as it would be made.
    documento.dpi_punti = imp.modulo_sui_punti ? dpi : 0;
    documento.correzione = l.correzione;
    documento.font = d.font;
    documento.titolo = QStringLiteral("ktp0strv ") + imp.codice;
    if (d.stampa) {
        // The printer's own document: its paper, its grid, its stored correction.
        stampante_programma stampa;
        prepara_stampante(stampa, d);
        documento.pagina_punti = stampa.printer.pageLayout().fullRect(QPageLayout::Point).size();
        documento.dpi_documento = stampa.printer.resolution();
        documento.dpi_punti = 0;
        documento.correzione =
            d.correzione.su(archivio_correzioni().leggi(stampa.printer.printerName()));
        const int della_stampante = risoluzione_cups(d.stampante);
        if (della_stampante > 0) dpi = della_stampante;
    }
    const esito_verifica e = verifica_foglio(imp, documento, dpi, l.elenco);
    if (!e.completato) return 1;
    messaggio(e.resoconto, e.leggibili && !e.avvertenze ? stile_informativo : stile_esclamativo);
    return e.leggibili ? 0 : 1;
}

// d comes with the paper, printer and font of the job file, or the defaults; the options given
// replace them. Saving a job file alone needs no destination.
std::optional<int> leggi_correzioni(const QCommandLineParser& p, destinazione& d) {
    for (std::size_t i = 0; i < std::size(correzioni); ++i) {
        const correzione_da_riga& c = correzioni[i];
        const QString opzione = QString::fromUtf8(c.opzione);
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
std::optional<int> leggi_modello(const QCommandLineParser& p, impostazioni_etichette& imp,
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
    applica_modello(imp, *m);
    d.carta_modello = pagina_del_modello(m->carta);
    return std::nullopt;
}

std::optional<int> leggi_destinazione(const QCommandLineParser& p, destinazione& d) {
    if (const auto uscita = leggi_correzioni(p, d)) return *uscita;
    const int destinazioni =
        int(p.isSet(QStringLiteral("pdf"))) + int(p.isSet(QStringLiteral("png"))) +
        int(p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante")));
    d.verifica = p.isSet(QStringLiteral("verifica"));
    if (destinazioni > 1 ||
        (destinazioni == 0 && !d.verifica && !p.isSet(QStringLiteral("salva-lavoro"))))
        return malformata(QStringLiteral(
            "indicare una destinazione: --pdf FILE, --png FILE o --stampa (o --verifica)"));
    d.pdf = p.value(QStringLiteral("pdf"));
    d.png = p.value(QStringLiteral("png"));
    if (p.isSet(QStringLiteral("stampante"))) d.stampante = p.value(QStringLiteral("stampante"));
    d.stampa = p.isSet(QStringLiteral("stampa")) || p.isSet(QStringLiteral("stampante"));
    if (p.isSet(QStringLiteral("pagina"))) {
        const auto pagina = pagina_di_nome(p.value(QStringLiteral("pagina")));
        if (!pagina)
            return malformata(QStringLiteral("formato di pagina sconosciuto: ") +
                              p.value(QStringLiteral("pagina")));
        d.pagina = *pagina;
    } else if (d.carta_modello) {
        // The template's paper, unless a page is given.
        d.pagina = *d.carta_modello;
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
    if (p.isSet(QStringLiteral("dimensione-font"))) {
        const QString testo_dimensione = p.value(QStringLiteral("dimensione-font"));
        const auto dimensione_letta = numero_rigoroso(testo_dimensione, false, false);
        if (!dimensione_letta)
            return numero_non_valido(QStringLiteral("dimensione-font"), testo_dimensione);
        d.font.Size = numero(*dimensione_letta);
        if (!(d.font.Size > 0 && d.font.Size <= 500))
            return malformata(
                QStringLiteral("--dimensione-font: un numero di punti maggiore di 0"));
    }
    if (p.isSet(QStringLiteral("font"))) d.font.Name = p.value(QStringLiteral("font"));
    d.procedi = p.isSet(QStringLiteral("procedi"));
    d.attendi = p.isSet(QStringLiteral("attendi-stampa"));
    if (d.attendi && !d.stampa)
        return malformata(QStringLiteral("--attendi-stampa va con --stampa"));
    return std::nullopt;
}

// The printer chosen by name, on the template's paper when there is one.
void prepara_stampante(stampante_programma& stampa, const destinazione& d) {
    if (!d.stampante.isEmpty()) stampa.usa_stampante(d.stampante);
    if (d.carta_modello) stampa.printer.setPageSize(*d.carta_modello);
}

// Follows the job CUPS took until it ends, for at most ten minutes: 0 printed, 1 otherwise
// with why on standard error.
int attendi_stampa(const stampante_programma::lavoro_consegnato& lavoro) {
    constexpr int dieci_minuti = 10 * 60 * 1000;
    seguito_lavoro seguito(lavoro.coda, lavoro.numero, 1000, dieci_minuti);
    const QString numero = QString::number(lavoro.numero);
    seguito.quando_in_attesa = [&](const situazione_lavoro&) {
        avviso(QStringLiteral("in attesa della fine del lavoro ") + numero +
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
        return 0;
    case situazione_lavoro::fase::in_coda:
        avviso(QStringLiteral("il lavoro ") + numero + QStringLiteral(" resta in coda"));
        return 1;
    case situazione_lavoro::fase::sconosciuta:
        avviso(QStringLiteral("lo stato del lavoro ") + numero +
               QStringLiteral(" non si conosce: ") + fine.errore);
        return 1;
    default:
        avviso(resoconto_mancata_stampa(lavoro.coda, lavoro.numero, fine));
        return 1;
    }
}

int stampa_su_stampante(impostazioni_etichette& imp, const destinazione& d,
                        const lavoro_in_corso& l) {
    stampante_programma stampa;
    stampa.bersaglio.Font(d.font);
    ambiente_programma amb(stampa, senza_finestra(d.dpi));
    imp.opt_stampa = true;
    imp.opt_video = false;
    prepara_stampante(stampa, d);
    // The printer's stored correction, with the values given for this job in its place; what
    // of it cannot be read is said, and prints uncorrected.
    QStringList non_letti;
    const correzione_stampante salvata =
        archivio_correzioni().leggi(stampa.printer.printerName(), non_letti);
    for (const QString& a : non_letti)
        errori() << QStringLiteral("Correzione non letta: ") << a << '\n';
    errori().flush();
    amb.imposta_correzione(d.correzione.su(salvata), {});
    stampa.printer.setDocName(QStringLiteral("ktp0strv ") + imp.codice);
    if (ok_Click(imp, amb, l.elenco, l.avanzamento) != esito_lavoro::completato) return 1;
    if (!d.attendi || stampa.consegnato().numero == 0) return 0;
    return attendi_stampa(stampa.consegnato());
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
        std::fprintf(stderr, "\rfoglio %lld di %lld, etichette %lld di %lld", fogli, fogli_totali,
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

// The list file read and its rows checked for the type, the wrong check digits asked about
// once; the exit status when the job does not go on.
// The source of a list job's codes: a list file or a series; neither for one code.
struct fonte_codici {
    QString elenco;
    std::optional<QString> serie;
    QString copie; // --copie for each code of a series; empty: one
    bool presente() const { return !elenco.isEmpty() || serie; }
};

// The list file read, or the series made, and its rows checked for the type, the wrong check
// digits asked about once; the exit status when the job does not go on.
std::optional<int> esamina_fonte(const fonte_codici& fonte, const impostazioni_etichette& imp,
                                 esame_elenco& esame) {
    const regole_codifica& regole = imp.regole;
    // A file's rows are checked as they are read, and only the labels are kept.
    elenco_codici elenco;
    if (fonte.serie) {
        const auto codici = [&](const std::function<void(riga_elenco &&)>& ogni) {
            return genera_serie(*fonte.serie, regole, fonte.copie, ogni);
        };
        esame = esamina_righe(codici, true, regole, elenco, opzioni_di(imp));
    } else {
        esame = esamina_file_elenco(fonte.elenco, regole, elenco, opzioni_di(imp));
    }
    for (const QString& a : elenco.avvisi)
        avviso(a);
    if (!elenco.errore.isEmpty()) {
        avviso(elenco.errore);
        return elenco.illeggibile ? 2 : 1;
    }
    if (!esame.primo_rifiuto.isEmpty()) {
        avviso(esame.primo_rifiuto);
        return 1;
    }
    if (!cifre_di_controllo_accettate(esame)) return 1;
    return std::nullopt;
}

// The window's checks, in the window's order, then the job to its destination; with a list
// file, its rows checked first, then the list job.
int esegui_lavoro(impostazioni_etichette& imp, const destinazione& d, const fonte_codici& fonte) {
    // Messages in the program's own words, without the title; questions answered Yes only
    // when the command line says to go on.
    messaggi_su_terminale terminale(false, d.procedi);
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;

    const bool con_elenco = fonte.presente();
    const QString rifiuto = primo_rifiuto(imp, con_elenco, con_elenco);
    if (!rifiuto.isEmpty()) {
        avviso(rifiuto);
        return 1;
    }
    esame_elenco esame;
    lavoro_in_corso l;
    if (con_elenco) {
        if (const auto uscita = esamina_fonte(fonte, imp, esame)) return *uscita;
        l.elenco = &esame.voci;
    }
    if (!d.pdf.isEmpty() && imp.modulo_sui_punti) l.dpi_punti = d.dpi_dato ? d.dpi : 300;
    // For a file, only the correction asked for.
    l.correzione = d.correzione.su({});
    // After the preflight its questions are not asked again: the same answers hold.
    messaggi_senza_domande senza_domande(d.procedi);
    if (d.verifica) {
        const int letta = verifica_etichette(imp, d, l);
        if (letta != 0 || !d.ha_destinazione()) return letta;
        imposta_finestra_messaggi(&senza_domande);
    }
    if (imp.modulo_sui_punti) {
        // The module that will really print, said before the job.
        double dpi = d.dpi;
        if (!d.pdf.isEmpty()) dpi = l.dpi_punti;
        if (d.stampa) dpi = risoluzione_cups(d.stampante);
        if (dpi > 0)
            messaggio(testo_modulo_effettivo(numero(imp.larghezza_barre), dpi), stile_informativo);
    }
    avanzamento_su_terminale avanzamento;
    if (isatty(STDERR_FILENO)) l.avanzamento = &avanzamento;
    if (!d.pdf.isEmpty()) return scrivi_pdf(imp, d.pdf, d.font, d.pagina, d.dpi, l);
    if (!d.png.isEmpty()) return scrivi_png(imp, d.png, d.font, d.pagina, d.dpi, l);
    return stampa_su_stampante(imp, d, l);
}

// The job file's settings start from the window's defaults.
impostazioni_lavoro lavoro_predefinito(const impostazioni_etichette& predefinite) {
    impostazioni_lavoro l;
    l.etichette = predefinite;
    const carattere_font f = font_predefinito();
    l.font = f.Name;
    l.dimensione_font = f.Size;
    return l;
}

int file_errato(const QString& perche) {
    errori() << "ktp0strv: " << perche << '\n';
    errori().flush();
    return 2;
}

// --lavoro: the file read over the defaults; exit 2 when it is refused, a warning for each
// key left out.
std::optional<int> apri_lavoro(const QString& file, impostazioni_lavoro& lavoro) {
    impostazioni_lavoro letto = lavoro;
    const lettura_lavoro l = leggi_lavoro(file, letto);
    if (!l.errore.isEmpty()) return file_errato(l.errore);
    for (const QString& a : l.avvisi)
        errori() << "ktp0strv: " << a << '\n';
    errori().flush();
    const QString rifiuto = rifiuto_del_file(l, letto.etichette);
    if (!rifiuto.isEmpty()) return file_errato(rifiuto);
    if (!letto.carta.isEmpty() && !pagina_di_nome(letto.carta))
        return file_errato(l.dove(u"carta") + QStringLiteral(": formato di pagina sconosciuto: ") +
                           letto.carta);
    lavoro = std::move(letto);
    return std::nullopt;
}

// The paper, printer and font of the job file, or the defaults.
void destinazione_del_lavoro(const impostazioni_lavoro& l, destinazione& d) {
    d.stampante = l.stampante;
    if (!l.carta.isEmpty()) d.pagina = pagina_di_nome(l.carta).value_or(QPageSize::A4);
    d.font = font_predefinito();
    if (!l.font.isEmpty()) d.font.Name = l.font;
    d.font.Size = l.dimensione_font;
    d.font.Bold = l.grassetto;
    d.font.Italic = l.corsivo;
    d.font.Underline = l.sottolineato;
    d.font.Strikethrough = l.barrato;
}

// --salva-lavoro: the settings of this command line, checked as the job would check them
// (a code only when there is one), written whole or not at all.
std::optional<int> salva_lavoro(const QCommandLineParser& p, const impostazioni_etichette& imp,
                                const destinazione& d, const impostazioni_lavoro& di_partenza,
                                bool solo) {
    const QString rifiuto =
        primo_rifiuto(imp, imp.codice.isEmpty() && solo,
                      p.isSet(QStringLiteral("elenco")) || p.isSet(QStringLiteral("serie")));
    if (!rifiuto.isEmpty()) {
        errori() << rifiuto << '\n';
        errori().flush();
        return 1;
    }
    impostazioni_lavoro l = di_partenza;
    l.etichette = imp;
    // The window's two destinations: the printer, or the preview that the PNG is.
    if (!d.pdf.isEmpty() || p.isSet(QStringLiteral("stampa")) ||
        p.isSet(QStringLiteral("stampante"))) {
        l.etichette.opt_stampa = true;
        l.etichette.opt_video = false;
    } else if (!d.png.isEmpty()) {
        l.etichette.opt_stampa = false;
        l.etichette.opt_video = true;
    }
    l.stampante = d.stampante;
    l.carta = d.pagina.key();
    l.font = d.font.Name;
    l.dimensione_font = d.font.Size;
    l.grassetto = d.font.Bold;
    l.corsivo = d.font.Italic;
    l.sottolineato = d.font.Underline;
    l.barrato = d.font.Strikethrough;
    const QString file = p.value(QStringLiteral("salva-lavoro"));
    file_in_scrittura uscita(file);
    if (!uscita.apri()) return non_scrivibile(file, uscita.errore());
    uscita.write(testo_lavoro(l));
    if (!uscita.conferma()) return non_scrivibile(file, uscita.errore());
    return std::nullopt;
}

// The calibration page, drawn without correction, on the printer or into a PDF.
int esegui_pagina_di_prova(const destinazione& d) {
    messaggi_su_terminale terminale(false, d.procedi);
    imposta_finestra_messaggi(&terminale);
    struct rimetti {
        ~rimetti() { imposta_finestra_messaggi(nullptr); }
    } alla_fine;
    if (!d.png.isEmpty())
        return malformata(QStringLiteral("--pagina-di-prova va con --pdf o --stampa"));
    if (d.pdf.isEmpty()) {
        stampante_programma stampa;
        prepara_stampante(stampa, d);
        const QString motivo = stampa_pagina_di_prova(stampa);
        if (motivo.isEmpty()) return 0;
        avviso(QStringLiteral("Stampante non disponibile") + a_capo + motivo);
        return 1;
    }
    file_in_scrittura uscita(d.pdf);
    if (!uscita.apri()) return non_scrivibile(d.pdf, uscita.errore());
    superficie_pdf bersaglio(uscita, punti_della_pagina(d.pagina), dpi_pdf);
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

// The templates that match the filter, one a line.
int elenca_modelli(const QString& filtro) {
    const archivio_modelli archivio = leggi_archivio();
    if (!archivio.letto()) {
        errori() << archivio.errore() << '\n';
        errori().flush();
        return 1;
    }
    QTextStream uscita(stdout);
    for (const modello_etichette* m : archivio.filtra(filtro))
        uscita << testo_elenco(*m) << '\n';
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
}

// The printing system's queues, one a line, as riga_stampante describes them.
int elenca_stampanti() {
    const QStringList code = code_cups();
    if (code.isEmpty()) {
        const descrizione_coda predefinita = descrivi_coda_cups(QString());
        if (!predefinita.errore.isEmpty()) {
            errori() << predefinita.errore << '\n';
            errori().flush();
            return 1;
        }
    }
    const QString predefinita = stampante_predefinita_cups();
    QTextStream uscita(stdout);
    for (const QString& nome : code) {
        const descrizione_coda d = descrivi_coda_cups(nome);
        if (d.errore.isEmpty())
            uscita << riga_stampante(d, nome == predefinita) << '\n';
        else
            uscita << nome << QStringLiteral(" — ") << d.errore << '\n';
    }
    uscita.flush();
    return uscita.status() == QTextStream::Ok ? 0 : 1;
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

    // One action a run: the label job, the list of templates or of printers, or the
    // calibration page.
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
    if (elenca) {
        for (const char* altra : {"pdf", "png", "stampa", "stampante", "modello"})
            if (p.isSet(QString::fromLatin1(altra)))
                return malformata(QStringLiteral("--modelli e --") + QLatin1String(altra) +
                                  QStringLiteral(" insieme"));
        return elenca_modelli(p.value(QStringLiteral("modelli")));
    }

    impostazioni_lavoro lavoro = lavoro_predefinito(predefinite);
    if (p.isSet(QStringLiteral("lavoro")))
        if (const auto uscita = apri_lavoro(p.value(QStringLiteral("lavoro")), lavoro))
            return *uscita;
    impostazioni_etichette imp = lavoro.etichette;
    destinazione d;
    destinazione_del_lavoro(lavoro, d);
    if (const auto uscita = leggi_modello(p, imp, d)) return *uscita;
    if (const auto uscita = leggi_impostazioni(p, imp)) return *uscita;
    if (const auto uscita = leggi_destinazione(p, d)) return *uscita;
    if (prova) return esegui_pagina_di_prova(d);
    if (p.isSet(QStringLiteral("salva-lavoro"))) {
        const bool solo = d.pdf.isEmpty() && d.png.isEmpty() &&
                          !p.isSet(QStringLiteral("stampa")) &&
                          !p.isSet(QStringLiteral("stampante"));
        if (const auto uscita = salva_lavoro(p, imp, d, lavoro, solo)) return *uscita;
        if (solo) return 0;
    }
    fonte_codici fonte{p.value(QStringLiteral("elenco")), std::nullopt, {}};
    if (p.isSet(QStringLiteral("serie"))) {
        fonte.serie = p.value(QStringLiteral("serie"));
        if (p.isSet(QStringLiteral("copie"))) fonte.copie = imp.copie;
    }
    return esegui_lavoro(imp, d, fonte);
}
