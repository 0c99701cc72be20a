#include "riga_opzioni.h"

#include "encoding/tipi_codifica.h"
#include "job/impostazioni.h"
#include "platform/schermo.h"
#include "riga_terminale.h"

namespace riga {

namespace {

// One of the command line's own options: its name, its value's name in the help (none for a
// switch), its help, and the field of the destination it sets as given (none when a step of
// its own reads it and checks it).
struct opzione_riga {
    const char* nome;
    const char* valore;
    const char* aiuto;
    QString destinazione::*testo = nullptr;
    bool destinazione::*scelta = nullptr;
    const char* predefinito = nullptr; // the value when the option is not given
    QString (*nel_testo)() = nullptr;  // the help's %1, known only when the program runs
};

QString dpi_dello_schermo() {
    return QString::number(dpi_schermo_x());
}

// In the help's order, after the settings' options.
const opzione_riga opzioni_della_riga[] = {
    {"pdf", "FILE", "scrive le etichette in un file PDF", &destinazione::pdf},
    {"png", "FILE", "scrive l'anteprima del foglio in un'immagine PNG", &destinazione::png},
    {"stampa", nullptr, "stampa sulla stampante di sistema", nullptr, &destinazione::stampa},
    {"stampante", "NOME", "stampa sulla stampante con questo nome"},
    {"attendi-stampa", nullptr,
     "con --stampa, attende la fine del lavoro (al massimo 10 minuti, anche su una coda ferma; "
     "30 secondi se il sistema di stampa non risponde più): 0 se è stampato, 1 se è annullato, "
     "interrotto, resta in coda o il sistema di stampa tace",
     nullptr, &destinazione::attendi},
    {"pagina", "FORMATO",
     "formato della pagina, un nome di Qt come A4, A5, Letter (predefinito: A4 per PDF e PNG, la "
     "carta della stampante per --stampa); la stampante lo riceve come supporto",
     nullptr, nullptr, "A4"},
    {"supporto", "VALORE",
     "con --stampa, uno dei supporti della stampante: il suo nome (come lo elenca --stampanti), "
     "il nome leggibile o la misura in mm, come 60x30",
     &destinazione::supporto},
    {"dpi", "N", "risoluzione del PNG (predefinito: quella dello schermo, %1)", nullptr, nullptr,
     nullptr, dpi_dello_schermo},
    {"lavoro", "FILE",
     "legge le impostazioni da un file di lavoro; le opzioni date qui valgono sopra a quelle del "
     "file"},
    {"salva-lavoro", "FILE",
     "scrive le impostazioni di questo comando in un file di lavoro; senza destinazione esce "
     "dopo averlo scritto"},
    {"elenco", "FILE",
     "stampa i codici di un file CSV o separato da tabulazioni, o di un foglio di calcolo .xlsx "
     "o .ods, con intestazione: codice, descrizione, varie, libero1, libero2, libero3, copie; "
     "una riga senza copie ne fa quante --copie"},
    {"foglio-elenco", "NOME",
     "il foglio di --elenco da leggere, per nome (predefinito: il primo del file)"},
    {"serie", "SCHEMA",
     "stampa una serie di codici fatta dal programma: un intervallo {A-B} nel codice, come "
     "ABC{0001-0500}, con zeri fino alle cifre scritte; ? in fondo è la cifra di controllo "
     "(EAN8, EAN13, 32); {{ }} ?? sono i caratteri stessi; un'etichetta a codice, salvo --copie"},
    {"verifica", nullptr,
     "rilegge le etichette prima di usare la carta, alla risoluzione della destinazione (la "
     "stampante, --dpi o 300): da sola, o prima della destinazione, che si fa solo se tutte si "
     "leggono",
     nullptr, &destinazione::verifica},
    {"procedi", nullptr,
     "risponde Sì alle domande (dimensioni, cifra di controllo); altrimenti la risposta è No",
     nullptr, &destinazione::procedi},
    {"modello", "NOME",
     "foglio di etichette di un modello dell'archivio (marca e codice, come \"Avery L7160\"): "
     "righe, colonne, misure e carta; le opzioni date lo correggono"},
    {"modelli", "FILTRO",
     "elenca i modelli la cui marca, codice o descrizione contiene il filtro, uno per riga (\"\" "
     "li elenca tutti), ed esce"},
    {"stampanti", nullptr,
     "elenca le stampanti del sistema di stampa, una per riga, con la risoluzione, il supporto "
     "predefinito e se è una stampante di etichette, e sotto ciascuna i suoi supporti, ed esce"},
};

// After the correction's options.
const opzione_riga opzioni_della_correzione[] = {
    {"salva-correzione", nullptr,
     "conserva per la stampante di --stampante NOME (o per quella predefinita) la correzione "
     "data con --correzione-x, --correzione-y, --scala-x, --scala-y (i valori non dati restano "
     "quelli conservati), come \"Correzione stampante...\" della finestra, ed esce"},
    {"pagina-di-prova", nullptr,
     "stampa la pagina di prova per misurare la correzione della stampante (o la scrive con "
     "--pdf FILE), ed esce"},
};

void dichiara(QCommandLineParser& p, const opzione_riga& o) {
    QString aiuto = nome_di(o.aiuto);
    if (o.nel_testo) aiuto = aiuto.arg(o.nel_testo());
    if (!o.valore)
        p.addOption({nome_di(o.nome), aiuto});
    else
        p.addOption({nome_di(o.nome), aiuto, nome_di(o.valore),
                     o.predefinito ? nome_di(o.predefinito) : QString()});
}

QString codici_dei_tipi() {
    QStringList codici;
    for (const riga_tipo_codifica& r : tipi_codifica)
        codici << QString::fromUtf16(r.codice.data(), qsizetype(r.codice.size()));
    return codici.join(QStringLiteral(", "));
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

} // namespace

bool con_valore(const voce_impostazione& v) {
    return v.forma != genere_impostazione::si_no && v.forma != genere_impostazione::posizione;
}

void dichiara_opzioni(QCommandLineParser& p) {
    const impostazioni_lavoro predefinito = lavoro_predefinito();
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.ha_opzione()) dichiara_voce(p, v, predefinito);
    for (const opzione_riga& o : opzioni_della_riga)
        dichiara(p, o);
    for (const voce_correzione& c : voci_correzione)
        p.addOption({nome_di(c.opzione), nome_di(c.descrizione), nome_di(c.unita)});
    for (const opzione_riga& o : opzioni_della_correzione)
        dichiara(p, o);
}

void applica_opzioni_dirette(const QCommandLineParser& p, destinazione& d) {
    for (const opzione_riga& o : opzioni_della_riga) {
        const QString nome = nome_di(o.nome);
        if (!p.isSet(nome)) continue;
        if (o.testo) d.*o.testo = p.value(nome);
        if (o.scelta) d.*o.scelta = true;
    }
}

} // namespace riga
