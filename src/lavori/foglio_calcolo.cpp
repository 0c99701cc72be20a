#include "foglio_calcolo.h"

#include "formato_celle.h"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The file refused, with the reason said to the user.
struct rifiuto {
    QString messaggio;
};
// The rows' taker asked to stop: not an error of the file.
struct fermata {};

QString danneggiato(std::string_view parte) {
    return QStringLiteral("file danneggiato (") +
           QString::fromUtf8(parte.data(), int(parte.size())) + QStringLiteral(" non si legge)");
}

// ---- The zip archive, unpacked within a bound ------------------------------------------------

quint32 le16(const char* p) {
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8;
}
quint32 le32(const char* p) {
    return le16(p) | le16(p + 2) << 16;
}

struct voce_zip {
    std::string nome;
    quint32 flag = 0, metodo = 0, crc = 0, compressa = 0, estesa = 0, locale = 0;
};

class archivio_zip {
  public:
    archivio_zip(const QByteArray& d, qint64 massimi) : dati(d), limite(massimi) {}

    // The central directory read, and the sizes it declares checked against the bound.
    void apri() {
        const qsizetype n = dati.size();
        const char* b = dati.constData();
        qsizetype fine = -1;
        for (qsizetype i = n - 22; i >= 0 && i >= n - 22 - 65535; --i)
            if (le32(b + i) == 0x06054b50) {
                fine = i;
                break;
            }
        if (fine < 0) throw rifiuto{QStringLiteral("file danneggiato (archivio incompleto)")};
        const quint32 quante = le16(b + fine + 10), dimensione = le32(b + fine + 12),
                      inizio = le32(b + fine + 16);
        if (quante == 0xFFFF || inizio == 0xFFFFFFFF || qint64(inizio) + dimensione > fine)
            throw rifiuto{QStringLiteral("file danneggiato (indice dell'archivio)")};
        qint64 dichiarati = 0;
        qsizetype q = inizio;
        for (quint32 k = 0; k < quante; ++k) {
            if (q + 46 > fine || le32(b + q) != 0x02014b50)
                throw rifiuto{QStringLiteral("file danneggiato (indice dell'archivio)")};
            voce_zip v;
            v.flag = le16(b + q + 8);
            v.metodo = le16(b + q + 10);
            v.crc = le32(b + q + 16);
            v.compressa = le32(b + q + 20);
            v.estesa = le32(b + q + 24);
            const quint32 nome = le16(b + q + 28), extra = le16(b + q + 30),
                          nota = le16(b + q + 32);
            v.locale = le32(b + q + 42);
            if (q + 46 + nome > fine)
                throw rifiuto{QStringLiteral("file danneggiato (indice dell'archivio)")};
            v.nome.assign(b + q + 46, nome);
            q += 46 + nome + extra + nota;
            dichiarati += v.estesa;
            voci.push_back(std::move(v));
        }
        if (dichiarati > limite) throw rifiuto{oltre()};
    }

    const voce_zip* voce(std::string_view nome) const {
        for (const voce_zip& v : voci)
            if (v.nome == nome) return &v;
        // Part names are without regard to case in Office Open XML.
        for (const voce_zip& v : voci)
            if (QString::fromStdString(v.nome).compare(
                    QString::fromUtf8(nome.data(), int(nome.size())), Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
    bool cifrata() const {
        return std::any_of(voci.begin(), voci.end(), [](const voce_zip& v) { return v.flag & 1; });
    }

    // The part unpacked; what it really unpacks to is counted, whatever it declared.
    std::string estrai(const voce_zip& v) {
        const qsizetype n = dati.size();
        const char* b = dati.constData();
        if (qint64(v.locale) + 30 > n || le32(b + v.locale) != 0x04034b50)
            throw rifiuto{danneggiato(v.nome)};
        const qint64 inizio =
            qint64(v.locale) + 30 + le16(b + v.locale + 26) + le16(b + v.locale + 28);
        if (inizio + v.compressa > n) throw rifiuto{danneggiato(v.nome)};
        if (estratti + v.estesa > limite) throw rifiuto{oltre()};
        std::string fuori;
        if (v.metodo == 0) {
            if (v.compressa != v.estesa) throw rifiuto{danneggiato(v.nome)};
            fuori.assign(b + inizio, v.compressa);
        } else if (v.metodo == 8) {
            fuori.resize(v.estesa);
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw rifiuto{danneggiato(v.nome)};
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b + inizio));
            z.avail_in = v.compressa;
            z.next_out = reinterpret_cast<Bytef*>(fuori.data());
            z.avail_out = v.estesa;
            int esito = inflate(&z, Z_FINISH);
            // More than it declared: counted on, into nothing, up to the bound.
            qint64 di_piu = 0;
            char scarto[65536];
            while (esito == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0) {
                z.next_out = reinterpret_cast<Bytef*>(scarto);
                z.avail_out = sizeof scarto;
                esito = inflate(&z, Z_FINISH);
                di_piu += qint64(sizeof scarto) - z.avail_out;
                if (estratti + v.estesa + di_piu > limite) {
                    inflateEnd(&z);
                    throw rifiuto{oltre()};
                }
            }
            const bool intera = esito == Z_STREAM_END && di_piu == 0 && z.total_out == v.estesa;
            inflateEnd(&z);
            if (!intera) throw rifiuto{danneggiato(v.nome)};
        } else {
            throw rifiuto{
                QStringLiteral("parte compressa in un modo che il programma non legge (") +
                QString::fromStdString(v.nome) + u')'};
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(fuori.data()), uInt(fuori.size())) != v.crc)
            throw rifiuto{danneggiato(v.nome)};
        estratti += v.estesa;
        return fuori;
    }

    std::string estrai(std::string_view nome) {
        const voce_zip* v = voce(nome);
        if (!v)
            throw rifiuto{QStringLiteral("file danneggiato (manca ") +
                          QString::fromUtf8(nome.data(), int(nome.size())) + u')'};
        return estrai(*v);
    }
    std::optional<std::string> se_c_e(std::string_view nome) {
        const voce_zip* v = voce(nome);
        return v ? std::optional<std::string>(estrai(*v)) : std::nullopt;
    }

  private:
    QString oltre() const {
        return QStringLiteral("le parti del file, estratte, superano il limite di ") +
               QString::number(limite / 1048576) + QStringLiteral(" MB");
    }

    const QByteArray& dati;
    qint64 limite;
    qint64 estratti = 0;
    std::vector<voce_zip> voci;
};

// ---- XML through liborcus's parser ------------------------------------------------------------

struct attributo {
    orcus::xmlns_id_t ns;
    std::string_view nome;
    std::string valore;
};

// The attributes of the element being opened (the parser gives them before the element).
class gestore_xml : public orcus::sax_ns_handler {
  public:
    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute& a) {
        attributi.push_back({a.ns, a.name, std::string(a.value)});
    }

  protected:
    // The value of the attribute nome (of namespace ns, or of any when ns is null).
    const std::string* attr(std::string_view nome, orcus::xmlns_id_t ns = nullptr) const {
        for (const attributo& a : attributi)
            if (a.nome == nome && (!ns || a.ns == ns)) return &a.valore;
        return nullptr;
    }
    std::string_view attr_o(std::string_view nome, orcus::xmlns_id_t ns = nullptr) const {
        const std::string* v = attr(nome, ns);
        return v ? std::string_view(*v) : std::string_view();
    }
    std::vector<attributo> attributi;
};

template <class G>
void analizza(const std::string& xml, G& g, orcus::xmlns_repository& spazi,
              std::string_view parte) {
    orcus::xmlns_context contesto = spazi.create_context();
    try {
        orcus::sax_ns_parser<G> p(xml.data(), xml.size(), contesto, g);
        p.parse();
    } catch (const fermata&) {
        throw;
    } catch (const rifiuto&) {
        throw;
    } catch (const std::exception&) {
        throw rifiuto{danneggiato(parte)};
    }
}

template <class T> std::optional<T> numero_di(std::string_view s) {
    T v{};
    const auto [fine, errore] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (errore != std::errc() || fine != s.data() + s.size()) return std::nullopt;
    return v;
}

QString da_utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The error values, as English and Italian spreadsheets show them.
constexpr std::pair<const char*, const char*> nomi_errori[] = {
    {"#N/A", "#N/D"},      {"#VALUE!", "#VALORE!"}, {"#REF!", "#RIF!"}, {"#NAME?", "#NOME?"},
    {"#NULL!", "#NULLO!"}, {"#DIV/0!", "#DIV/0!"},  {"#NUM!", "#NUM!"},
};

// An error value as an Italian spreadsheet shows it.
QString errore_italiano(QString e) {
    e = e.trimmed();
    for (const auto& [inglese, italiano] : nomi_errori)
        if (e.compare(QLatin1String(inglese), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(italiano);
    return e.isEmpty() ? QStringLiteral("#errore") : e;
}

// A formula's text result that is an error value's name (how Gnumeric writes an error in .ods).
bool nome_di_errore(std::string_view s) {
    for (const auto& [inglese, italiano] : nomi_errori)
        if (s == inglese || s == italiano) return true;
    return false;
}

// The cell's text and state from a number, by its format.
void numero_nella_cella(cella_foglio& c, double valore, const formato_numero& f, bool d1904) {
    c.testo = testo_del_numero(valore, f, d1904);
    if (f.t == formato_numero::tipo::altro) c.formato_ignoto = f.codice;
}

// Which columns a row after the header keeps.
class colonne_volute {
  public:
    void imposta(const std::vector<int>& volute) {
        for (const int c : volute)
            if (c >= 0 && c < 1 << 20) {
                if (std::size_t(c) >= maschera.size()) maschera.resize(std::size_t(c) + 1);
                maschera[std::size_t(c)] = 1;
                elenco.push_back(c);
            }
        std::sort(elenco.begin(), elenco.end());
    }
    bool voluta(int c) const {
        return c >= 0 && std::size_t(c) < maschera.size() && maschera[std::size_t(c)];
    }
    const std::vector<int>& tutte() const { return elenco; }

  private:
    std::vector<char> maschera;
    std::vector<int> elenco;
};

// ---- Office Open XML (.xlsx) ------------------------------------------------------------------

std::string cartella_di(const std::string& parte) {
    const auto p = parte.rfind('/');
    return p == std::string::npos ? std::string() : parte.substr(0, p + 1);
}

// A relationship's target, relative to the folder of its source or from the root ("/xl/...").
std::string risolvi(const std::string& cartella, std::string_view destinazione) {
    std::string percorso = destinazione.substr(0, 1) == "/" ? std::string(destinazione.substr(1))
                                                            : cartella + std::string(destinazione);
    std::vector<std::string> pezzi;
    std::size_t i = 0;
    while (i <= percorso.size()) {
        const std::size_t fine = std::min(percorso.find('/', i), percorso.size());
        const std::string pezzo = percorso.substr(i, fine - i);
        if (pezzo == "..") {
            if (!pezzi.empty()) pezzi.pop_back();
        } else if (!pezzo.empty() && pezzo != ".") {
            pezzi.push_back(pezzo);
        }
        i = fine + 1;
    }
    std::string fuori;
    for (const std::string& p : pezzi)
        fuori += (fuori.empty() ? "" : "/") + p;
    return fuori;
}

std::string relazioni_di(const std::string& parte) {
    const std::string cartella = cartella_di(parte);
    return cartella + "_rels/" + parte.substr(cartella.size()) + ".rels";
}

struct relazione {
    std::string id, tipo, destinazione;
};

class relazioni_xlsx : public gestore_xml {
  public:
    explicit relazioni_xlsx(const std::string& parte) : cartella(cartella_di(parte)) {}
    void start_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "Relationship" && attr_o("TargetMode") != "External")
            voci.push_back({std::string(attr_o("Id")), std::string(attr_o("Type")),
                            risolvi(cartella, attr_o("Target"))});
        attributi.clear();
    }
    const relazione* di_tipo(std::string_view fine_tipo) const {
        for (const relazione& r : voci)
            if (std::string_view(r.tipo).size() >= fine_tipo.size() &&
                std::string_view(r.tipo).substr(r.tipo.size() - fine_tipo.size()) == fine_tipo)
                return &r;
        return nullptr;
    }
    std::vector<relazione> voci;

  private:
    std::string cartella;
};

class libro_xlsx : public gestore_xml {
  public:
    void start_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "sheet") {
            // r:id: the attribute id of a namespace, unlike sheetId.
            std::string id;
            for (const attributo& a : attributi)
                if (a.nome == "id" && a.ns) id = a.valore;
            fogli.push_back({da_utf8(attr_o("name")), id});
        } else if (e.name == "workbookPr") {
            const std::string_view v = attr_o("date1904");
            data_1904 = v == "1" || v == "true";
        }
        attributi.clear();
    }
    std::vector<std::pair<QString, std::string>> fogli;
    bool data_1904 = false;
};

class stili_xlsx : public gestore_xml {
  public:
    void start_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "numFmt") {
            if (const auto id = numero_di<int>(attr_o("numFmtId")))
                codici[*id] = da_utf8(attr_o("formatCode"));
        } else if (e.name == "cellXfs") {
            in_celle = true;
        } else if (e.name == "xf" && in_celle) {
            xf.push_back(numero_di<int>(attr_o("numFmtId")).value_or(0));
        }
        attributi.clear();
    }
    void end_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "cellXfs") in_celle = false;
    }
    std::vector<formato_numero> formati() const {
        std::vector<formato_numero> f;
        for (const int id : xf) {
            const auto c = codici.find(id);
            f.push_back(c != codici.end() ? formato_da_codice(c->second) : formato_incorporato(id));
        }
        return f;
    }

  private:
    std::map<int, QString> codici;
    std::vector<int> xf;
    bool in_celle = false;
};

// The shared strings, held in one buffer: a file of many short strings stays within its size.
class stringhe_xlsx : public gestore_xml {
  public:
    void start_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "si") {
            in_si = true;
            inizi.push_back(quint32(tutte.size()));
        } else if (e.name == "rPh") {
            in_fonetica = true;
        } else if (e.name == "t" && in_si && !in_fonetica) {
            in_t = true;
        }
        attributi.clear();
    }
    void end_element(const orcus::sax_ns_parser_element& e) {
        if (e.name == "t")
            in_t = false;
        else if (e.name == "rPh")
            in_fonetica = false;
        else if (e.name == "si")
            in_si = false;
    }
    void characters(std::string_view s, bool) {
        if (in_t) tutte += s;
    }
    std::optional<QString> stringa(std::size_t i) const {
        if (i >= inizi.size()) return std::nullopt;
        const std::size_t fine = i + 1 < inizi.size() ? inizi[i + 1] : tutte.size();
        return da_utf8(std::string_view(tutte).substr(inizi[i], fine - inizi[i]));
    }

  private:
    std::string tutte;
    std::vector<quint32> inizi;
    bool in_si = false, in_t = false, in_fonetica = false;
};

int colonna_da_riferimento(std::string_view r) {
    int c = 0;
    std::size_t i = 0;
    for (; i < r.size() && std::isalpha(uchar(r[i])); ++i)
        c = c * 26 + (std::toupper(uchar(r[i])) - 'A' + 1);
    return i == 0 || c > 1 << 20 ? -1 : c - 1;
}

// A date of ISO 8601 ("2024-03-01", "2024-03-01T13:45:00"): the day and its seconds.
std::optional<std::pair<QDate, int>> data_iso(std::string_view s) {
    const QString t = da_utf8(s);
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    int secondi = 0;
    if (t.size() > 11) {
        const QTime o = QTime::fromString(t.mid(11, 8), Qt::ISODate);
        if (o.isValid()) secondi = o.msecsSinceStartOfDay() / 1000;
    }
    return std::make_pair(d, secondi);
}

class foglio_xlsx : public gestore_xml {
  public:
    foglio_xlsx(const stringhe_xlsx& s, const std::vector<formato_numero>& f, bool d1904,
                righe_del_foglio& r)
        : stringhe(s), formati(f), data_1904(d1904), righe(r) {}

    void start_element(const orcus::sax_ns_parser_element& e) {
        const std::string_view n = e.name;
        if (n == "sheetData") {
            in_dati = true;
        } else if (in_dati && n == "row") {
            inizio_riga();
        } else if (in_dati && n == "c") {
            inizio_cella();
        } else if (in_cella && n == "v") {
            in_v = true;
        } else if (in_cella && n == "f") {
            formula = true;
        } else if (in_cella && n == "is") {
            in_is = true;
        } else if (in_is && n == "rPh") {
            in_fonetica = true;
        } else if (in_is && !in_fonetica && n == "t") {
            in_t = true;
        }
        attributi.clear();
    }
    void end_element(const orcus::sax_ns_parser_element& e) {
        const std::string_view n = e.name;
        if (n == "v")
            in_v = false;
        else if (n == "t")
            in_t = false;
        else if (n == "rPh")
            in_fonetica = false;
        else if (n == "is")
            in_is = false;
        else if (in_cella && n == "c")
            fine_cella();
        else if (in_dati && n == "row")
            fine_riga();
        else if (n == "sheetData")
            in_dati = false;
    }
    void characters(std::string_view s, bool) {
        if (in_v)
            valore += s;
        else if (in_t)
            testo += s;
    }
    // The header, when the sheet ended without row 1.
    void fine() {
        if (!intestazione_fatta) intestazione({});
    }

  private:
    void intestazione(std::vector<cella_foglio>&& prima) {
        intestazione_fatta = true;
        const std::vector<int> v = righe.intestazione(std::move(prima));
        if (v.empty()) throw fermata{};
        volute.imposta(v);
    }
    void inizio_riga() {
        const auto r = numero_di<qint64>(attr_o("r"));
        numero = r ? *r : numero + 1;
        if (numero <= ultima)
            throw rifiuto{QStringLiteral("file danneggiato (righe fuori ordine)")};
        if (numero > 1 && !intestazione_fatta) intestazione({});
        prossima = 0;
        celle.clear();
    }
    void inizio_cella() {
        const std::string_view r = attr_o("r");
        colonna = r.empty() ? prossima : colonna_da_riferimento(r);
        prossima = colonna + 1;
        tipo = attr_o("t");
        stile = numero_di<std::size_t>(attr_o("s")).value_or(0);
        in_cella = true;
        formula = in_is = in_t = in_v = in_fonetica = false;
        valore.clear();
        testo.clear();
    }
    void fine_cella() {
        in_cella = false;
        if (colonna < 0 || (numero != 1 && !volute.voluta(colonna))) return;
        cella_foglio c;
        c.colonna = colonna;
        if (tipo == "inlineStr") {
            c.testo = da_utf8(testo);
        } else if (tipo == "s") {
            const auto i = numero_di<std::size_t>(valore);
            const auto s = i ? stringhe.stringa(*i) : std::nullopt;
            if (!s) throw rifiuto{QStringLiteral("file danneggiato (testo condiviso mancante)")};
            c.testo = *s;
        } else if (tipo == "str") {
            c.testo = da_utf8(valore);
        } else if (tipo == "b") {
            if (valore.empty()) return;
            c.testo = valore == "1" || valore == "true" ? QStringLiteral("VERO")
                                                        : QStringLiteral("FALSO");
        } else if (tipo == "e") {
            c.come = cella_foglio::stato::errore;
            c.testo = errore_italiano(da_utf8(valore));
        } else if (valore.empty()) {
            if (!formula) return;
            c.come = cella_foglio::stato::senza_risultato;
        } else if (tipo == "d") {
            const auto d = data_iso(valore);
            if (!d) throw rifiuto{QStringLiteral("file danneggiato (data non valida)")};
            c.testo = testo_della_data(d->first, d->second, formato());
        } else {
            const auto v = numero_di<double>(valore);
            if (!v) throw rifiuto{QStringLiteral("file danneggiato (numero non valido)")};
            numero_nella_cella(c, *v, formato(), data_1904);
        }
        celle.push_back(std::move(c));
    }
    const formato_numero& formato() const {
        static const formato_numero generale;
        return stile < formati.size() ? formati[stile] : generale;
    }
    void fine_riga() {
        ultima = numero;
        if (numero == 1) {
            intestazione(std::move(celle));
        } else if (!celle.empty() && !righe.riga(numero, std::move(celle))) {
            throw fermata{};
        }
        celle.clear();
    }

    const stringhe_xlsx& stringhe;
    const std::vector<formato_numero>& formati;
    bool data_1904;
    righe_del_foglio& righe;
    colonne_volute volute;
    bool intestazione_fatta = false;

    qint64 numero = 0, ultima = 0;
    int colonna = 0, prossima = 0;
    std::vector<cella_foglio> celle;
    std::string tipo, valore, testo;
    std::size_t stile = 0;
    bool in_dati = false, in_cella = false, in_v = false, in_is = false, in_t = false,
         in_fonetica = false, formula = false;
};

void leggi_xlsx(archivio_zip& zip, const QString& voluto, righe_del_foglio& righe,
                lettura_foglio& l) {
    orcus::xmlns_repository spazi;
    const std::string radice = "_rels/.rels";
    relazioni_xlsx della_radice("");
    analizza(zip.estrai(radice), della_radice, spazi, radice);
    const relazione* documento = della_radice.di_tipo("/officeDocument");
    const std::string libro = documento ? documento->destinazione : std::string("xl/workbook.xml");

    libro_xlsx fogli;
    analizza(zip.estrai(libro), fogli, spazi, libro);
    relazioni_xlsx parti(libro);
    const std::string relazioni = relazioni_di(libro);
    analizza(zip.estrai(relazioni), parti, spazi, relazioni);
    for (const auto& f : fogli.fogli)
        l.fogli << f.first;

    const std::pair<QString, std::string>* scelto = nullptr;
    for (const auto& f : fogli.fogli)
        if (voluto.isEmpty() || f.first == voluto) {
            scelto = &f;
            break;
        }
    if (!scelto) return;
    l.foglio = scelto->first;
    const relazione* del_foglio = nullptr;
    for (const relazione& r : parti.voci)
        if (r.id == scelto->second) del_foglio = &r;
    if (!del_foglio) throw rifiuto{danneggiato(relazioni)};

    stili_xlsx stili;
    if (const relazione* r = parti.di_tipo("/styles"))
        if (const auto xml = zip.se_c_e(r->destinazione))
            analizza(*xml, stili, spazi, r->destinazione);
    stringhe_xlsx stringhe;
    if (const relazione* r = parti.di_tipo("/sharedStrings"))
        if (const auto xml = zip.se_c_e(r->destinazione))
            analizza(*xml, stringhe, spazi, r->destinazione);

    const std::vector<formato_numero> formati = stili.formati();
    foglio_xlsx foglio(stringhe, formati, fogli.data_1904, righe);
    analizza(zip.estrai(del_foglio->destinazione), foglio, spazi, del_foglio->destinazione);
    foglio.fine();
}

// ---- OpenDocument (.ods) ----------------------------------------------------------------------

// The namespaces an OpenDocument's elements are told by: given to the repository beforehand,
// the parser names them by these very pointers.
struct spazi_ods {
    static constexpr orcus::xmlns_id_t office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    static constexpr orcus::xmlns_id_t table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    static constexpr orcus::xmlns_id_t text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    static constexpr orcus::xmlns_id_t style = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
    static constexpr orcus::xmlns_id_t number =
        "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
    static constexpr orcus::xmlns_id_t calcext =
        "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
    explicit spazi_ods(orcus::xmlns_repository& r) {
        static constexpr orcus::xmlns_id_t tutti[] = {office, table,   text,   style,
                                                      number, calcext, nullptr};
        r.add_predefined_values(tutti);
    }
};

// The number styles and the cell styles that name them.
struct stili_ods {
    std::map<std::string, formato_numero> numeri;
    std::map<std::string, std::pair<std::string, std::string>> celle; // data style, parent

    const formato_numero* di_cella(const std::string& stile) const {
        std::string s = stile;
        for (int passi = 0; passi < 16 && !s.empty(); ++passi) {
            const auto c = celle.find(s);
            if (c == celle.end()) return nullptr;
            if (!c->second.first.empty()) {
                const auto n = numeri.find(c->second.first);
                return n == numeri.end() ? nullptr : &n->second;
            }
            s = c->second.second;
        }
        return nullptr;
    }
};

// Reads the styles of styles.xml, and of content.xml's automatic styles (given each event).
class lettore_stili_ods {
  public:
    lettore_stili_ods(stili_ods& s, const spazi_ods& n) : stili(s), ns(n) {}

    template <class A> void inizio(const orcus::sax_ns_parser_element& e, const A& attr) {
        if (e.ns == ns.style && e.name == "style") {
            if (attr("family", ns.style) == "table-cell")
                stili.celle[std::string(attr("name", ns.style))] = {
                    std::string(attr("data-style-name", ns.style)),
                    std::string(attr("parent-style-name", ns.style))};
            return;
        }
        if (e.ns != ns.number) return;
        const std::string_view n = e.name;
        if (n == "number-style" || n == "date-style" || n == "time-style" || n == "text-style" ||
            n == "percentage-style" || n == "currency-style" || n == "boolean-style") {
            in_stile = true;
            nome = std::string(attr("name", ns.style));
            f = formato_numero();
            f.codice = da_utf8(nome);
            di_data = n == "date-style" || n == "time-style";
            if (n == "text-style")
                f.t = formato_numero::tipo::testo;
            else if (di_data)
                f.t = formato_numero::tipo::data;
            else if (n == "number-style")
                f.t = formato_numero::tipo::generale;
            else
                non_previsto(n == "percentage-style" ? "percentuale"
                             : n == "currency-style" ? "valuta"
                                                     : "VERO/FALSO");
            return;
        }
        if (!in_stile) return;
        using p = formato_numero::pezzo;
        const bool lungo = attr("style", ns.number) == "long";
        if (n == "text") {
            in_testo = true;
            testo.clear();
        } else if (!di_data && n == "number" && f.t != formato_numero::tipo::altro) {
            const auto decimali = numero_di<int>(attr("decimal-places", ns.number));
            const int intere = numero_di<int>(attr("min-integer-digits", ns.number)).value_or(1);
            if (attr("grouping", ns.number) == "true") {
                non_previsto("con separatore delle migliaia");
            } else if (decimali || intere > 1) {
                f.t = formato_numero::tipo::cifre;
                f.decimali = decimali.value_or(0);
                f.cifre_intere = intere;
            }
        } else if (!di_data && (n == "scientific-number" || n == "fraction")) {
            non_previsto(n == "fraction" ? "frazione" : "scientifico");
        } else if (di_data && n == "day") {
            f.pezzi.push_back(p{'d', lungo ? 2 : 1, {}});
        } else if (di_data && n == "day-of-week") {
            f.pezzi.push_back(p{'d', lungo ? 4 : 3, {}});
        } else if (di_data && n == "month") {
            const bool nome_mese = attr("textual", ns.number) == "true";
            f.pezzi.push_back(p{'m', nome_mese ? (lungo ? 4 : 3) : (lungo ? 2 : 1), {}});
        } else if (di_data && n == "year") {
            f.pezzi.push_back(p{'y', lungo ? 4 : 2, {}});
        } else if (di_data && n == "hours") {
            f.pezzi.push_back(p{'h', lungo ? 2 : 1, {}});
        } else if (di_data && n == "minutes") {
            f.pezzi.push_back(p{'n', lungo ? 2 : 1, {}});
        } else if (di_data && n == "seconds") {
            if (numero_di<int>(attr("decimal-places", ns.number)).value_or(0) > 0)
                non_previsto("frazioni di secondo");
            f.pezzi.push_back(p{'s', lungo ? 2 : 1, {}});
        } else if (di_data &&
                   (n == "am-pm" || n == "era" || n == "quarter" || n == "week-of-year")) {
            non_previsto(n == "am-pm" ? "AM/PM" : "data");
        }
    }
    void fine(const orcus::sax_ns_parser_element& e) {
        if (e.ns != ns.number || !in_stile) return;
        const std::string_view n = e.name;
        if (n == "text") {
            in_testo = false;
            if (di_data)
                f.pezzi.push_back({0, 0, da_utf8(testo)});
            else if (!testo.empty() && f.t != formato_numero::tipo::testo)
                non_previsto("con testo");
        } else if (n.size() > 6 && n.substr(n.size() - 6) == "-style") {
            in_stile = false;
            stili.numeri[nome] = f;
        }
    }
    void caratteri(std::string_view s) {
        if (in_testo) testo += s;
    }

  private:
    void non_previsto(const char* come) {
        f.t = formato_numero::tipo::altro;
        f.codice = QString::fromUtf8(come);
    }
    stili_ods& stili;
    const spazi_ods& ns;
    bool in_stile = false, in_testo = false, di_data = false;
    std::string nome, testo;
    formato_numero f;
};

class stili_di_ods : public gestore_xml {
  public:
    stili_di_ods(stili_ods& s, const spazi_ods& n) : lettore(s, n) {}
    void start_element(const orcus::sax_ns_parser_element& e) {
        lettore.inizio(
            e, [this](std::string_view nome, orcus::xmlns_id_t ns) { return attr_o(nome, ns); });
        attributi.clear();
    }
    void end_element(const orcus::sax_ns_parser_element& e) { lettore.fine(e); }
    void characters(std::string_view s, bool) { lettore.caratteri(s); }

  private:
    lettore_stili_ods lettore;
};

// A time of ISO 8601 duration ("PT13H45M00S"): its seconds.
int secondi_iso(std::string_view s) {
    double ore = 0, minuti = 0, secondi = 0, n = 0;
    bool cifre = false;
    std::string numero;
    for (const char c : s) {
        if ((c >= '0' && c <= '9') || c == '.') {
            numero.push_back(c);
            cifre = true;
            continue;
        }
        if (cifre) n = numero_di<double>(numero).value_or(0);
        if (c == 'H')
            ore = n;
        else if (c == 'M')
            minuti = n;
        else if (c == 'S')
            secondi = n;
        numero.clear();
        cifre = false;
    }
    return int(std::llround(ore * 3600 + minuti * 60 + secondi)) % 86400;
}

class contenuto_ods : public gestore_xml {
  public:
    contenuto_ods(stili_ods& s, const spazi_ods& n, const QString& v, righe_del_foglio& r,
                  lettura_foglio& l)
        : stili(s), ns(n), lettore(s, n), voluto(v), righe(r), lettura(l) {}

    void start_element(const orcus::sax_ns_parser_element& e) {
        const auto a = [this](std::string_view nome, orcus::xmlns_id_t s) {
            return attr_o(nome, s);
        };
        if (e.ns == ns.office && e.name == "automatic-styles") in_stili = true;
        if (in_stili)
            lettore.inizio(e, a);
        else if (e.ns == ns.table && e.name == "table")
            inizio_tabella();
        else if (attiva && tabelle == 1)
            elemento_della_tabella(e);
        attributi.clear();
    }
    void end_element(const orcus::sax_ns_parser_element& e) {
        if (in_stili) {
            lettore.fine(e);
            if (e.ns == ns.office && e.name == "automatic-styles") in_stili = false;
            return;
        }
        if (e.ns == ns.table && e.name == "table") {
            if (--tabelle == 0 && attiva) {
                attiva = false;
                fine();
            }
        } else if (attiva && tabelle == 1) {
            fine_di_elemento(e);
        }
    }
    void characters(std::string_view s, bool) {
        if (in_stili)
            lettore.caratteri(s);
        else if (in_paragrafo > 0 && in_nota == 0)
            testo += s;
    }
    void fine() {
        if (scelta && !intestazione_fatta) intestazione({});
    }

  private:
    void inizio_tabella() {
        if (tabelle++ > 0) return; // a table inside a cell
        const QString nome = da_utf8(attr_o("name", ns.table));
        lettura.fogli << nome;
        if (scelta || !(voluto.isEmpty() || nome == voluto)) return;
        scelta = attiva = true;
        lettura.foglio = nome;
    }
    // The elements a table holds at any depth: columns, rows, cells and their paragraphs.
    void elemento_della_tabella(const orcus::sax_ns_parser_element& e) {
        const std::string_view n = e.name;
        if (e.ns == ns.table && n == "table-column") {
            const qint64 quante = std::clamp<qint64>(
                numero_di<qint64>(attr_o("number-columns-repeated", ns.table)).value_or(1), 1,
                1 << 20);
            const std::string di_colonna(attr_o("default-cell-style-name", ns.table));
            if (!di_colonna.empty())
                colonne.push_back({colonne_viste, colonne_viste + quante, di_colonna});
            colonne_viste += quante;
        } else if (e.ns == ns.table && n == "table-row") {
            ripetute = std::max<qint64>(
                1, numero_di<qint64>(attr_o("number-rows-repeated", ns.table)).value_or(1));
            stile_riga = std::string(attr_o("default-cell-style-name", ns.table));
            colonna = 0;
            celle.clear();
        } else if (e.ns == ns.table && (n == "table-cell" || n == "covered-table-cell")) {
            inizio_cella();
        } else if (e.ns == ns.office && n == "annotation") {
            ++in_nota;
        } else if (in_cella && in_nota == 0 && e.ns == ns.text) {
            if (n == "p" || n == "h") {
                if (paragrafi++ > 0) testo += '\n';
                ++in_paragrafo;
            } else if (n == "s") {
                testo.append(std::size_t(std::clamp(
                                 numero_di<int>(attr_o("c", ns.text)).value_or(1), 1, 1000)),
                             ' ');
            } else if (n == "tab") {
                testo += '\t';
            } else if (n == "line-break") {
                testo += '\n';
            }
        }
    }
    void fine_di_elemento(const orcus::sax_ns_parser_element& e) {
        const std::string_view n = e.name;
        if (e.ns == ns.table && n == "table-row") {
            fine_riga();
        } else if (e.ns == ns.table && (n == "table-cell" || n == "covered-table-cell")) {
            fine_cella();
        } else if (e.ns == ns.office && n == "annotation") {
            --in_nota;
        } else if (e.ns == ns.text && (n == "p" || n == "h") && in_paragrafo > 0 && in_nota == 0) {
            --in_paragrafo;
        }
    }
    void inizio_cella() {
        in_cella = true;
        ripetuta = std::clamp<qint64>(
            numero_di<qint64>(attr_o("number-columns-repeated", ns.table)).value_or(1), 1, 1 << 20);
        tipo = attr_o("value-type", ns.office);
        valore = attr_o("value", ns.office);
        data = attr_o("date-value", ns.office);
        ora = attr_o("time-value", ns.office);
        vero = attr_o("boolean-value", ns.office);
        const std::string* s = attr("string-value", ns.office);
        stringa = s ? std::optional<std::string>(*s) : std::nullopt;
        formula = attr("formula", ns.table) != nullptr;
        errore = attr_o("value-type", ns.calcext) == "error";
        stile = attr_o("style-name", ns.table);
        testo.clear();
        paragrafi = 0;
        in_paragrafo = 0;
    }
    const formato_numero& formato(qint64 c) const {
        static const formato_numero generale;
        const formato_numero* f = nullptr;
        if (!stile.empty()) f = stili.di_cella(stile);
        if (!f && stile.empty()) {
            for (const auto& [da, a, s] : colonne)
                if (c >= da && c < a) {
                    f = stili.di_cella(s);
                    break;
                }
            if (!f && !stile_riga.empty()) f = stili.di_cella(stile_riga);
        }
        return f ? *f : generale;
    }
    // The cell of column c as the spreadsheet shows it; false when it is empty.
    bool cella(qint64 c, cella_foglio& fuori) const {
        fuori.colonna = int(c);
        if (errore || (formula && tipo == "string" && nome_di_errore(stringa ? *stringa : testo))) {
            fuori.come = cella_foglio::stato::errore;
            fuori.testo = errore_italiano(da_utf8(stringa && !stringa->empty() ? *stringa : testo));
            return true;
        }
        if (tipo == "float" || tipo == "percentage" || tipo == "currency") {
            const auto v = numero_di<double>(valore);
            if (!v)
                throw rifiuto{
                    QStringLiteral("file danneggiato (numero non valido in content.xml)")};
            numero_nella_cella(fuori, *v, formato(c), false);
        } else if (tipo == "date") {
            const auto d = data_iso(data);
            if (!d)
                throw rifiuto{QStringLiteral("file danneggiato (data non valida in content.xml)")};
            fuori.testo = testo_della_data(d->first, d->second, formato(c));
        } else if (tipo == "time") {
            const formato_numero& f = formato(c);
            formato_numero ore;
            if (f.t != formato_numero::tipo::data) ore = formato_da_codice(u"hh:mm:ss");
            fuori.testo = testo_della_data(QDate(1899, 12, 30), secondi_iso(ora),
                                           f.t == formato_numero::tipo::data ? f : ore);
        } else if (tipo == "boolean") {
            fuori.testo = vero == "true" ? QStringLiteral("VERO") : QStringLiteral("FALSO");
        } else if (tipo == "string" || (tipo.empty() && !testo.empty())) {
            fuori.testo = da_utf8(stringa ? *stringa : testo);
        } else if (formula) {
            fuori.come = cella_foglio::stato::senza_risultato;
        } else {
            return false;
        }
        return fuori.come != cella_foglio::stato::letta || !fuori.testo.isEmpty();
    }
    void fine_cella() {
        in_cella = false;
        const qint64 da = colonna, a = std::min<qint64>(colonna + ripetuta, 1 << 20);
        colonna = a;
        if (numero_riga + 1 == 1) {
            // The header keeps every column, up to a bound on what a repetition makes.
            for (qint64 c = da; c < a && c < da + 16384; ++c) {
                cella_foglio x;
                if (!cella(c, x)) return;
                celle.push_back(std::move(x));
            }
            return;
        }
        for (const int c : volute.tutte()) {
            if (c < da || c >= a) continue;
            cella_foglio x;
            if (!cella(c, x)) return;
            celle.push_back(std::move(x));
        }
    }
    void intestazione(std::vector<cella_foglio>&& c) {
        intestazione_fatta = true;
        const std::vector<int> v = righe.intestazione(std::move(c));
        if (v.empty()) throw fermata{};
        volute.imposta(v);
    }
    void fine_riga() {
        qint64 k = 0;
        if (numero_riga == 0) {
            std::vector<cella_foglio> tutte = celle;
            intestazione(std::move(tutte));
            k = 1;
            std::vector<cella_foglio> soltanto;
            for (cella_foglio& c : celle)
                if (volute.voluta(c.colonna)) soltanto.push_back(std::move(c));
            celle = std::move(soltanto);
        }
        // An empty row, however many times repeated, only moves the count.
        for (; k < ripetute && !celle.empty(); ++k)
            if (!righe.riga(numero_riga + k + 1, std::vector<cella_foglio>(celle))) throw fermata{};
        numero_riga += ripetute;
        celle.clear();
    }

    stili_ods& stili;
    const spazi_ods& ns;
    lettore_stili_ods lettore;
    const QString& voluto;
    righe_del_foglio& righe;
    lettura_foglio& lettura;
    colonne_volute volute;

    bool in_stili = false, attiva = false, scelta = false, intestazione_fatta = false;
    int tabelle = 0;
    struct colonna_ods {
        qint64 da, a;
        std::string stile;
    };
    std::vector<colonna_ods> colonne;
    qint64 colonne_viste = 0, numero_riga = 0, ripetute = 1, colonna = 0, ripetuta = 1;
    std::string stile_riga;
    std::vector<cella_foglio> celle;

    bool in_cella = false, formula = false, errore = false;
    int in_nota = 0, in_paragrafo = 0, paragrafi = 0;
    std::string tipo, valore, data, ora, vero, stile, testo;
    std::optional<std::string> stringa;
};

void leggi_ods(archivio_zip& zip, const QString& voluto, righe_del_foglio& righe,
               lettura_foglio& l) {
    if (const auto manifesto = zip.se_c_e("META-INF/manifest.xml"))
        if (manifesto->find("encryption-data") != std::string::npos)
            throw rifiuto{QStringLiteral("è protetto da una password: il programma non lo legge, "
                                         "salvalo senza password")};
    orcus::xmlns_repository spazi;
    const spazi_ods ns(spazi);
    stili_ods stili;
    if (const auto xml = zip.se_c_e("styles.xml")) {
        stili_di_ods s(stili, ns);
        analizza(*xml, s, spazi, "styles.xml");
    }
    contenuto_ods contenuto(stili, ns, voluto, righe, l);
    analizza(zip.estrai("content.xml"), contenuto, spazi, "content.xml");
    contenuto.fine();
}

// ---- Compound files (.xls, encrypted documents) -----------------------------------------------

bool ha_nome_utf16(const QByteArray& dati, const char* nome) {
    QByteArray utf16;
    for (const char* p = nome; *p; ++p) {
        utf16.append(*p);
        utf16.append('\0');
    }
    return dati.contains(utf16);
}

QString rifiuto_composto(const QByteArray& dati) {
    if (ha_nome_utf16(dati, "EncryptedPackage") || ha_nome_utf16(dati, "EncryptionInfo"))
        return QStringLiteral("è protetto da una password: il programma non lo legge, salvalo "
                              "senza password");
    if (ha_nome_utf16(dati, "Workbook") || ha_nome_utf16(dati, "Book"))
        return QStringLiteral("è un foglio di Excel 97-2003 (.xls), che il programma non legge: "
                              "salvalo come .xlsx o .ods");
    return QStringLiteral("non è un foglio di calcolo .xlsx o .ods");
}

} // namespace

lettura_foglio leggi_foglio(const QByteArray& dati, const QString& foglio, qint64 byte_massimi,
                            righe_del_foglio& righe) {
    lettura_foglio l;
    if (dati.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        l.errore = rifiuto_composto(dati);
        return l;
    }
    try {
        archivio_zip zip(dati, byte_massimi);
        zip.apri();
        if (zip.cifrata())
            throw rifiuto{QStringLiteral("è protetto da una password: il programma non lo "
                                         "legge, salvalo senza password")};
        if (zip.voce("mimetype")) {
            const std::string tipo = zip.estrai("mimetype");
            if (tipo.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) != 0)
                throw rifiuto{QStringLiteral("non è un foglio di calcolo .xlsx o .ods")};
            leggi_ods(zip, foglio, righe, l);
        } else if (zip.voce("[Content_Types].xml")) {
            const std::string tipi = zip.estrai("[Content_Types].xml");
            if (tipi.find("spreadsheetml") == std::string::npos &&
                tipi.find("ms-excel") == std::string::npos)
                throw rifiuto{QStringLiteral("non è un foglio di calcolo .xlsx o .ods")};
            leggi_xlsx(zip, foglio, righe, l);
        } else {
            throw rifiuto{QStringLiteral("non è un foglio di calcolo .xlsx o .ods")};
        }
        if (l.foglio.isEmpty())
            l.errore = l.fogli.isEmpty() ? QStringLiteral("il file non ha fogli")
                                         : QStringLiteral("non ha il foglio \"") + foglio +
                                               QStringLiteral("\": i suoi fogli sono ") +
                                               l.fogli.join(QStringLiteral(", "));
    } catch (const fermata&) {
    } catch (const rifiuto& r) {
        l.errore = r.messaggio;
    } catch (const std::bad_alloc&) {
        l.errore = QStringLiteral("memoria insufficiente per leggere il file");
    }
    return l;
}
