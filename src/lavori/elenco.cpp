#include "elenco.h"

#include "foglio_calcolo.h"
#include "testo_file.h"

#include "common/messaggi.h"
#include "common/numeri.h"
#include "common/testo.h"
#include "encoding/codifica.h"
#include "encoding/controlli_codice.h"
#include "encoding/tipi_codifica.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <functional>

const std::array<QString, colonne_elenco> nomi_colonne_elenco = {
    QStringLiteral("codice"),  QStringLiteral("descrizione"), QStringLiteral("varie"),
    QStringLiteral("libero1"), QStringLiteral("libero2"),     QStringLiteral("libero3"),
    QStringLiteral("copie"),
};

namespace {

// Room for the rows' limit with every cell at its longest.
constexpr qint64 byte_massimi_elenco = 256 * 1048576;
// The longest text a field of the window holds.
constexpr int limite_testo = 99;

// The records of a separated text, each with the line it starts on (RFC 4180: a quoted cell
// may hold separators, line breaks and doubled quotes). Each cell is handed on as it ends, so
// a record of many cells is never held whole.
struct lettore_csv {
    const QString& testo;
    QChar separatore;
    qsizetype i = 0;
    int riga = 1;

    bool finito() const { return i >= testo.size(); }

    // The next record, each cell to finita(indice from 0, text); false with the message on an
    // unclosed quote.
    template <class F> bool record(F&& finita, QString& errore) {
        QString cella;
        qsizetype n = 0;
        const int inizio = riga;
        while (true) {
            if (i < testo.size() && testo[i] == u'"' && cella.isEmpty()) {
                ++i;
                while (true) {
                    if (i >= testo.size()) {
                        errore = QStringLiteral("riga ") + QString::number(inizio) +
                                 QStringLiteral(": virgolette non chiuse");
                        return false;
                    }
                    const QChar c = testo[i++];
                    if (c == u'"') {
                        if (i < testo.size() && testo[i] == u'"') {
                            cella += u'"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == u'\n') ++riga;
                    cella += c;
                }
                // After the closing quote, what is left of the cell is taken as it stands.
            }
            if (i >= testo.size()) {
                finita(n, cella);
                return true;
            }
            const QChar c = testo[i++];
            if (c == separatore) {
                finita(n++, cella);
                cella.clear();
            } else if (c == u'\n') {
                ++riga;
                if (cella.endsWith(u'\r')) cella.chop(1);
                finita(n, cella);
                return true;
            } else {
                cella += c;
            }
        }
    }
};

QChar separatore_di(QStringView intestazione) {
    for (const QChar c : intestazione)
        if (c == u',' || c == u';' || c == u'\t') return c;
    return QChar();
}

// Which cell of a record fills which column: at most one cell a column.
struct posto_colonna {
    qsizetype cella;
    colonna_elenco colonna;
};

// The header's columns from its cells, each unknown name a warning said once; false with
// the message on a column named twice.
struct intestazione_elenco {
    intestazione_elenco(const QString& f, elenco_codici& l) : file(f), e(l) {}
    const QString& file;
    elenco_codici& e;
    std::vector<posto_colonna> posti;
    avvisi_di_un_tipo sconosciute{QStringLiteral("un'altra colonna sconosciuta"),
                                  QStringLiteral("colonne sconosciute")};
    QString errore;

    void cella(qsizetype n, const QString& nome_cella) {
        if (!errore.isEmpty()) return;
        const QString nome = nome_cella.trimmed();
        for (std::size_t c = 0; c < colonne_elenco; ++c) {
            if (nome.compare(nomi_colonne_elenco[c], Qt::CaseInsensitive) != 0) continue;
            if (e.colonne[c]) {
                errore = file + QStringLiteral(", riga 1: colonna ") + nomi_colonne_elenco[c] +
                         QStringLiteral(" ripetuta");
                return;
            }
            e.colonne[c] = true;
            posti.push_back({n, colonna_elenco(c)});
            return;
        }
        if (sconosciute.primo())
            e.avvisi << file + QStringLiteral(", riga 1: colonna sconosciuta \"") + nome +
                            QStringLiteral("\", ignorata");
    }

    // The header taken whole: false with the list's refusal in e.
    bool conclusa() {
        if (!errore.isEmpty()) {
            e.errore = errore;
            return false;
        }
        const QString altre = sconosciute.resto(file + QStringLiteral(", riga 1: "));
        if (!altre.isEmpty()) e.avvisi << altre;
        if (!e.colonne[std::size_t(colonna_elenco::codice)]) {
            e.errore = file + QStringLiteral(", riga 1: l'intestazione non ha la colonna codice");
            e.avvisi.clear();
            return false;
        }
        return true;
    }
};

QString oltre_le_righe(const QString& file) {
    return file + QStringLiteral(": l'elenco supera il limite di 100.000 righe");
}

// "B", "AA": a spreadsheet's column from 0.
QString lettera_colonna(int n) {
    QString lettere;
    for (++n; n > 0; n = (n - 1) / 26)
        lettere.prepend(QChar(u'A' + (n - 1) % 26));
    return lettere;
}

// The rows of a spreadsheet's sheet, taken as a CSV file's are: the same header and its
// refusals, empty rows skipped, the same limit. A number shown as General for want of its
// format is said once a column; a cell that cannot be shown as text refuses its row.
class righe_da_foglio : public righe_del_foglio {
  public:
    righe_da_foglio(const QString& f, elenco_codici& l, const std::function<void(riga_elenco&&)>& o)
        : file(f), e(l), ogni(o), colonne(f, l) {}

    std::vector<int> intestazione(std::vector<cella_foglio>&& celle) override {
        for (const cella_foglio& c : celle)
            colonne.cella(c.colonna, c.testo);
        if (!colonne.conclusa()) return {};
        std::vector<int> volute;
        for (const posto_colonna& p : colonne.posti)
            volute.push_back(int(p.cella));
        return volute;
    }

    bool riga(qint64 numero, std::vector<cella_foglio>&& celle) override {
        riga_elenco r;
        r.riga = qsizetype(numero);
        bool piena = false;
        for (cella_foglio& c : celle) {
            const auto p =
                std::find_if(colonne.posti.begin(), colonne.posti.end(),
                             [&c](const posto_colonna& q) { return q.cella == c.colonna; });
            if (p == colonne.posti.end()) continue;
            piena = true;
            const std::size_t n = std::size_t(p->colonna);
            if (c.come != cella_foglio::stato::letta && r.illeggibile.isEmpty()) {
                r.illeggibile = QStringLiteral("colonna ") + lettera_colonna(c.colonna) +
                                QStringLiteral(": ") +
                                (c.come == cella_foglio::stato::errore
                                     ? c.testo
                                     : QStringLiteral("formula senza risultato salvato nel file"));
                r.colonna_illeggibile = int(n);
            }
            if (!c.formato_ignoto.isEmpty() && !formato_detto[n]) {
                formato_detto[n] = true;
                e.avvisi << file + QStringLiteral(", colonna ") + lettera_colonna(c.colonna) +
                                QStringLiteral(" (") + nomi_colonne_elenco[n] +
                                QStringLiteral("): formato dei numeri \"") + c.formato_ignoto +
                                QStringLiteral("\" non previsto, letti come Generale");
            }
            r.celle[n] = std::move(c.testo);
        }
        if (!piena) return true;
        if (righe == righe_massime_elenco) {
            e.errore = oltre_le_righe(file);
            return false;
        }
        ++righe;
        ogni(std::move(r));
        return true;
    }

  private:
    const QString& file;
    elenco_codici& e;
    const std::function<void(riga_elenco&&)>& ogni;
    intestazione_elenco colonne;
    std::array<bool, colonne_elenco> formato_detto{};
    qsizetype righe = 0;
};

} // namespace

elenco_codici leggi_elenco(const QString& file) {
    return leggi_elenco_del_foglio(file, {});
}

elenco_codici leggi_elenco_del_foglio(const QString& file, const QString& foglio) {
    byte_letti b = leggi_byte(file, byte_massimi_elenco);
    if (!b.errore.isEmpty()) {
        elenco_codici e;
        e.errore = b.errore;
        e.illeggibile = true;
        return e;
    }
    return leggi_elenco(file, b.dati, foglio);
}

namespace {

// The list's rows, each handed to ogni as it is read; the file's columns, warnings or refusal
// in what it gives back (after a refusal, the rows handed on count for nothing).
elenco_codici leggi_righe(const QString& nome, const QByteArray& contenuto, const QString& foglio,
                          const std::function<void(riga_elenco&&)>& ogni) {
    elenco_codici e;
    const QString file = QFileInfo(nome).fileName();
    // A spreadsheet is known by its content, whatever its name.
    if (contenuto_di_foglio(contenuto)) {
        righe_da_foglio righe(file, e, ogni);
        const lettura_foglio l = leggi_foglio(contenuto, foglio, byte_massimi_elenco, righe);
        e.fogli = l.fogli;
        e.foglio = l.foglio;
        if (e.errore.isEmpty() && !l.errore.isEmpty())
            e.errore = file + QStringLiteral(": ") + l.errore;
        return e;
    }
    if (!foglio.isEmpty()) {
        e.errore = file + QStringLiteral(": è un file di testo, senza fogli: non ha il foglio \"") +
                   foglio + u'"';
        return e;
    }
    testo_decodificato t = da_utf8(contenuto);
    if (t.riga_errata != 0) {
        // A file of Windows has no UTF-8 sequence at all; a UTF-8 file with a bad byte is a
        // damaged one, not read as something else.
        if (t.multibyte && !t.nul) {
            e.errore = file + QStringLiteral(", riga ") + QString::number(t.riga_errata) +
                       QStringLiteral(", colonna ") + QString::number(t.colonna_errata) +
                       QStringLiteral(": testo non in UTF-8");
            return e;
        }
        if (t.riga_nul != 0) {
            e.errore = file + QStringLiteral(", riga ") + QString::number(t.riga_nul) +
                       QStringLiteral(": byte NUL, non è un file di testo");
            return e;
        }
        t.testo = da_windows_1252(contenuto);
        e.avvisi << file + QStringLiteral(": il file non è in UTF-8, letto come Windows-1252");
    }
    // Old Mac exports end their lines in CR alone: read as lines, not as one header.
    if (!t.testo.contains(u'\n')) t.testo.replace(u'\r', u'\n');
    const QString& testo = t.testo;
    const qsizetype fine_intestazione = testo.indexOf(u'\n');
    QStringView intestazione =
        QStringView(testo).left(fine_intestazione < 0 ? testo.size() : fine_intestazione);
    if (intestazione.endsWith(u'\r')) intestazione.chop(1);
    const QChar separatore = separatore_di(intestazione);

    lettore_csv csv{testo, separatore.isNull() ? QChar(u'\n') : separatore};
    intestazione_elenco colonne(file, e);
    if (separatore.isNull()) {
        colonne.cella(0, intestazione.toString());
        csv.i = fine_intestazione < 0 ? testo.size() : fine_intestazione + 1;
        csv.riga = 2;
    } else if (!csv.record([&](qsizetype n, const QString& c) { colonne.cella(n, c); }, e.errore)) {
        e.errore = file + QStringLiteral(", ") + e.errore;
        return e;
    }
    if (!colonne.conclusa()) return e;

    riga_elenco r;
    qsizetype righe = 0;
    bool piena = false; // a cell of the record is not empty
    const auto metti = [&](qsizetype n, const QString& cella) {
        if (cella.isEmpty()) return;
        piena = true;
        for (const posto_colonna& p : colonne.posti)
            if (p.cella == n) r.celle[std::size_t(p.colonna)] = cella;
    };
    while (!csv.finito()) {
        r = riga_elenco();
        r.riga = csv.riga;
        piena = false;
        if (separatore.isNull()) {
            // One column: the whole line is the code, separators and quotes included.
            qsizetype fine = testo.indexOf(u'\n', csv.i);
            if (fine < 0) fine = testo.size();
            QStringView linea = QStringView(testo).mid(csv.i, fine - csv.i);
            if (linea.endsWith(u'\r')) linea.chop(1);
            csv.i = fine + 1;
            ++csv.riga;
            metti(0, linea.toString());
        } else if (!csv.record(metti, e.errore)) {
            e.errore = file + QStringLiteral(", ") + e.errore;
            return e;
        }
        if (!piena) continue; // blank lines, and the last line's break
        if (righe == righe_massime_elenco) {
            e.errore = oltre_le_righe(file);
            return e;
        }
        ++righe;
        ogni(std::move(r));
    }
    return e;
}

} // namespace

elenco_codici leggi_elenco(const QString& nome, const QByteArray& contenuto,
                           const QString& foglio) {
    std::vector<riga_elenco> righe;
    elenco_codici e = leggi_righe(nome, contenuto, foglio,
                                  [&righe](riga_elenco&& r) { righe.push_back(std::move(r)); });
    if (e.errore.isEmpty()) e.righe = std::move(righe);
    return e;
}

namespace {

// A row's first refusal, "colonna: motivo"; empty when it passes. Its check digit, when it
// is not the standard's, into errata.
QString rifiuto_della_riga(const riga_elenco& r, voce_elenco& v, const regole_codifica& regole,
                           const riga_tipo_codifica* tipo, const opzioni_simbolo& opzioni,
                           const QString& copie_del_lavoro, int& errata) {
    errata = -1;
    const auto rifiuto = [](colonna_elenco c, const QString& motivo) {
        return nomi_colonne_elenco[std::size_t(c)] + QStringLiteral(": ") + motivo;
    };
    const auto troppo_lungo = [&](colonna_elenco c, int limite) {
        return rifiuto(c, QStringLiteral("al massimo ") + QString::number(limite) +
                              QStringLiteral(" caratteri"));
    };
    const QString codice = come_digitato(r.cella(colonna_elenco::codice), regole);
    // The code as typing leaves it, for the messages and the table, even when refused.
    v = voce_elenco(codice, {}, {}, {}, {}, {}, 1, r.riga);
    if (!r.illeggibile.isEmpty()) return r.illeggibile;
    if (numero_caratteri(codice) > regole.limite_lunghezza)
        return troppo_lungo(colonna_elenco::codice, regole.limite_lunghezza);
    const QString campo = codice_Validate(codice, regole);
    if (!campo.isEmpty()) return rifiuto(colonna_elenco::codice, campo);
    if (tipo) {
        const QString codifica_rifiutata =
            motivo_codifica(codifica(*tipo, codice, opzioni), regole.lunghezza_fissa);
        if (!codifica_rifiutata.isEmpty())
            return rifiuto(colonna_elenco::codice, codifica_rifiutata);
        errata = cifra_da_correggere(*tipo, codice);
    }
    const colonna_elenco colonne_testi[] = {colonna_elenco::descrizione, colonna_elenco::varie,
                                            colonna_elenco::libero1, colonna_elenco::libero2,
                                            colonna_elenco::libero3};
    for (const colonna_elenco c : colonne_testi)
        if (r.cella(c).size() > limite_testo) return troppo_lungo(c, limite_testo);
    const QString& propria = r.cella(colonna_elenco::copie);
    const QString& copie = propria.isEmpty() ? copie_del_lavoro : propria;
    int n_copie = 1;
    if (!copie.isEmpty()) {
        // The copies field's own rule: a whole number of at most three digits, not 0.
        const auto letto = numero_rigoroso(copie.trimmed(), true, false);
        const double n = letto ? numero(*letto) : 0;
        if (!(n >= 1 && n <= 999))
            return rifiuto(colonna_elenco::copie,
                           QStringLiteral("Numero copie per codice non ammesso"));
        n_copie = int(n);
    }
    v = voce_elenco(codice, r.cella(colonna_elenco::descrizione), r.cella(colonna_elenco::varie),
                    r.cella(colonna_elenco::libero1), r.cella(colonna_elenco::libero2),
                    r.cella(colonna_elenco::libero3), n_copie, r.riga);
    return {};
}

// The refused rows a message lists in full, as the questions list wrong check digits.
constexpr qsizetype rifiuti_elencati = 10;

// Where a refusal is: the row's line in a file, the code itself in a series.
QString dove_del_rifiuto(bool serie, const riga_elenco& r, const voce_elenco& v,
                         const QString& rifiuto) {
    if (!serie)
        return QStringLiteral("riga ") + QString::number(r.riga) + QStringLiteral(", ") + rifiuto;
    const QString del_codice =
        nomi_colonne_elenco[std::size_t(colonna_elenco::codice)] + QStringLiteral(": ");
    if (rifiuto.startsWith(del_codice))
        return QStringLiteral("codice ") + v.codice() + QStringLiteral(": ") +
               rifiuto.mid(del_codice.size());
    return QStringLiteral("codice ") + v.codice() + QStringLiteral(", ") + rifiuto;
}

// One row checked into esame.
void esamina_riga(esame_elenco& esame, bool serie, const riga_elenco& r,
                  const regole_codifica& regole, const riga_tipo_codifica* tipo,
                  const opzioni_simbolo& opzioni, const QString& copie) {
    voce_elenco v;
    int errata = -1;
    QString rifiuto = rifiuto_della_riga(r, v, regole, tipo, opzioni, copie, errata);
    esame.serie = serie;
    if (!rifiuto.isEmpty() && esame.rifiuti_detti.size() < rifiuti_elencati) {
        esame.rifiuti_detti << dove_del_rifiuto(serie, r, v, rifiuto);
        if (esame.primo_rifiuto.isEmpty()) esame.primo_rifiuto = esame.rifiuti_detti.front();
    }
    if (rifiuto.isEmpty() && errata >= 0)
        esame.cifre_errate.push_back({r.riga, v.codice(), errata});
    if (rifiuto.isEmpty()) esame.etichette += v.copie;
    esame.rifiuti.push_back(std::move(rifiuto));
    esame.voci.push_back(std::move(v));
}

// What is said of the list as a whole, once every row is checked.
void concludi_esame(esame_elenco& esame) {
    if (esame.primo_rifiuto.isEmpty() && esame.voci.empty())
        esame.primo_rifiuto = QStringLiteral("L'elenco non ha codici");
    if (esame.primo_rifiuto.isEmpty() && esame.etichette > etichette_massime_elenco)
        esame.primo_rifiuto =
            QStringLiteral("L'elenco supera il limite di 1.000.000 etichette: ne chiede ") +
            QString::number(esame.etichette);
    esame.voci.shrink_to_fit();
    esame.rifiuti.shrink_to_fit();
}

} // namespace

esame_elenco esamina_elenco(const elenco_codici& elenco, const regole_codifica& regole,
                            const opzioni_simbolo& opzioni, const QString& copie) {
    esame_elenco esame;
    const riga_tipo_codifica* tipo = riga_del_codice(regole.tipo_codifica);
    esame.voci.reserve(elenco.righe.size());
    esame.rifiuti.reserve(elenco.righe.size());
    for (const riga_elenco& r : elenco.righe)
        esamina_riga(esame, elenco.serie, r, regole, tipo, opzioni, copie);
    concludi_esame(esame);
    return esame;
}

std::size_t righe_rifiutate(const esame_elenco& esame) {
    return std::size_t(std::count_if(esame.rifiuti.begin(), esame.rifiuti.end(),
                                     [](const QString& r) { return !r.isEmpty(); }));
}

QString testo_dei_rifiuti(const esame_elenco& esame) {
    if (esame.rifiuti_detti.isEmpty()) return esame.primo_rifiuto;
    QString testo = esame.rifiuti_detti.join(a_capo);
    const std::size_t altre = righe_rifiutate(esame) - std::size_t(esame.rifiuti_detti.size());
    const QString quante = QLocale(QLocale::Italian).toString(qulonglong(altre));
    if (altre == 1)
        testo += a_capo + (esame.serie ? QStringLiteral("e un altro codice")
                                       : QStringLiteral("e un'altra riga"));
    else if (altre > 1)
        testo += a_capo + (esame.serie ? QStringLiteral("e altri %1 codici")
                                       : QStringLiteral("e altre %1 righe"))
                              .arg(quante);
    return testo;
}

esame_elenco solo_righe_valide(const esame_elenco& esame) {
    esame_elenco valide;
    for (std::size_t n = 0; n < esame.voci.size(); ++n) {
        if (n < esame.rifiuti.size() && !esame.rifiuti[n].isEmpty()) continue;
        valide.voci.push_back(esame.voci[n]);
        valide.rifiuti.emplace_back();
        valide.etichette += esame.voci[n].copie;
    }
    // Wrong check digits are found only in accepted rows.
    valide.cifre_errate = esame.cifre_errate;
    if (valide.voci.empty()) valide.primo_rifiuto = QStringLiteral("L'elenco non ha codici");
    return valide;
}

esame_elenco esamina_righe(const fonte_righe& fonte, bool serie, const regole_codifica& regole,
                           elenco_codici& letto, const opzioni_simbolo& opzioni,
                           const QString& copie) {
    esame_elenco esame;
    const riga_tipo_codifica* tipo = riga_del_codice(regole.tipo_codifica);
    letto = fonte(
        [&](riga_elenco&& r) { esamina_riga(esame, serie, r, regole, tipo, opzioni, copie); });
    if (!letto.errore.isEmpty()) return {};
    concludi_esame(esame);
    return esame;
}

esame_elenco esamina_file_elenco(const QString& file, const regole_codifica& regole,
                                 elenco_codici& letto, const opzioni_simbolo& opzioni,
                                 const QString& copie, const QString& foglio) {
    const auto righe = [&file, &foglio](const std::function<void(riga_elenco &&)>& ogni) {
        byte_letti b = leggi_byte(file, byte_massimi_elenco);
        if (b.errore.isEmpty()) return leggi_righe(file, b.dati, foglio, ogni);
        elenco_codici e;
        e.errore = b.errore;
        e.illeggibile = true;
        return e;
    };
    return esamina_righe(righe, false, regole, letto, opzioni, copie);
}

QString domanda_cifre_errate(const std::vector<cifra_errata>& cifre) {
    constexpr std::size_t elencate = 10;
    QString testo = QStringLiteral("Cifra di controllo errata nei codici di queste righe:");
    for (std::size_t i = 0; i < cifre.size() && i < elencate; ++i)
        testo += a_capo + QStringLiteral("riga ") + QString::number(cifre[i].riga) +
                 QStringLiteral(": ") + cifre[i].codice + QStringLiteral(", la cifra corretta è ") +
                 QString::number(cifre[i].attesa);
    if (cifre.size() > elencate)
        testo += a_capo + QStringLiteral("e altre ") + QString::number(cifre.size() - elencate);
    return testo + a_capo + a_capo + QStringLiteral("Intendi procedere ugualmente?");
}

bool cifre_di_controllo_accettate(const esame_elenco& esame) {
    if (esame.cifre_errate.empty()) return true;
    return messaggio(domanda_cifre_errate(esame.cifre_errate),
                     stile_si_no + stile_domanda + stile_secondo_predefinito) == risposta_si;
}
