#include "file_lavoro.h"

#include "elenco.h"
#include "testo_file.h"

#include "common/numeri.h"
#include "encoding/tipi_codifica.h"

#include <QFileInfo>
#include <optional>

#include <map>
#include <unordered_map>

namespace {

using E = impostazioni_etichette;
using L = impostazioni_lavoro;

enum class genere {
    testo,
    intero,   // digits only
    decimale, // "." decimals
    si_no,
    tipo,         // a coding type's code ("39", "EAN13")
    posizione,    // the code text: "sotto" or "entro" the bars
    destinazione, // "video" or "stampa"
    punti,        // the font size
};

// One key of the file: its section, name, form and the setting it fills.
struct voce_file {
    const char* sezione;
    const char* chiave;
    genere forma;
    int limite; // the longest text; 0: no limit
    QString E::*testo = nullptr;
    bool E::*scelta = nullptr;
    QString L::*testo_lavoro = nullptr;
    bool L::*scelta_lavoro = nullptr;
};

constexpr int lungo = 99;
// A sheet's lengths as a template gives them, at hundredths whatever the field's typing limit
// ("138.99"): a job file saved from such a template opens again.
constexpr int lunghezza_foglio = 6;

const voce_file voci[] = {
    {"foglio", "righe", genere::intero, 2, &E::et_v},
    {"foglio", "colonne", genere::intero, 2, &E::et_o},
    {"foglio", "altezza-etichetta", genere::decimale, lunghezza_foglio, &E::a_e},
    {"foglio", "larghezza-etichetta", genere::decimale, lunghezza_foglio, &E::l_e},
    {"foglio", "margine-alto", genere::decimale, lunghezza_foglio, &E::d_alto},
    {"foglio", "margine-sinistro", genere::decimale, lunghezza_foglio, &E::d_sinistra},
    {"foglio", "distanza-verticale", genere::decimale, lunghezza_foglio, &E::d_e_v},
    {"foglio", "distanza-orizzontale", genere::decimale, lunghezza_foglio, &E::d_e_o},
    {"foglio", "modello", genere::testo, 0, nullptr, nullptr, &L::modello},
    {"codice", "tipo", genere::tipo, 0},
    // The type's own limit is checked once the whole file is read.
    {"codice", "codice", genere::testo, limite_codice_matrice, &E::codice},
    {"codice", "modulo", genere::decimale, 5, &E::larghezza_barre},
    {"codice", "altezza-barre", genere::decimale, 5, &E::altezza_barre},
    {"codice", "codice-in-chiaro", genere::si_no, 0, nullptr, &E::chk_stampa_cc},
    {"codice", "posizione-codice", genere::posizione, 0},
    {"codice", "didascalia", genere::si_no, 0, nullptr, &E::chk_stampa_codifica},
    {"codice", "angoli", genere::si_no, 0, nullptr, &E::chk_angoli_etichetta},
    {"codice", "modulo-sui-punti", genere::si_no, 0, nullptr, &E::modulo_sui_punti},
    {"codice", "livello-qr", genere::testo, 1, &E::livello_qr},
    {"codice", "dimensione-dm", genere::testo, 7, &E::dimensione_dm},
    {"testi", "descrizione", genere::testo, lungo, &E::des},
    {"testi", "font-descrizione", genere::decimale, 3, &E::xf_des},
    {"testi", "varie", genere::testo, lungo, &E::varie},
    {"testi", "font-varie", genere::decimale, 3, &E::xf_varie},
    {"testi", "libero1", genere::testo, lungo, &E::cl1},
    {"testi", "font-libero1", genere::decimale, 3, &E::xf_cl1},
    {"testi", "libero2", genere::testo, lungo, &E::cl2},
    {"testi", "font-libero2", genere::decimale, 3, &E::xf_cl2},
    {"testi", "libero3", genere::testo, lungo, &E::cl3},
    {"testi", "font-libero3", genere::decimale, 3, &E::xf_cl3},
    {"stampa", "copie", genere::intero, 3, &E::copie},
    {"stampa", "prima-etichetta", genere::intero, 4, &E::prima_etichetta},
    {"stampa", "destinazione", genere::destinazione, 0},
    {"stampa", "stampante", genere::testo, 0, nullptr, nullptr, &L::stampante},
    {"stampa", "carta", genere::testo, 0, nullptr, nullptr, &L::carta},
    {"font", "nome", genere::testo, 0, nullptr, nullptr, &L::font},
    {"font", "dimensione", genere::punti, 0},
    {"font", "grassetto", genere::si_no, 0, nullptr, nullptr, nullptr, &L::grassetto},
    {"font", "corsivo", genere::si_no, 0, nullptr, nullptr, nullptr, &L::corsivo},
    {"font", "sottolineato", genere::si_no, 0, nullptr, nullptr, nullptr, &L::sottolineato},
    {"font", "barrato", genere::si_no, 0, nullptr, nullptr, nullptr, &L::barrato},
};

const char* const sezione_versione = "lavoro";
const char* const chiave_versione = "versione";

constexpr qint64 byte_massimi_lavoro = 1048576;

QString nome_di(const char* c) {
    return QString::fromLatin1(c);
}

// One "chiave = valore" line as the file has it.
struct riga_file {
    QString sezione, chiave, valore;
    int riga;
};

// A value's text: quoted ("...", with \" and \\ inside) or as it stands, trimmed. False when
// the quotes are not closed or something follows them.
bool valore_di(QStringView grezzo, QString& valore) {
    const QStringView v = grezzo.trimmed();
    if (!v.startsWith(u'"')) {
        valore = v.toString();
        return true;
    }
    valore.clear();
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'\\' && i + 1 < v.size() && (v[i + 1] == u'"' || v[i + 1] == u'\\')) {
            valore += v[++i];
        } else if (c == u'"') {
            return v.mid(i + 1).trimmed().isEmpty();
        } else {
            valore += c;
        }
    }
    return false;
}

QString tra_virgolette(const QString& testo) {
    QString t = testo;
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'"', QStringLiteral("\\\""));
    return u'"' + t + u'"';
}

// The lines of the file, or the first one that is not a section, a key, a comment or blank.
bool righe_del_file(const QString& testo, std::vector<riga_file>& righe, QString& errore,
                    const QString& file) {
    QString sezione;
    std::unordered_map<QString, int> viste; // section and key, with the line that gave them
    const QStringList linee = testo.split(u'\n');
    for (qsizetype n = 0; n < linee.size(); ++n) {
        const int riga = int(n + 1);
        const QString linea = linee[n].trimmed();
        if (linea.isEmpty() || linea.startsWith(u';') || linea.startsWith(u'#')) continue;
        const QString qui = file + QStringLiteral(", riga ") + QString::number(riga);
        if (linea.startsWith(u'[')) {
            if (!linea.endsWith(u']')) {
                errore = qui + QStringLiteral(": sezione senza \"]\"");
                return false;
            }
            sezione = linea.mid(1, linea.size() - 2).trimmed();
            continue;
        }
        const qsizetype uguale = linea.indexOf(u'=');
        if (uguale <= 0) {
            errore = qui + QStringLiteral(": attesa una riga \"chiave = valore\"");
            return false;
        }
        riga_file r{sezione, linea.left(uguale).trimmed(), {}, riga};
        if (!valore_di(QStringView(linea).mid(uguale + 1), r.valore)) {
            errore =
                qui + QStringLiteral(", ") + r.chiave + QStringLiteral(": virgolette non chiuse");
            return false;
        }
        // Each key against those before it, by hash: a file of many keys stays quick.
        const auto [prima, nuova] = viste.try_emplace(r.sezione + u'\n' + r.chiave, riga);
        if (!nuova) {
            errore = qui + QStringLiteral(", ") + r.chiave +
                     QStringLiteral(": chiave già data alla riga ") +
                     QString::number(prima->second);
            return false;
        }
        righe.push_back(std::move(r));
    }
    return true;
}

std::optional<bool> si_no(const QString& v) {
    const QString t = v.toLower();
    if (t == u"sì" || t == u"si") return true;
    if (t == u"no") return false;
    return std::nullopt;
}

// Applies one line to the settings; the reason when its value has not the key's form.
QString applica(const voce_file& voce, const QString& valore, L& imp) {
    E& e = imp.etichette;
    if (voce.limite > 0 && valore.size() > voce.limite)
        return QStringLiteral("al massimo ") + QString::number(voce.limite) +
               QStringLiteral(" caratteri");
    switch (voce.forma) {
    case genere::testo:
        (voce.testo ? e.*voce.testo : imp.*voce.testo_lavoro) = valore;
        return {};
    case genere::intero:
    case genere::decimale: {
        // An empty field stays empty: the field's own check says whether it may be.
        if (valore.isEmpty()) {
            e.*voce.testo = valore;
            return {};
        }
        const auto letto = numero_rigoroso(valore, voce.forma == genere::intero, true);
        if (!letto) return QStringLiteral("numero non valido: ") + valore;
        e.*voce.testo = *letto;
        return {};
    }
    case genere::si_no: {
        const auto s = si_no(valore);
        if (!s) return QStringLiteral("atteso sì o no: ") + valore;
        (voce.scelta ? e.*voce.scelta : imp.*voce.scelta_lavoro) = *s;
        return {};
    }
    case genere::tipo: {
        const riga_tipo_codifica* riga = riga_del_codice(valore);
        if (!riga) return QStringLiteral("tipo di codifica sconosciuto: ") + valore;
        e.cbo_tipo = voci_tipo_codifica[std::size_t(riga->tipo)];
        e.regole = ricava_tipo_codifica(e.cbo_tipo);
        return {};
    }
    case genere::posizione:
        if (valore.compare(u"sotto", Qt::CaseInsensitive) != 0 &&
            valore.compare(u"entro", Qt::CaseInsensitive) != 0)
            return QStringLiteral("atteso sotto o entro: ") + valore;
        e.opt_cc_sotto = valore.compare(u"sotto", Qt::CaseInsensitive) == 0;
        e.opt_cc_entro = !e.opt_cc_sotto;
        return {};
    case genere::destinazione:
        if (valore.compare(u"video", Qt::CaseInsensitive) != 0 &&
            valore.compare(u"stampa", Qt::CaseInsensitive) != 0)
            return QStringLiteral("atteso video o stampa: ") + valore;
        e.opt_stampa = valore.compare(u"stampa", Qt::CaseInsensitive) == 0;
        e.opt_video = !e.opt_stampa;
        return {};
    case genere::punti: {
        const auto letto = numero_rigoroso(valore, false, false);
        const double punti = letto ? numero(*letto) : 0;
        if (!(punti > 0 && punti <= 500))
            return QStringLiteral("un numero di punti maggiore di 0 e fino a 500: ") + valore;
        imp.dimensione_font = punti;
        return {};
    }
    }
    return {};
}

// A number field's text with "." decimals, whatever the locale's separator.
QString con_punto(const QString& testo) {
    const QString separatore = separatore_locale(u"INT_DEC");
    QString t = testo;
    if (!separatore.isEmpty() && separatore != u".") t.replace(separatore, QStringLiteral("."));
    return t;
}

QString scrivi_valore(const voce_file& voce, const L& imp) {
    const E& e = imp.etichette;
    const auto si = [](bool b) { return b ? QStringLiteral("sì") : QStringLiteral("no"); };
    switch (voce.forma) {
    case genere::testo:
        return tra_virgolette(voce.testo ? e.*voce.testo : imp.*voce.testo_lavoro);
    case genere::intero:
    case genere::decimale:
        return con_punto(e.*voce.testo);
    case genere::si_no:
        return si(voce.scelta ? e.*voce.scelta : imp.*voce.scelta_lavoro);
    case genere::tipo:
        return e.regole.tipo_codifica;
    case genere::posizione:
        return e.opt_cc_sotto ? QStringLiteral("sotto") : QStringLiteral("entro");
    case genere::destinazione:
        return e.opt_stampa ? QStringLiteral("stampa") : QStringLiteral("video");
    case genere::punti:
        return QString::number(imp.dimensione_font, 'g', 6);
    }
    return {};
}

} // namespace

bool lettura_lavoro::letta(QStringView chiave) const {
    for (const chiave_letta& l : lette)
        if (l.chiave == chiave) return true;
    return false;
}

QString lettura_lavoro::dove(QStringView chiave) const {
    for (const chiave_letta& l : lette)
        if (l.chiave == chiave)
            return file + QStringLiteral(", riga ") + QString::number(l.riga) +
                   QStringLiteral(", ") + l.chiave;
    return file;
}

lettura_lavoro leggi_lavoro(const QString& file, impostazioni_lavoro& imp) {
    byte_letti b = leggi_byte(file, byte_massimi_lavoro);
    if (!b.errore.isEmpty()) {
        lettura_lavoro l;
        l.file = QFileInfo(file).fileName();
        l.errore = b.errore;
        return l;
    }
    return leggi_lavoro(file, b.dati, imp);
}

lettura_lavoro leggi_lavoro(const QString& percorso, const QByteArray& contenuto,
                            impostazioni_lavoro& imp) {
    lettura_lavoro l;
    l.file = QFileInfo(percorso).fileName();
    const testo_decodificato t = da_utf8(contenuto);
    if (t.riga_errata != 0) {
        l.errore = l.file + QStringLiteral(", riga ") + QString::number(t.riga_errata) +
                   QStringLiteral(": testo non leggibile (non in UTF-8)");
        return l;
    }
    std::vector<riga_file> righe;
    if (!righe_del_file(t.testo, righe, l.errore, l.file)) return l;

    // The version first: a newer file's keys are not this program's to judge.
    const riga_file* versione = nullptr;
    for (const riga_file& r : righe)
        if (r.sezione == nome_di(sezione_versione) && r.chiave == nome_di(chiave_versione))
            versione = &r;
    if (!versione) {
        l.errore = l.file + QStringLiteral(": manca la chiave versione nella sezione [lavoro]; "
                                           "non è un file di impostazioni di ktp0strv");
        return l;
    }
    const QString qui_versione = l.file + QStringLiteral(", riga ") +
                                 QString::number(versione->riga) + QStringLiteral(", versione: ");
    const auto numero_versione = numero_rigoroso(versione->valore, true, false);
    const double v = numero_versione ? numero(*numero_versione) : 0;
    if (v < 1) {
        l.errore = qui_versione + QStringLiteral("numero non valido: ") + versione->valore;
        return l;
    }
    if (v > versione_file_lavoro) {
        l.errore = qui_versione + QStringLiteral("formato ") + versione->valore +
                   QStringLiteral(", più recente di quello che questa versione del programma "
                                  "sa leggere (") +
                   QString::number(versione_file_lavoro) + u')';
        return l;
    }

    impostazioni_lavoro nuove = imp;
    avvisi_di_un_tipo sconosciute(QStringLiteral("un'altra chiave sconosciuta"),
                                  QStringLiteral("chiavi sconosciute"));
    for (const riga_file& r : righe) {
        if (&r == versione) continue;
        const voce_file* voce = nullptr;
        for (const voce_file& c : voci)
            if (r.sezione == nome_di(c.sezione) && r.chiave == nome_di(c.chiave)) voce = &c;
        if (!voce) {
            if (sconosciute.primo())
                l.avvisi << l.file + QStringLiteral(", riga ") + QString::number(r.riga) +
                                QStringLiteral(": chiave sconosciuta \"") + r.chiave +
                                QStringLiteral("\" nella sezione [") + r.sezione +
                                QStringLiteral("], ignorata");
            continue;
        }
        const QString motivo = applica(*voce, r.valore, nuove);
        l.lette.push_back({r.chiave, r.riga});
        if (!motivo.isEmpty()) {
            l.errore = l.dove(r.chiave) + QStringLiteral(": ") + motivo;
            l.lette.clear();
            return l;
        }
    }
    const QString altre = sconosciute.resto(l.file + QStringLiteral(": "));
    if (!altre.isEmpty()) l.avvisi << altre;
    // The code as its type takes it typed, within the type's length.
    nuove.etichette.codice = come_digitato(nuove.etichette.codice, nuove.etichette.regole);
    if (nuove.etichette.codice.size() > nuove.etichette.regole.limite_lunghezza) {
        l.errore = l.dove(u"codice") + QStringLiteral(": al massimo ") +
                   QString::number(nuove.etichette.regole.limite_lunghezza) +
                   QStringLiteral(" caratteri");
        l.lette.clear();
        return l;
    }
    imp = std::move(nuove);
    return l;
}

QByteArray testo_lavoro(const impostazioni_lavoro& imp) {
    QString t = QStringLiteral("; Impostazioni di un lavoro di ktp0strv\n[") +
                nome_di(sezione_versione) + QStringLiteral("]\n") + nome_di(chiave_versione) +
                QStringLiteral(" = ") + QString::number(versione_file_lavoro) + u'\n';
    QString sezione;
    for (const voce_file& v : voci) {
        if (sezione != nome_di(v.sezione)) {
            sezione = nome_di(v.sezione);
            t += QStringLiteral("\n[") + sezione + QStringLiteral("]\n");
        }
        t += nome_di(v.chiave) + QStringLiteral(" = ") + scrivi_valore(v, imp) + u'\n';
    }
    return t.toUtf8();
}

QString chiave_del_campo(QString impostazioni_etichette::*campo) {
    for (const voce_file& v : voci)
        if (v.testo && v.testo == campo) return nome_di(v.chiave);
    return {};
}
