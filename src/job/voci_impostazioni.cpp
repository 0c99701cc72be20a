#include "voci_impostazioni.h"

#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/controlli_codice.h"
#include "encoding/tipi_codifica.h"

#include <algorithm>
#include <iterator>

namespace {

using E = impostazioni_etichette;
using L = impostazioni_lavoro;
using F = carattere_font;
using g = genere_impostazione;
using k = controllo_impostazione;
using c = campo_finestra;

constexpr voce_impostazione testo(const char* sezione, const char* chiave, g forma, int limite,
                                  const char* predefinito, QString E::*campo) {
    return {sezione, chiave, forma, limite, predefinito, campo};
}
constexpr voce_impostazione scelta(const char* sezione, const char* chiave, const char* predefinito,
                                   bool E::*campo) {
    voce_impostazione v{sezione, chiave, g::si_no, 0, predefinito};
    v.scelta = campo;
    return v;
}
constexpr voce_impostazione del_lavoro(const char* sezione, const char* chiave, QString L::*campo) {
    voce_impostazione v{sezione, chiave, g::testo, 0, nullptr};
    v.testo_lavoro = campo;
    return v;
}
constexpr voce_impostazione stile(const char* chiave, bool F::*campo) {
    voce_impostazione v{"font", chiave, g::si_no, 0, "no"};
    v.stile = campo;
    return v;
}
constexpr voce_impostazione speciale(const char* sezione, const char* chiave, g forma,
                                     const char* predefinito) {
    return {sezione, chiave, forma, 0, predefinito};
}
constexpr voce_impostazione opzioni(const char* sezione, const char* chiave, g forma,
                                    const char* predefinito, bool E::*prima, bool E::*seconda) {
    voce_impostazione v{sezione, chiave, forma, 0, predefinito};
    v.prima_opzione = prima;
    v.seconda_opzione = seconda;
    return v;
}
constexpr voce_impostazione nome_del_font() {
    voce_impostazione v{"font", "nome", g::testo, 0, nullptr};
    v.nome_font = &F::Name;
    return v;
}

constexpr int lungo = 99;
// A sheet's lengths as a template gives them, at hundredths whatever the field's typing limit.
constexpr int lunghezza_foglio = 6;
// Shared by the five multipliers. Their rows also name the text they scale, so that a multiplier
// is checked only when there is something to print with it.
constexpr const char* moltiplicatore = "Moltiplicatore Font non ammesso";

constexpr voce_impostazione tabella[] = {
    testo("foglio", "righe", g::intero, 2, "10", &E::et_v)
        .in_finestra(c::casella)
        .con_opzione("righe", "N", "etichette in verticale (righe) per foglio")
        .con_controllo(k::positivo, "Num.etichette in verticale non ammesso"),
    testo("foglio", "colonne", g::intero, 2, "2", &E::et_o)
        .in_finestra(c::casella)
        .con_opzione("colonne", "N", "etichette in orizzontale (colonne) per foglio")
        .con_controllo(k::positivo, "Num.etichette in orizzontale non ammesso"),
    testo("foglio", "altezza-etichetta", g::decimale, 5, "23", &E::a_e)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("altezza-etichetta", "MM", "altezza di un'etichetta")
        .con_controllo(k::positivo, "Altezza etichetta non ammessa"),
    testo("foglio", "larghezza-etichetta", g::decimale, 5, "72", &E::l_e)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("larghezza-etichetta", "MM", "larghezza di un'etichetta")
        .con_controllo(k::positivo, "Larghezza etichetta non ammessa"),
    testo("foglio", "margine-alto", g::decimale, 5, "1", &E::d_alto)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("margine-alto", "MM",
                     "distanza della prima riga dal bordo superiore del foglio")
        .con_controllo(k::non_negativo, "Distanza dal bordo superiore del foglio non ammessa"),
    testo("foglio", "margine-sinistro", g::decimale, 5, "1", &E::d_sinistra)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("margine-sinistro", "MM",
                     "distanza della prima colonna dal bordo sinistro del foglio")
        .con_controllo(k::non_negativo, "Distanza dal bordo sinistro del foglio non ammessa"),
    testo("foglio", "distanza-verticale", g::decimale, 5, "2", &E::d_e_v)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("distanza-verticale", "MM", "distanza fra un'etichetta e l'altra in verticale")
        .con_controllo(k::non_negativo, "Distanza fra le etichette in verticale non ammessa"),
    testo("foglio", "distanza-orizzontale", g::decimale, 5, "2.5", &E::d_e_o)
        .in_finestra(c::casella)
        .nel_file_fino_a(lunghezza_foglio)
        .con_opzione("distanza-orizzontale", "MM",
                     "distanza fra un'etichetta e l'altra in orizzontale")
        .con_controllo(k::non_negativo, "Distanza fra le etichette in orizzontale non ammessa"),
    del_lavoro("foglio", "modello", &L::modello),

    speciale("codice", "tipo", g::tipo, "39")
        .in_finestra(c::lista)
        .con_opzione("tipo", "TIPO", "tipo di codifica"),
    testo("codice", "modulo", g::decimale, 5, "0.39", &E::larghezza_barre)
        .in_finestra(c::casella)
        .con_opzione("modulo", "MM", "larghezza delle barre strette (modulo)")
        .con_controllo(k::positivo, "Larghezza barre strette (Modulo) non ammessa"),
    testo("codice", "altezza-barre", g::decimale, 5, "12", &E::altezza_barre)
        .in_finestra(c::casella)
        .con_opzione("altezza-barre", "MM", "altezza delle barre")
        .con_controllo(k::positivo, "Altezza barre non ammessa"),
    scelta("codice", "angoli", "sì", &E::chk_angoli_etichetta)
        .in_finestra(c::spunta)
        .con_opzione("angoli", nullptr, "segni agli angoli di ogni etichetta")
        .con_opzione_no("senza-angoli", "nessun segno agli angoli di ogni etichetta"),
    scelta("codice", "codice-in-chiaro", "sì", &E::chk_stampa_cc)
        .in_finestra(c::spunta)
        .con_opzione("codice-in-chiaro", nullptr, "codice stampato anche in chiaro")
        .con_opzione_no("senza-codice-in-chiaro", "nessun codice stampato anche in chiaro"),
    opzioni("codice", "posizione-codice", g::posizione, "entro", &E::opt_cc_sotto, &E::opt_cc_entro)
        .in_finestra(c::opzioni)
        .con_opzione("codice-sotto", nullptr, "codice in chiaro sotto alle barre")
        .con_opzione_no("codice-entro", "codice in chiaro entro le barre, in basso"),
    scelta("codice", "didascalia", "sì", &E::chk_stampa_codifica)
        .in_finestra(c::spunta)
        .con_opzione("didascalia", nullptr, "tipo di codifica stampato in piccolo (font/2)")
        .con_opzione_no("senza-didascalia", "nessun tipo di codifica stampato in piccolo (font/2)"),
    // The type's own limit is checked once the type is known.
    testo("codice", "codice", g::testo, limite_codice_matrice, nullptr, &E::codice)
        .in_finestra(c::casella)
        .con_opzione("codice", "TESTO", "codice da stampare")
        .con_controllo(k::codice),

    testo("testi", "descrizione", g::testo, lungo, nullptr, &E::des)
        .in_finestra(c::casella)
        .con_opzione("descrizione", "TESTO", "descrizione, sotto al codice a barre"),
    testo("testi", "font-descrizione", g::decimale, 3, "1", &E::xf_des)
        .in_finestra(c::casella)
        .con_opzione("font-descrizione", "X", "moltiplicatore del font della descrizione")
        .con_controllo(k::positivo, moltiplicatore, &E::des),
    testo("testi", "varie", g::testo, lungo, nullptr, &E::varie)
        .in_finestra(c::casella)
        .con_opzione("varie", "TESTO", "testo in fondo all'etichetta"),
    testo("testi", "font-varie", g::decimale, 3, "1", &E::xf_varie)
        .in_finestra(c::casella)
        .con_opzione("font-varie", "X", "moltiplicatore del font del testo in fondo")
        .con_controllo(k::positivo, moltiplicatore, &E::varie),
    testo("testi", "libero1", g::testo, lungo, nullptr, &E::cl1)
        .in_finestra(c::casella)
        .con_opzione("libero1", "TESTO", "testo libero 1, a destra delle barre"),
    testo("testi", "font-libero1", g::decimale, 3, "1", &E::xf_cl1)
        .in_finestra(c::casella)
        .con_opzione("font-libero1", "X", "moltiplicatore del font del testo libero 1")
        .con_controllo(k::positivo, moltiplicatore, &E::cl1),
    testo("testi", "libero2", g::testo, lungo, nullptr, &E::cl2)
        .in_finestra(c::casella)
        .con_opzione("libero2", "TESTO", "testo libero 2, a destra delle barre"),
    testo("testi", "font-libero2", g::decimale, 3, "1", &E::xf_cl2)
        .in_finestra(c::casella)
        .con_opzione("font-libero2", "X", "moltiplicatore del font del testo libero 2")
        .con_controllo(k::positivo, moltiplicatore, &E::cl2),
    testo("testi", "libero3", g::testo, lungo, nullptr, &E::cl3)
        .in_finestra(c::casella)
        .con_opzione("libero3", "TESTO", "testo libero 3, a destra delle barre"),
    testo("testi", "font-libero3", g::decimale, 3, "1", &E::xf_cl3)
        .in_finestra(c::casella)
        .con_opzione("font-libero3", "X", "moltiplicatore del font del testo libero 3")
        .con_controllo(k::positivo, moltiplicatore, &E::cl3),

    testo("stampa", "copie", g::intero, 3, "3", &E::copie)
        .in_finestra(c::casella)
        .con_opzione("copie", "N", "numero delle copie/etichette")
        .con_controllo(k::positivo, "Numero copie per codice non ammesso"),
    opzioni("stampa", "destinazione", g::destinazione, "video", &E::opt_video, &E::opt_stampa)
        .in_finestra(c::opzioni),
    del_lavoro("stampa", "stampante", &L::coda),
    del_lavoro("stampa", "carta", &L::carta),
    nome_del_font().con_opzione("font", "NOME", "font dei testi"),
    speciale("font", "dimensione", g::punti, "10")
        .con_opzione("dimensione-font", "PUNTI", "dimensione di base del font in punti"),
    stile("grassetto", &F::Bold),
    stile("corsivo", &F::Italic),
    stile("sottolineato", &F::Underline),
    stile("barrato", &F::Strikethrough),

    // The row below the designed fields.
    testo("stampa", "prima-etichetta", g::intero, 4, "1", &E::prima_etichetta)
        .nella_riga(c::casella, 1, "&Prima etichetta libera sul primo foglio")
        .con_opzione("prima-etichetta", "N",
                     "posto della prima etichetta libera del primo foglio, contando lungo le "
                     "righe")
        .con_controllo(k::prima_etichetta),
    scelta("codice", "modulo-sui-punti", "no", &E::modulo_sui_punti)
        .nella_riga(c::spunta, 2, "Modulo sui pun&ti della stampante")
        .con_opzione("modulo-sui-punti", nullptr,
                     "arrotonda il modulo a punti interi della destinazione (la stampante, --dpi "
                     "o 300 per un PDF, il PNG stesso) e mette ogni barra sui suoi punti; "
                     "predefinito su una stampante di etichette")
        .con_opzione_no("senza-modulo-sui-punti",
                        "il modulo com'è, anche su una stampante di etichette")
        .con_scelto(&E::modulo_scelto),
    // A label printer's stock: the label turned to fit its media, a roll's length.
    scelta("foglio", "ruota", "no", &E::ruota)
        .nella_riga(c::spunta, 4, "Ruota di &90°")
        .con_opzione("ruota", nullptr,
                     "gira di 90° il contenuto dell'etichetta, perché le barre corrano lungo il "
                     "lato lungo (predefinito per un'etichetta di un modello più alta che larga "
                     "con un contenuto più largo che alto)")
        .con_opzione_no("senza-ruota", "il contenuto dell'etichetta com'è disegnato")
        .con_scelto(&E::ruota_scelta),
    testo("foglio", "lunghezza-rotolo", g::decimale, 6, nullptr, &E::lunghezza_rotolo)
        .nella_riga(c::casella, 4, "Lung&hezza delle etichette del rotolo (mm)",
                    colonna_finestra::destra)
        .con_opzione("lunghezza-rotolo", "MM",
                     "su una stampante di etichette a rotolo continuo, la lunghezza di "
                     "un'etichetta tagliata dal rotolo, largo quanto il suo supporto")
        .con_controllo(k::non_negativo, "Lunghezza delle etichette del rotolo non ammessa"),
    // The third row: the QR Code level and the Data Matrix size, for those types.
    testo("codice", "livello-qr", g::testo, 1, nullptr, &E::livello_qr)
        .nella_riga(c::casella, 3, "Livello di correzione &QR")
        .con_opzione("livello-qr", "L|M|Q|H",
                     "livello di correzione degli errori del QR Code: L, M, Q o H (predefinito: "
                     "la scelta del codificatore)")
        .con_verifica(rifiuto_livello_qr),
    testo("codice", "dimensione-dm", g::testo, 7, nullptr, &E::dimensione_dm)
        .nella_riga(c::casella, 3, "Dimensione Data Matri&x (righe x colonne)")
        .con_opzione("dimensione-dm", "RxC",
                     "dimensione del Data Matrix in moduli, righe x colonne, come 24x24 o 16x48 "
                     "(predefinito: la più piccola quadrata che basta)")
        .con_verifica(rifiuto_dimensione_dm),
};

// The table checked as it is compiled: each field where its setting lives, a caption for each
// field of the rows below and none for the designed ones, those rows holding text boxes and
// check boxes, numbered from 1 with none left empty, each key once (the window finds its
// designed fields' settings by key).
constexpr bool campo_dove_vive(const voce_impostazione& v) {
    switch (v.campo) {
    case c::nessuno:
        return v.riga == 0 && !v.didascalia;
    case c::casella:
        return v.testo != nullptr;
    case c::spunta:
        return v.scelta != nullptr;
    case c::lista:
        return v.forma == g::tipo;
    case c::opzioni:
        return v.prima_opzione != nullptr && v.seconda_opzione != nullptr;
    }
    return false;
}
constexpr bool stessa_chiave(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
constexpr bool tabella_coerente() {
    int ultima_riga = 0;
    for (const voce_impostazione& v : tabella) {
        if (!campo_dove_vive(v) || v.riga < 0 || (v.riga > 0) != (v.didascalia != nullptr))
            return false;
        if (v.riga > 0 && v.campo != c::casella && v.campo != c::spunta) return false;
        ultima_riga = std::max(ultima_riga, v.riga);
        for (const voce_impostazione& w : tabella)
            if (&w != &v && stessa_chiave(w.chiave, v.chiave)) return false;
    }
    for (int r = 1; r <= ultima_riga; ++r) {
        bool usata = false;
        for (const voce_impostazione& v : tabella)
            usata = usata || v.riga == r;
        if (!usata) return false;
    }
    return true;
}
static_assert(tabella_coerente(), "una voce della tabella delle impostazioni non torna");

} // namespace

const tabella_impostazioni voci_impostazioni{std::begin(tabella), std::end(tabella)};

namespace {

// Takes "sì", "si" and "no" in upper or lower case; anything else, the empty text included, gives
// no value, so the caller can refuse it instead of taking it for a no.
std::optional<bool> si_no(const QString& v) {
    const QString t = v.toLower();
    if (t == u"sì" || t == u"si") return true;
    if (t == u"no") return false;
    return std::nullopt;
}

// b is read as Latin-1, so it must be a plain ASCII word: an accented one written in UTF-8 would
// not match.
bool uguale(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A number field's text with "." decimals, whatever the locale's separator.
QString con_punto(const QString& testo) {
    const QString separatore = separatore_locale(u"INT_DEC");
    QString t = testo;
    // With a "," separator "2,5" becomes "2.5". The empty test matters: replacing an empty string
    // would put a "." around every character.
    if (!separatore.isEmpty() && separatore != u".") t.replace(separatore, QStringLiteral("."));
    return t;
}

// Finds the string behind a text row by the one pointer that is set. The last return tests
// nothing, so the row must come from testo, nome_del_font or del_lavoro.
QString& testo_di(const voce_impostazione& v, L& imp) {
    if (v.testo) return imp.etichette.*v.testo;
    if (v.nome_font) return imp.font.*v.nome_font;
    return imp.*v.testo_lavoro;
}
const QString& testo_di(const voce_impostazione& v, const L& imp) {
    // The cast only reuses the choice made above; the result goes back as const and nothing is
    // written through it.
    return testo_di(v, const_cast<L&>(imp));
}
// For g::si_no rows only: one that has no scelta is taken to have stile.
bool& scelta_di(const voce_impostazione& v, L& imp) {
    return v.scelta ? imp.etichette.*v.scelta : imp.font.*v.stile;
}

QString troppo_lungo(int limite) {
    return QStringLiteral("al massimo ") + QString::number(limite) + QStringLiteral(" caratteri");
}

} // namespace

// Gives the row of a label text field, or nullptr when none has it. Rows of other kinds hold a
// null testo, and the first half of the test keeps a null campo from matching one of them.
const voce_impostazione* voce_del_campo(QString impostazioni_etichette::*campo) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.testo && v.testo == campo) return &v;
    return nullptr;
}

// Section and key must match exactly, case included; nullptr tells the caller that the name is not
// known.
const voce_impostazione* voce_della_chiave(QStringView sezione, QStringView chiave) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (sezione == QLatin1String(v.sezione) && chiave == QLatin1String(v.chiave)) return &v;
    return nullptr;
}

QString applica_valore(const voce_impostazione& voce, const QString& valore, L& imp, int limite) {
    E& e = imp.etichette;
    switch (voce.forma) {
    case g::testo:
        // The code's limit counts characters as the user sees them (an emoji is one).
        if (limite > 0 &&
            (voce.testo == &E::codice ? numero_caratteri(valore) : valore.size()) > limite)
            return troppo_lungo(limite);
        testo_di(voce, imp) = valore;
        return {};
    case g::intero:
    case g::decimale: {
        // An empty field stays empty: the field's own check says whether it may be.
        if (valore.isEmpty()) {
            e.*voce.testo = valore;
            return {};
        }
        const auto letto = numero_rigoroso(valore, voce.forma == g::intero, true);
        if (!letto) return QStringLiteral("numero non valido: ") + valore;
        if (limite > 0 && letto->size() > limite) return troppo_lungo(limite);
        e.*voce.testo = *letto;
        return {};
    }
    case g::si_no: {
        const auto s = si_no(valore);
        if (!s) return QStringLiteral("atteso sì o no: ") + valore;
        scelta_di(voce, imp) = *s;
        if (voce.scelto) e.*voce.scelto = true;
        return {};
    }
    case g::tipo: {
        const riga_tipo_codifica* riga = riga_del_codice(valore);
        if (!riga) return QStringLiteral("tipo di codifica sconosciuto: ") + valore;
        e.cbo_tipo = voci_tipo_codifica[std::size_t(riga->tipo)];
        e.regole = ricava_tipo_codifica(e.cbo_tipo);
        return {};
    }
    case g::posizione:
        if (!uguale(valore, "sotto") && !uguale(valore, "entro"))
            return QStringLiteral("atteso sotto o entro: ") + valore;
        e.opt_cc_sotto = uguale(valore, "sotto");
        e.opt_cc_entro = !e.opt_cc_sotto;
        return {};
    case g::destinazione:
        if (!uguale(valore, "video") && !uguale(valore, "stampa"))
            return QStringLiteral("atteso video o stampa: ") + valore;
        e.opt_stampa = uguale(valore, "stampa");
        e.opt_video = !e.opt_stampa;
        return {};
    case g::punti: {
        const auto letto = numero_rigoroso(valore, false, false);
        const double punti = letto ? numero(*letto) : 0;
        if (!(punti > 0 && punti <= 500))
            return QStringLiteral("un numero di punti maggiore di 0 e fino a 500: ") + valore;
        imp.font.Size = punti;
        return {};
    }
    }
    return {};
}

// The inverse of applica_valore, in a form that does not depend on the locale: numbers with a ".",
// yes and no as "sì" and "no".
QString testo_valore(const voce_impostazione& voce, const L& imp) {
    const E& e = imp.etichette;
    switch (voce.forma) {
    case g::testo:
        return testo_di(voce, imp);
    case g::intero:
    case g::decimale:
        return con_punto(e.*voce.testo);
    case g::si_no:
        return scelta_di(voce, const_cast<L&>(imp)) ? QStringLiteral("sì") : QStringLiteral("no");
    case g::tipo:
        return e.regole.tipo_codifica;
    case g::posizione:
        return e.opt_cc_sotto ? QStringLiteral("sotto") : QStringLiteral("entro");
    case g::destinazione:
        return e.opt_stampa ? QStringLiteral("stampa") : QStringLiteral("video");
    case g::punti:
        // At most six significant digits, without trailing zeros: 10 gives "10" and 10.5 gives
        // "10.5".
        return QString::number(imp.font.Size, 'g', 6);
    }
    return {};
}

QString rifiuto_della_voce(const voce_impostazione& voce, const impostazioni_etichette& imp) {
    switch (voce.controllo) {
    case k::nessuno:
        return {};
    case k::codice:
        return codice_Validate(imp.codice, imp.regole);
    case k::prima_etichetta:
        return rifiuto_prima_etichetta(imp);
    case k::funzione:
        return voce.verifica(imp.*voce.testo);
    case k::positivo:
        if (voce.del_testo && (imp.*voce.del_testo).isEmpty()) return {};
        return numero(imp.*voce.testo) > 0 ? QString() : QString::fromUtf8(voce.rifiuto);
    case k::non_negativo:
        return numero(imp.*voce.testo) >= 0 ? QString() : QString::fromUtf8(voce.rifiuto);
    }
    return {};
}

// An empty field is accepted. Otherwise the place must exist on one sheet: with 10 rows and 2
// columns, 1 to 20 pass and 21 is refused with "da 1 a 20".
QString rifiuto_prima_etichetta(const impostazioni_etichette& imp) {
    if (imp.prima_etichetta.isEmpty()) return {};
    // At least 1, so that a row or column count of 0 does not turn the message into "da 1 a 0";
    // those counts have their own check.
    const double per_foglio = std::max(1.0, numero(imp.et_v) * numero(imp.et_o));
    QString testo = imp.prima_etichetta;
    // A text that controlla_numero does not accept counts as 0, which is below the range and so
    // gets the same message.
    const double n = controlla_numero(testo, 0, 4, 0, 0) == 1 ? numero(testo) : 0;
    if (n >= 1 && n <= per_foglio) return {};
    return QStringLiteral("Prima etichetta non ammessa: da 1 a ") + QString::number(per_foglio);
}

QString codice_come_digitato(impostazioni_etichette& imp) {
    imp.codice = come_digitato(imp.codice, imp.regole);
    if (numero_caratteri(imp.codice) > imp.regole.limite_lunghezza)
        return troppo_lungo(imp.regole.limite_lunghezza);
    return {};
}

// Builds the defaults from the table, with no length limit. What applica_valore answers is not
// looked at, so a default it refuses would just leave the constructor's value in place.
impostazioni_lavoro lavoro_predefinito() {
    impostazioni_lavoro l;
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.predefinito) applica_valore(v, QString::fromUtf8(v.predefinito), l, 0);
    // A default is no choice: the destination's own default may still apply.
    senza_scelte(l);
    return l;
}

// Puts the rows that remember a choice back to their default and marks them as not chosen. The
// mark must be cleared after applica_valore, which sets it.
void senza_scelte(impostazioni_lavoro& imp) {
    for (const voce_impostazione& v : voci_impostazioni)
        if (v.scelto) {
            applica_valore(v, QString::fromUtf8(v.predefinito), imp, 0);
            imp.etichette.*v.scelto = false;
        }
}

impostazioni_etichette impostazioni_predefinite() {
    return lavoro_predefinito().etichette;
}
