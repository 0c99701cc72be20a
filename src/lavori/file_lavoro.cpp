/*
 * Turns the text of a job file into settings and settings back into text. Reading goes from bytes
 * to UTF-8 text, then to checked lines, then to the version test, and only then to the values,
 * which are applied to a copy of the caller's settings. The copy replaces the original as the last
 * step, so a refusal at an earlier stage changes nothing. Writing walks the table
 * voci_impostazioni and quotes text values in the form the reader unquotes.
 */
#include "file_lavoro.h"

#include "elenco.h"
#include "testo_file.h"

#include "common/numeri.h"
#include "job/voci_impostazioni.h"

#include <QFileInfo>
#include <optional>

#include <map>
#include <unordered_map>

namespace {

const char* const sezione_versione = "lavoro";
const char* const chiave_versione = "versione";

// One MiB, enforced only when reading from a path; the overload that takes the contents does not
// measure them.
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
    // A quote counts only as the first character after trimming, so a"b is kept whole. Unquoted
    // text has no escapes.
    if (!v.startsWith(u'"')) {
        valore = v.toString();
        return true;
    }
    valore.clear();
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v[i];
        // A backslash before any other character is kept, so "C:\temp" reads as C:\temp. The bound
        // on i + 1 keeps a final backslash from looking past the end.
        if (c == u'\\' && i + 1 < v.size() && (v[i + 1] == u'"' || v[i + 1] == u'\\')) {
            valore += v[++i];
        } else if (c == u'"') {
            // The first unescaped quote ends the value and only blanks may follow it: "a" ; nota
            // is refused.
            return v.mid(i + 1).trimmed().isEmpty();
        } else {
            valore += c;
        }
    }
    return false;
}

QString tra_virgolette(const QString& testo) {
    QString t = testo;
    // Backslashes are doubled before quotes are escaped. In the other order a"b would become
    // a\\"b, which valore_di would end at the quote.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'"', QStringLiteral("\\\""));
    return u'"' + t + u'"';
}

// The lines of the file, or the first one that is not a section, a key, a comment or blank.
bool righe_del_file(const QString& testo, std::vector<riga_file>& righe, QString& errore,
                    const QString& file) {
    // Keys that come before the first section header are kept under an empty section name.
    QString sezione;
    // The map's keys join section and key with a newline, which neither can hold once the text is
    // split into lines, so "a" with "bc" never meets "ab" with "c".
    std::unordered_map<QString, int> viste; // section and key, with the line that gave them
    const QStringList linee = testo.split(u'\n');
    for (qsizetype n = 0; n < linee.size(); ++n) {
        const int riga = int(n + 1);
        // Trimming also drops the carriage return of a CRLF line end.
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
        // Covers both a missing "=" (-1) and an empty key (0). The first "=" divides the line, so
        // a = b=c gives the value b=c.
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
        // try_emplace leaves an existing entry alone, so prima->second is still the line of the
        // first occurrence.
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

// A setting whose default depends on the destination is written only when it was chosen, so
// that a job opened again still takes the destination's default.
bool scritta(const voce_impostazione& v, const impostazioni_lavoro& imp) {
    // A null scelto means the setting has no "chosen" flag and is always written.
    return !v.scelto || imp.etichette.*v.scelto;
}

} // namespace

bool lettura_lavoro::letta(QStringView chiave) const {
    // Keys are compared by name alone, without their section.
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
    // The form of every line is checked before the version is looked at, so a file in a newer
    // format must still parse as lines.
    if (!righe_del_file(t.testo, righe, l.errore, l.file)) return l;

    // The version first: a newer file's keys are not this program's to judge.
    const riga_file* versione = nullptr;
    // At most one line can match, since duplicates were refused above. The pointer stays valid
    // because righe does not change from here on.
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
    // A value that is not a number becomes 0, so it shares the refusal of versions below 1.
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

    // Work on a copy, since a value may be refused after others have been applied.
    impostazioni_lavoro nuove = imp;
    // A choice the file does not hold was not made: the destination's default applies.
    senza_scelte(nuove);
    avvisi_di_un_tipo sconosciute(QStringLiteral("un'altra chiave sconosciuta"),
                                  QStringLiteral("chiavi sconosciute"));
    for (const riga_file& r : righe) {
        // Compared by address, which needs the loop to go by reference. The version is not a
        // setting and would otherwise be looked up as one.
        if (&r == versione) continue;
        const voce_impostazione* voce = voce_della_chiave(r.sezione, r.chiave);
        if (!voce) {
            if (sconosciute.primo())
                l.avvisi << l.file + QStringLiteral(", riga ") + QString::number(r.riga) +
                                QStringLiteral(": chiave sconosciuta \"") + r.chiave +
                                QStringLiteral("\" nella sezione [") + r.sezione +
                                QStringLiteral("], ignorata");
            continue;
        }
        const QString motivo = applica_valore(*voce, r.valore, nuove, voce->limite_nel_file());
        // Recorded before the outcome is tested, because dove finds the line of a refused key in
        // lette.
        l.lette.push_back({r.chiave, r.riga});
        if (!motivo.isEmpty()) {
            l.errore = l.dove(r.chiave) + QStringLiteral(": ") + motivo;
            // Cleared only after dove has used it; a refused file reports no keys as read.
            l.lette.clear();
            return l;
        }
    }
    const QString altre = sconosciute.resto(l.file + QStringLiteral(": "));
    if (!altre.isEmpty()) l.avvisi << altre;
    // The code as its type takes it typed, within the type's length.
    if (const QString motivo = codice_come_digitato(nuove.etichette); !motivo.isEmpty()) {
        // This check waits for the end of the loop because the type may stand after the code in
        // the file. When the code was already in imp and not in the file, dove gives the file's
        // name alone.
        l.errore = l.dove(u"codice") + QStringLiteral(": ") + motivo;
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
    // Each section once, its keys in the table's order.
    QStringList sezioni;
    for (const voce_impostazione& v : voci_impostazioni)
        if (!sezioni.contains(nome_di(v.sezione))) sezioni << nome_di(v.sezione);
    for (const QString& sezione : sezioni) {
        // A section whose settings were all left unchosen still gets its header, which the reader
        // accepts.
        t += QStringLiteral("\n[") + sezione + QStringLiteral("]\n");
        for (const voce_impostazione& v : voci_impostazioni)
            if (sezione == nome_di(v.sezione) && scritta(v, imp)) {
                const QString valore = testo_valore(v, imp);
                // Quotes keep what trimming would lose: a text of one space, a, one quote is
                // written as " a\"" and reads back the same.
                const bool virgolette = v.forma == genere_impostazione::testo;
                t += nome_di(v.chiave) + QStringLiteral(" = ") +
                     (virgolette ? tra_virgolette(valore) : valore) + u'\n';
            }
    }
    return t.toUtf8();
}

QString chiave_del_campo(QString impostazioni_etichette::*campo) {
    const voce_impostazione* v = voce_del_campo(campo);
    return v ? nome_di(v->chiave) : QString();
}
