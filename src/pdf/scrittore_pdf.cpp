#include "scrittore_pdf.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace {

// The longest number scrivi_numero writes.
constexpr int cifre_massime = 64;

// A number as PDF writes it: fixed point, at most `decimali` decimals, no trailing zeros,
// whatever the locale; at p, which has room for cifre_massime characters. Gives the end.
char* scrivi_numero(char* p, double v, int decimali = 4) {
    if (!std::isfinite(v)) v = 0;
    // Whole pixels, most numbers of a page, as they are: v times the power is exact here.
    if (decimali <= 4 && std::abs(v) < 1e11 && v == std::trunc(v))
        return std::to_chars(p, p + cifre_massime, (long long)v).ptr;
    static constexpr double potenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    decimali = std::clamp(decimali, 0, 10);
    const double potenza = potenze[decimali];
    double r = std::round(v * potenza) / potenza;
    if (r == 0) r = 0; // no "-0"
    if (std::abs(r) < 1e15 && r == std::floor(r))
        return std::to_chars(p, p + cifre_massime, (long long)r).ptr;
    auto [fine, e] = std::to_chars(p, p + cifre_massime, r, std::chars_format::fixed, decimali);
    if (e != std::errc()) {
        *p = '0';
        return p + 1;
    }
    while (fine > p && fine[-1] == '0')
        --fine;
    if (fine > p && fine[-1] == '.') --fine;
    return fine;
}

void aggiungi(QByteArray& b, double v, int decimali = 4) {
    char testo[cifre_massime];
    b.append(testo, scrivi_numero(testo, v, decimali) - testo);
}

// An operator's text put together on the stack and appended at once: a list job's pages are
// millions of short pieces.
class riga_pdf {
  public:
    riga_pdf& operator<<(double v) {
        p = scrivi_numero(p, v);
        return *this;
    }
    riga_pdf& operator<<(int v) {
        p = std::to_chars(p, p + cifre_massime, v).ptr;
        return *this;
    }
    riga_pdf& operator<<(char c) {
        *p++ = c;
        return *this;
    }
    template <std::size_t n> riga_pdf& operator<<(const char (&testo)[n]) {
        static_assert(n <= cifre_massime);
        std::memcpy(p, testo, n - 1);
        p += n - 1;
        return *this;
    }
    // Room for at least this many more pieces, each a number or a literal.
    static constexpr int pezzi = 12;
    void in(QByteArray& b) const { b.append(testo, p - testo); }

  private:
    char testo[pezzi * cifre_massime];
    char* p = testo;
};

// A value as aggiungi writes it with four decimals.
double in_decimi_di_millesimo(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0 : r;
}

void aggiungi(QByteArray& b, int v) {
    char testo[16];
    const auto [fine, e] = std::to_chars(testo, testo + sizeof testo, v);
    b.append(testo, int(fine - testo));
}

void riferimento(QByteArray& b, int numero) {
    aggiungi(b, numero);
    b.append(" 0 R");
}

void esadecimale(QByteArray& b, std::uint32_t v, int cifre) {
    static constexpr char cifra[] = "0123456789ABCDEF";
    char testo[8];
    cifre = std::clamp(cifre, 0, 8);
    for (int i = 0; i < cifre; ++i)
        testo[i] = cifra[(v >> (4 * (cifre - 1 - i))) & 0xF];
    b.append(testo, cifre);
}

QByteArray impronta(const QByteArray& a, const QByteArray& b = {}) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(a);
    h.addData(QByteArrayView("\0", 1));
    h.addData(b);
    return h.result();
}

void componenti(QByteArray& b, colore_pdf c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), bl = int(c & 0xFF);
    if (r == g && g == bl) {
        aggiungi(b, r / 255.0);
        return;
    }
    aggiungi(b, r / 255.0);
    b.append(' ');
    aggiungi(b, g / 255.0);
    b.append(' ');
    aggiungi(b, bl / 255.0);
}

bool grigio(colore_pdf c) {
    return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
}

// A glyph's width as the W array gives it, in thousandths of the em; the glyph runs are
// placed from the same number, so the text lands where it was measured.
int larghezza_w(const faccia_font& f, std::uint32_t g) {
    return int(std::lround(f.avanzamento(g) * 1000.0 / f.metriche().unita_em));
}

constexpr double infinito = std::numeric_limits<double>::infinity();

// A row of at least this many bars goes out as glyphs; fewer stay boxes.
constexpr std::size_t barre_in_testo = 4;
// Below this a whole number of pixels is one a glyph can carry exactly.
constexpr double pixel_massimi_barre = 1e7;

bool intero_per_barre(double v) {
    return v == std::trunc(v) && std::abs(v) < pixel_massimi_barre;
}

// The byte of a bar font's index-th glyph: the printable characters first, which a literal
// string carries as they are, then the others.
std::uint8_t byte_del_glifo(int indice) {
    static const std::array<std::uint8_t, 256> ordine = [] {
        std::array<std::uint8_t, 256> o{};
        int n = 0;
        const auto stampabile = [](int c) {
            return c > ' ' && c < 127 && c != '(' && c != ')' && c != '\\';
        };
        for (int c = 0; c < 256; ++c)
            if (stampabile(c)) o[std::size_t(n++)] = std::uint8_t(c);
        for (int c = 0; c < 256; ++c)
            if (!stampabile(c)) o[std::size_t(n++)] = std::uint8_t(c);
        return o;
    }();
    return ordine[std::size_t(indice)];
}

void byte_in_stringa(QByteArray& b, std::uint8_t c) {
    if (c > ' ' && c < 127 && c != '(' && c != ')' && c != '\\') {
        b.append(char(c));
        return;
    }
    const char ottale[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                           char('0' + (c & 7))};
    b.append(ottale, 4);
}

// A text string of any characters: otherwise UTF-16 with its byte order mark, in hexadecimal.
QByteArray testo_pdf(const QString& t) {
    // Printable ASCII as a literal string (the same in PDFDocEncoding), a third of the bytes:
    // every code text of a list job carries one.
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u' ' && c <= u'~'; })) {
        QByteArray b("(");
        for (const QChar c : t) {
            if (c == u'(' || c == u')' || c == u'\\') b.append('\\');
            b.append(char(c.unicode()));
        }
        b.append(')');
        return b;
    }
    QByteArray b("<FEFF");
    for (const QChar c : t)
        b.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    b.append('>');
    return b;
}

} // namespace

// One deflate stream for the whole document, reset for each PDF stream: starting zlib afresh
// for each small stream costs more than compressing it.
struct scrittore_pdf::compressore {
    z_stream z{};
    bool pronto = false;
    compressore() { pronto = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~compressore() {
        if (pronto) deflateEnd(&z);
    }
    compressore(const compressore&) = delete;
    compressore& operator=(const compressore&) = delete;
    // The data deflated; empty when that fails.
    QByteArray comprimi(const QByteArray& dati) {
        if (!pronto || deflateReset(&z) != Z_OK) return {};
        QByteArray compresso(qsizetype(deflateBound(&z, uLong(dati.size()))), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
        z.avail_in = uInt(dati.size());
        z.next_out = reinterpret_cast<Bytef*>(compresso.data());
        z.avail_out = uInt(compresso.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) return {};
        compresso.resize(qsizetype(z.total_out));
        return compresso;
    }
};

// A finished page's content with its digest and its deflated bytes, made on threads of the
// writer's own while the next pages are drawn: on a list of different codes they are a good
// part of the work. The pages go out in their order, before anything else is numbered or
// written, so the file is the same byte for byte.
struct scrittore_pdf::pagina_di_fondo {
    QByteArray contenuto, chiave, compresso;
    QByteArray risorse;     // the page's resource dictionary
    QByteArray dizionario;  // the page's dictionary up to its resources' reference
    bool compressa = false; // compresso made (empty when deflating failed)
    bool presa = false;     // a thread works on it
    bool fatta = false;
};

class scrittore_pdf::filo_di_fondo {
  public:
    // A few threads, fewer on a small machine; the pages waiting are at most twice as many.
    filo_di_fondo() {
        const unsigned processori = std::thread::hardware_concurrency();
        const unsigned n = std::clamp(processori > 1 ? processori - 1 : 1u, 1u, 2u);
        massimo = 2 * n;
        try {
            for (unsigned i = 0; i < n; ++i)
                fili.emplace_back([this] { ciclo(); });
        } catch (...) {
            ferma();
            throw;
        }
    }
    ~filo_di_fondo() { ferma(); }
    filo_di_fondo(const filo_di_fondo&) = delete;
    filo_di_fondo& operator=(const filo_di_fondo&) = delete;

    void affida(std::unique_ptr<pagina_di_fondo> p) {
        {
            const std::lock_guard<std::mutex> l(guardia);
            coda.push_back(std::move(p));
        }
        da_fare.notify_one();
    }
    bool vuota() const { return coda.empty(); } // only the writer's thread changes its length
    bool piena() const { return coda.size() >= massimo; }
    // The oldest page given, once it is done.
    std::unique_ptr<pagina_di_fondo> riprendi() {
        std::unique_lock<std::mutex> l(guardia);
        in_attesa = true;
        finita.wait(l, [this] { return coda.front()->fatta; });
        in_attesa = false;
        std::unique_ptr<pagina_di_fondo> p = std::move(coda.front());
        coda.pop_front();
        return p;
    }

  private:
    void ciclo() {
        std::unique_lock<std::mutex> l(guardia);
        for (;;) {
            pagina_di_fondo* p = nullptr;
            da_fare.wait(l, [&] {
                const auto libera =
                    std::find_if(coda.begin(), coda.end(), [](const auto& q) { return !q->presa; });
                if (libera != coda.end()) p = libera->get();
                return basta || p;
            });
            if (basta) return;
            p->presa = true;
            l.unlock();
            elabora(*p, zlib_del_filo());
            l.lock();
            p->fatta = true;
            // Woken only when it waits: most pages are done long before they are asked for.
            if (in_attesa) finita.notify_one();
        }
    }
    // Each thread its own deflate stream.
    static compressore& zlib_del_filo() {
        thread_local compressore z;
        return z;
    }
    void ferma() {
        {
            const std::lock_guard<std::mutex> l(guardia);
            basta = true;
        }
        da_fare.notify_all();
        for (std::thread& f : fili)
            f.join();
        fili.clear();
    }

    std::mutex guardia;
    std::condition_variable da_fare;                   // the threads wait for a page
    std::condition_variable finita;                    // the writer waits for the oldest
    bool in_attesa = false;                            // the writer waits
    std::deque<std::unique_ptr<pagina_di_fondo>> coda; // in the pages' order
    std::size_t massimo = 2;
    bool basta = false;
    std::vector<std::thread> fili;
};

struct scrittore_pdf::corsa_glifi {
    bool attiva = false;
    int faccia = -1;
    double corpo = 0;
    colore_pdf colore = 0;
    double x = 0;
    double y = 0;
    double penna = 0; // where the PDF's pen stands after the last glyph
    QByteArray tj;
    bool esadecimale_aperta = false;
};

struct scrittore_pdf::flusso {
    QByteArray byte;
    std::set<int> facce;
    std::set<int> moduli;
    std::int64_t riempimento = -1; // the fill colour set, -1 when not known
    std::int64_t tratto = -1;
    double spessore = -1;
    bool estremi_quadri = false;
    double riquadro[4] = {infinito, infinito, -infinito, -infinito};
    corsa_glifi corsa;
    // Boxes one after another are drawn each from the last one's corner (q ... cm, Q at the
    // end of the run): a label's bars then repeat the same few steps, which compress to
    // little, where their places on the page would each be a number of its own.
    bool catena = false;
    double catena_x = 0, catena_y = 0;
    std::int64_t riempimento_prima = -1; // the fill colour before the run's q
    std::set<int> fonti_barre;
    // The forms placed on a page that has content of its own, kept to go at its end as one
    // form: a list's labels place their fixed parts on the same spots page after page.
    QByteArray posate;
    std::set<int> moduli_posati;
    double riquadro_posate[4] = {infinito, infinito, -infinito, -infinito};
    // Boxes of whole pixels on one row, of one height and colour, left to right: a symbol's
    // bars, kept until the row ends to go out as one string of the bars' glyphs.
    struct {
        bool attiva = false;
        int y = 0, altezza = 0;
        colore_pdf colore = 0;
        std::vector<std::pair<int, int>> barre; // x and width
    } barre;
};

scrittore_pdf::scrittore_pdf(QIODevice& u, double d)
    : uscita(u), punti_per_pollice(d > 0 ? d : 1200), gruppo(std::make_unique<flusso>()),
      zlib(std::make_unique<compressore>()) {
    posizioni.push_back({0, 0, 0}); // object 0, the head of the free list
    if (!uscita.isWritable()) {
        guasto(QStringLiteral("Il file PDF non è aperto in scrittura."));
        return;
    }
    // A binary comment, so that transfers treat the file as binary.
    scrivi(QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
    const int catalogo_pdf = nuovo_oggetto();
    const int albero = nuovo_oggetto();
    QByteArray c("<</Type/Catalog/Pages ");
    riferimento(c, albero);
    c.append(">>");
    scrivi_oggetto(catalogo_pdf, c);
}

scrittore_pdf::~scrittore_pdf() = default;

void scrittore_pdf::guasto(const QString& motivo) {
    if (errore_.isEmpty()) errore_ = motivo;
}

namespace {
constexpr qsizetype tampone_massimo = 65536;
// An object stream goes out at this many objects, or bytes.
constexpr std::size_t oggetti_per_flusso = 200;
constexpr qsizetype byte_per_flusso = 65536;
} // namespace

void scrittore_pdf::scrivi(const char* dati, qint64 n) {
    completa_pagine();
    if (!errore_.isEmpty() || n == 0) return;
    tampone.append(dati, qsizetype(n));
    scritti += n;
    if (tampone.size() >= tampone_massimo) svuota_tampone();
}

void scrittore_pdf::svuota_tampone() {
    if (!errore_.isEmpty() || tampone.isEmpty()) return;
    const qint64 n = tampone.size();
    const qint64 fatti = uscita.write(tampone.constData(), n);
    tampone.clear();
    if (fatti != n) {
        // A short write with no error of its own still says what happened.
        const QString perche = fatti >= 0
                                   ? QStringLiteral("scritti %1 byte di %2").arg(fatti).arg(n)
                                   : uscita.errorString();
        guasto(QStringLiteral("Scrittura del PDF non riuscita: %1").arg(perche));
    }
}

int scrittore_pdf::nuovo_oggetto() {
    completa_pagine();
    posizioni.push_back({});
    return int(posizioni.size() - 1);
}

void scrittore_pdf::inizia_oggetto(int numero) {
    posizioni[std::size_t(numero)] = {scritti, 0, 0};
    QByteArray t;
    aggiungi(t, numero);
    t.append(" 0 obj\n");
    scrivi(t);
}

void scrittore_pdf::scrivi_oggetto(int numero, const QByteArray& corpo) {
    completa_pagine();
    if (!errore_.isEmpty()) return;
    aggiungi(oggetti_indice, numero);
    oggetti_indice.append(' ');
    aggiungi(oggetti_indice, int(oggetti_corpi.size()));
    oggetti_indice.append(' ');
    oggetti_corpi.append(corpo);
    oggetti_corpi.append('\n');
    oggetti_in_attesa.push_back(numero);
    if (oggetti_in_attesa.size() >= oggetti_per_flusso || oggetti_corpi.size() >= byte_per_flusso)
        svuota_oggetti();
}

void scrittore_pdf::svuota_oggetti() {
    if (oggetti_in_attesa.empty()) return;
    const int n = nuovo_oggetto();
    QByteArray d("/Type/ObjStm/N ");
    aggiungi(d, int(oggetti_in_attesa.size()));
    d.append("/First ");
    aggiungi(d, int(oggetti_indice.size()));
    for (std::size_t i = 0; i < oggetti_in_attesa.size(); ++i)
        posizioni[std::size_t(oggetti_in_attesa[i])] = {-1, n, int(i)};
    scrivi_flusso(n, d, oggetti_indice + oggetti_corpi);
    oggetti_indice.clear();
    oggetti_corpi.clear();
    oggetti_in_attesa.clear();
}

void scrittore_pdf::scrivi_flusso(int numero, const QByteArray& dizionario,
                                  const QByteArray& dati) {
    scrivi_flusso(numero, dizionario, dati, zlib->comprimi(dati));
}

void scrittore_pdf::scrivi_flusso(int numero, const QByteArray& dizionario, const QByteArray& dati,
                                  const QByteArray& compresso) {
    const bool compressi = !compresso.isEmpty() && compresso.size() + 20 < dati.size();
    const QByteArray& corpo = compressi ? compresso : dati;
    QByteArray d("<<");
    d.append(dizionario);
    d.append("/Length ");
    aggiungi(d, int(corpo.size()));
    if (compressi) d.append("/Filter/FlateDecode");
    d.append(">>\nstream\n");
    inizia_oggetto(numero);
    scrivi(d);
    scrivi(corpo);
    scrivi("\nendstream\nendobj\n", 18);
}

int scrittore_pdf::condiviso(std::unordered_map<QByteArray, int>& gia, const QByteArray& chiave) {
    const auto i = gia.find(chiave);
    return i == gia.end() ? 0 : i->second;
}

QByteArray scrittore_pdf::risorse(const flusso& f) const {
    QByteArray r("<<");
    if (!f.facce.empty() || !f.fonti_barre.empty()) {
        r.append("/Font<<");
        for (const int k : f.facce) {
            r.append("/F");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, oggetti_facce[std::size_t(k)]);
        }
        for (const int k : f.fonti_barre) {
            r.append("/B");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, fonti_barre[std::size_t(k)].oggetto);
        }
        r.append(">>");
    }
    if (!f.moduli.empty()) {
        r.append("/XObject<<");
        for (const int k : f.moduli) {
            r.append("/X");
            aggiungi(r, k);
            r.append(' ');
            riferimento(r, oggetti_moduli[std::size_t(k)]);
        }
        r.append(">>");
    }
    r.append(">>");
    return r;
}

int scrittore_pdf::oggetto_risorse(const QByteArray& r) {
    const QByteArray chiave = impronta(r);
    if (const int n = condiviso(risorse_scritte, chiave)) return n;
    const int n = nuovo_oggetto();
    scrivi_oggetto(n, r);
    risorse_scritte.emplace(chiave, n);
    ++numeri.risorse;
    return n;
}

scrittore_pdf::flusso& scrittore_pdf::corrente() {
    return profondita > 0 ? *gruppo : *pagina;
}

bool scrittore_pdf::pronto() {
    if (!fine() || finito) return false;
    if (profondita == 0 && !aperta) {
        guasto(QStringLiteral("Disegno fuori da una pagina del PDF."));
        return false;
    }
    return true;
}

void scrittore_pdf::estendi(flusso& f, double x1, double y1, double x2, double y2) {
    f.riquadro[0] = std::min({f.riquadro[0], x1, x2});
    f.riquadro[1] = std::min({f.riquadro[1], y1, y2});
    f.riquadro[2] = std::max({f.riquadro[2], x1, x2});
    f.riquadro[3] = std::max({f.riquadro[3], y1, y2});
}

void scrittore_pdf::colore_riempimento(flusso& f, colore_pdf c) {
    if (f.riempimento == std::int64_t(c)) return;
    componenti(f.byte, c);
    f.byte.append(grigio(c) ? " g\n" : " rg\n");
    f.riempimento = c;
}

void scrittore_pdf::usa_faccia(flusso& f, int k) {
    if (oggetti_facce.size() <= std::size_t(k)) oggetti_facce.resize(std::size_t(k) + 1, 0);
    if (oggetti_facce[std::size_t(k)] == 0) {
        oggetti_facce[std::size_t(k)] = nuovo_oggetto();
        ++numeri.facce;
    }
    f.facce.insert(k);
}

void scrittore_pdf::chiudi_catena(flusso& f) {
    scarica_barre(f);
    if (!f.catena) return;
    f.byte.append("Q\n");
    f.catena = false;
    // What the run set inside its q is undone by its Q.
    f.riempimento = f.riempimento_prima;
}

void scrittore_pdf::chiudi_corsa(flusso& f) {
    corsa_glifi& c = f.corsa;
    if (!c.attiva) return;
    chiudi_catena(f);
    QByteArray& b = f.byte;
    riga_pdf r;
    r << "BT /F" << c.faccia << ' ' << c.corpo << " Tf 1 0 0 -1 " << c.x << ' ' << c.y << " Tm[";
    r.in(b);
    b.append(c.tj);
    if (c.esadecimale_aperta) b.append('>');
    b.append("]TJ ET\n");
    c = corsa_glifi();
}

void scrittore_pdf::inizia_pagina(double larghezza, double altezza) {
    if (aperta) fine_pagina();
    if (!fine() || finito) return;
    aperta = true;
    pagina = std::make_unique<flusso>();
    // Pages of one job are much alike: the room of the last one spares growing it anew.
    pagina->byte.reserve(byte_ultima_pagina);
    larghezza_pagina = larghezza;
    altezza_pagina = altezza;
}

QByteArray scrittore_pdf::trasformazione_pagina(double punto) const {
    QByteArray cm;
    const auto numeri = [&cm](std::initializer_list<double> v, int decimali) {
        for (const double x : v) {
            aggiungi(cm, x, decimali);
            cm.append(' ');
        }
    };
    if (!pagine_girate) {
        // (x, y) -> (x + sx, y + sy) on the paper, y upwards from its height.
        numeri({punto, 0, 0, -punto}, 10);
        numeri({scostamento_x * punto, (altezza_pagina - scostamento_y) * punto}, 4);
    } else {
        // Turned a quarter anticlockwise: the grid's x runs up the paper from a whole pixel
        // near its bottom edge, its y to the right: (x, y) -> (y + sx, K - x + sy).
        const double k = std::round(larghezza_pagina);
        numeri({0, punto, punto, 0}, 10);
        numeri({scostamento_x * punto, (larghezza_pagina - k - scostamento_y) * punto}, 4);
    }
    cm.append("cm\n");
    return cm;
}

void scrittore_pdf::fine_pagina() {
    if (!aperta) return;
    aperta = false;
    flusso& f = *pagina;
    chiudi_corsa(f);
    chiudi_catena(f);
    posa_moduli(f);
    const double punto = 72.0 / punti_per_pollice;
    auto p = std::make_unique<pagina_di_fondo>();
    // Pixels, y downwards, to points: one transformation for the whole page.
    p->contenuto = trasformazione_pagina(punto);
    p->contenuto.reserve(p->contenuto.size() + f.byte.size());
    p->contenuto.append(f.byte);
    byte_ultima_pagina = f.byte.size();
    p->risorse = risorse(f);
    // Points to three decimals, as the page's millimetres give them.
    p->dizionario = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 ";
    aggiungi(p->dizionario, (pagine_girate ? altezza_pagina : larghezza_pagina) * punto, 3);
    p->dizionario.append(' ');
    aggiungi(p->dizionario, (pagine_girate ? larghezza_pagina : altezza_pagina) * punto, 3);
    p->dizionario.append("]/Resources ");
    pagina.reset();
    ++numeri.pagine;
    // A small page (labels placed as forms) is done here: handing it over costs more than it
    // saves, and a page like one before is then never compressed at all.
    constexpr qsizetype pagina_da_affidare = 16384;
    if (p->contenuto.size() < pagina_da_affidare || !avvia_sfondo()) {
        completa_pagine(); // the pages before it go first
        p->chiave = impronta(p->contenuto);
        scrivi_pagina(*p);
        return;
    }
    // The oldest out first when enough wait, so that drawing runs ahead of them by little.
    if (sfondo->piena()) completa_pagine(1);
    sfondo->affida(std::move(p));
}

bool scrittore_pdf::avvia_sfondo() {
    if (sfondo) return true;
    try {
        sfondo = std::make_unique<filo_di_fondo>();
    } catch (const std::system_error&) {
        return false; // no thread to be had: the pages are made here
    }
    return true;
}

void scrittore_pdf::completa_pagine(std::size_t quante) {
    // What a page writes numbers and writes nothing of the pages after it.
    if (!sfondo || scrivendo) return;
    scrivendo = true;
    for (std::size_t i = 0; i < quante && !sfondo->vuota(); ++i)
        scrivi_pagina(*sfondo->riprendi());
    scrivendo = false;
}

void scrittore_pdf::elabora(pagina_di_fondo& p, compressore& z) {
    p.chiave = impronta(p.contenuto);
    p.compresso = z.comprimi(p.contenuto);
    p.compressa = true;
}

void scrittore_pdf::scrivi_pagina(const pagina_di_fondo& p) {
    int n_contenuto = condiviso(contenuti_scritti, p.chiave);
    if (n_contenuto == 0) {
        n_contenuto = nuovo_oggetto();
        if (p.compressa)
            scrivi_flusso(n_contenuto, {}, p.contenuto, p.compresso);
        else
            scrivi_flusso(n_contenuto, {}, p.contenuto);
        contenuti_scritti.emplace(p.chiave, n_contenuto);
        ++numeri.contenuti;
    }
    const int n_risorse = oggetto_risorse(p.risorse);
    const int n = nuovo_oggetto();
    QByteArray d = p.dizionario;
    riferimento(d, n_risorse);
    d.append("/Contents ");
    riferimento(d, n_contenuto);
    d.append(">>");
    scrivi_oggetto(n, d);
    pagine.push_back(n);
}

void scrittore_pdf::rettangolo(double x, double y, double l, double a, colore_pdf colore) {
    if (!pronto()) return;
    if (l < 0) {
        x += l;
        l = -l;
    }
    if (a < 0) {
        y += a;
        a = -a;
    }
    if (!(l > 0 && a > 0)) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    if (intero_per_barre(x) && intero_per_barre(y) && intero_per_barre(l) && intero_per_barre(a)) {
        auto& c = f.barre;
        if (c.attiva && c.y == int(y) && c.altezza == int(a) && c.colore == colore &&
            x >= c.barre.back().first + c.barre.back().second) {
            c.barre.emplace_back(int(x), int(l));
            return;
        }
        scarica_barre(f);
        c.attiva = true;
        c.y = int(y);
        c.altezza = int(a);
        c.colore = colore;
        c.barre.assign(1, {int(x), int(l)});
        return;
    }
    scarica_barre(f);
    in_catena(f, x, y, l, a, colore);
}

void scrittore_pdf::in_catena(flusso& f, double x, double y, double l, double a,
                              colore_pdf colore) {
    QByteArray& b = f.byte;
    if (!f.catena) {
        f.riempimento_prima = f.riempimento;
        b.append("q\n");
        f.catena = true;
        f.catena_x = f.catena_y = 0;
    }
    colore_riempimento(f, colore);
    // The step as written, so that the corner reached is the one the numbers say.
    const double dx = in_decimi_di_millesimo(x - f.catena_x);
    const double dy = in_decimi_di_millesimo(y - f.catena_y);
    f.catena_x += dx;
    f.catena_y += dy;
    riga_pdf r;
    if (dx != 0 || dy != 0) r << "1 0 0 1 " << dx << ' ' << dy << " cm ";
    r << "0 0 " << l << ' ' << a << " re f\n";
    r.in(b);
    estendi(f, x, y, x + l, y + a);
}

std::pair<int, std::uint8_t> scrittore_pdf::glifo_barra(int larghezza, int avanzamento) {
    const std::uint64_t veloce =
        std::uint64_t(std::uint32_t(larghezza)) << 32 | std::uint32_t(avanzamento);
    if (const auto i = glifi_barre.find(veloce); i != glifi_barre.end()) return i->second;
    if (fonti_barre.empty() || fonti_barre.back().glifi.size() >= 256) {
        fonti_barre.emplace_back();
        fonti_barre.back().oggetto = nuovo_oggetto();
        ++numeri.fonti_barre;
    }
    font_barre& fb = fonti_barre.back();
    const int indice = int(fb.glifi.size());
    fb.glifi.emplace_back(larghezza, avanzamento);
    const std::pair<int, std::uint8_t> g(int(fonti_barre.size() - 1), byte_del_glifo(indice));
    glifi_barre.emplace(veloce, g);
    return g;
}

void scrittore_pdf::scarica_barre(flusso& f) {
    if (!f.barre.attiva) return;
    const auto c = std::move(f.barre);
    f.barre = {};
    if (c.barre.size() == 1 && !f.catena) {
        // A box alone (a band under a text) where it is: a run's q and step would cost more.
        colore_riempimento(f, c.colore);
        const auto [x, l] = c.barre.front();
        riga_pdf r;
        r << x << ' ' << c.y << ' ' << l << ' ' << c.altezza << " re f\n";
        r.in(f.byte);
        estendi(f, x, c.y, x + l, c.y + c.altezza);
        return;
    }
    // A form is written once, its boxes deflated together, and placed again without cost:
    // the glyphs pay for their font only where the bars are drawn label after label.
    if (c.barre.size() < barre_in_testo || &f != pagina.get()) {
        for (const auto& [x, l] : c.barre)
            in_catena(f, x, c.y, l, c.altezza, c.colore);
        return;
    }
    chiudi_catena(f);
    colore_riempimento(f, c.colore);
    // One unit of the glyphs is a pixel across and the bars' height down: the glyphs put each
    // bar on the pixels its box would cover, and the advances are whole pixels.
    QByteArray& b = f.byte;
    riga_pdf inizio;
    inizio << "BT 1 0 0 " << c.altezza << ' ' << c.barre.front().first << ' ' << c.y << " Tm";
    inizio.in(b);
    int font = -1;
    bool aperta = false;
    for (std::size_t i = 0; i < c.barre.size(); ++i) {
        const auto [x, l] = c.barre[i];
        const int avanzamento = i + 1 < c.barre.size() ? c.barre[i + 1].first - x : l;
        const auto [k, codice] = glifo_barra(l, avanzamento);
        if (k != font) {
            if (aperta) b.append(")Tj");
            riga_pdf tf;
            tf << "/B" << k << " 1 Tf(";
            tf.in(b);
            f.fonti_barre.insert(k);
            font = k;
            aperta = true;
        }
        byte_in_stringa(b, codice);
    }
    b.append(")Tj ET\n");
    const auto& ultima = c.barre.back();
    estendi(f, c.barre.front().first, c.y, ultima.first + ultima.second, c.y + c.altezza);
}

void scrittore_pdf::scrivi_font_barre(int k) {
    const font_barre& fb = fonti_barre[std::size_t(k)];
    // Each glyph a box: d0, so that a renderer draws it as the box it stands for (poppler
    // caches a d1 glyph as a bitmap, placed on whole device pixels of its own).
    QByteArray procedure("<<");
    QByteArray differenze("[");
    int primo = 256, ultimo = -1, piu_larga = 1;
    std::map<int, int> larghezze; // byte -> advance
    for (std::size_t i = 0; i < fb.glifi.size(); ++i) {
        const auto [l, avanzamento] = fb.glifi[i];
        const int codice = byte_del_glifo(int(i));
        primo = std::min(primo, codice);
        ultimo = std::max(ultimo, codice);
        piu_larga = std::max(piu_larga, l);
        larghezze[codice] = avanzamento;
        const int n = nuovo_oggetto();
        riga_pdf r;
        r << avanzamento << " 0 d0 0 0 " << l << " 1 re f";
        QByteArray corpo;
        r.in(corpo);
        scrivi_flusso(n, {}, corpo);
        QByteArray nome("/b");
        aggiungi(nome, int(i));
        procedure.append(nome + ' ');
        riferimento(procedure, n);
        if (i) differenze.append(' ');
        aggiungi(differenze, codice);
        differenze.append(nome);
    }
    procedure.append(">>");
    differenze.append(']');
    QByteArray w("[");
    for (int c = primo; c <= ultimo; ++c) {
        if (c > primo) w.append(' ');
        const auto i = larghezze.find(c);
        aggiungi(w, i == larghezze.end() ? 0 : i->second);
    }
    w.append(']');
    QByteArray d("<</Type/Font/Subtype/Type3/FontBBox[0 0 ");
    aggiungi(d, piu_larga);
    d.append(" 1]/FontMatrix[1 0 0 1 0 0]/CharProcs");
    d.append(procedure);
    d.append("/Encoding<</Type/Encoding/Differences");
    d.append(differenze);
    d.append(">>/FirstChar ");
    aggiungi(d, primo);
    d.append("/LastChar ");
    aggiungi(d, ultimo);
    d.append("/Widths");
    d.append(w);
    // The bars are no text: each glyph reads as a space, so that a reader of the PDF finds the
    // code's own text and nothing in the bars.
    QByteArray cmap("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<00><FF>\nendcodespacerange\n");
    for (std::size_t i = 0; i < fb.glifi.size(); i += 100) {
        const std::size_t fine_blocco = std::min(fb.glifi.size(), i + 100);
        aggiungi(cmap, int(fine_blocco - i));
        cmap.append(" beginbfchar\n");
        for (std::size_t j = i; j < fine_blocco; ++j) {
            cmap.append('<');
            esadecimale(cmap, byte_del_glifo(int(j)), 2);
            cmap.append("><0020>\n");
        }
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    const int n_cmap = nuovo_oggetto();
    scrivi_flusso(n_cmap, {}, cmap);
    d.append("/ToUnicode ");
    riferimento(d, n_cmap);
    d.append("/Resources<<>>>>");
    scrivi_oggetto(fb.oggetto, d);
}

void scrittore_pdf::linea(double x1, double y1, double x2, double y2, double spessore,
                          colore_pdf colore) {
    if (!pronto() || (x1 == x2 && y1 == y2) || !(spessore > 0)) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    QByteArray& b = f.byte;
    if (f.tratto != std::int64_t(colore)) {
        componenti(b, colore);
        b.append(grigio(colore) ? " G\n" : " RG\n");
        f.tratto = colore;
    }
    if (f.spessore != spessore) {
        aggiungi(b, spessore);
        b.append(" w\n");
        f.spessore = spessore;
    }
    if (!f.estremi_quadri) {
        b.append("2 J\n");
        f.estremi_quadri = true;
    }
    aggiungi(b, x1);
    b.append(' ');
    aggiungi(b, y1);
    b.append(" m ");
    aggiungi(b, x2);
    b.append(' ');
    aggiungi(b, y2);
    b.append(" l S\n");
    estendi(f, x1 - spessore, y1 - spessore, x2 + spessore, y2 + spessore);
    estendi(f, x1 + spessore, y1 + spessore, x2 - spessore, y2 - spessore);
}

double scrittore_pdf::corpo_pixel(const font_pdf& font) const {
    // Whole pixels to the em, as Qt's font engine sizes a face on a device: the layout
    // measured with Qt and with this writer then agree to a fraction of a pixel.
    return std::max(1.0, std::floor(font.punti * punti_per_pollice / 72 + 0.5));
}

misure_testo scrittore_pdf::misure(const font_pdf& font) {
    misure_testo m;
    const int k = catalogo.faccia_principale(font);
    if (k < 0 || !(font.punti > 0)) return m;
    const metriche_faccia& f = catalogo.faccia(k).metriche();
    const double scala = corpo_pixel(font) / f.unita_em;
    m.ascesa = f.ascesa * scala;
    m.discesa = f.discesa * scala;
    m.altezza = m.ascesa + m.discesa;
    return m;
}

double scrittore_pdf::larghezza_testo(const QString& testo, const font_pdf& font) {
    if (testo.isEmpty() || !(font.punti > 0)) return 0;
    const double corpo = corpo_pixel(font);
    double l = 0;
    for (const tratto_testo& t : catalogo.modella(font, testo))
        l += t.larghezza * corpo / catalogo.faccia(t.faccia).metriche().unita_em;
    return l;
}

void scrittore_pdf::testo(double x, double y, const QString& testo, const font_pdf& font,
                          colore_pdf colore, ancora_testo ancora) {
    if (testo.isEmpty() || !(font.punti > 0) || !pronto()) return;
    const std::vector<tratto_testo>& tratti = catalogo.modella(font, testo);
    if (tratti.empty()) {
        guasto(QStringLiteral("Nessun font disponibile per \"%1\".").arg(font.famiglia));
        return;
    }
    const double corpo = corpo_pixel(font);
    const double base = ancora == ancora_testo::alto ? y + misure(font).ascesa : y;
    flusso& f = corrente();
    double fine_testo = x;
    for (const tratto_testo& t : tratti) {
        faccia_font& ff = catalogo.faccia(t.faccia);
        const metriche_faccia& m = ff.metriche();
        const double scala = corpo / m.unita_em;
        // Each run where the layout shows it: in the text's order, so that a reader of the
        // PDF meets the words as they were typed whatever their direction.
        const double penna = x + t.x_em * corpo;
        fine_testo = std::max(fine_testo, penna + t.larghezza * scala);
        usa_faccia(f, t.faccia);
        corsa_glifi& c = f.corsa;
        const auto apri = [&](double da_x) {
            if (c.attiva &&
                !(c.faccia == t.faccia && c.corpo == corpo && c.colore == colore && c.y == base))
                chiudi_corsa(f);
            if (c.attiva) return;
            chiudi_catena(f);
            colore_riempimento(f, colore);
            c.attiva = true;
            c.faccia = t.faccia;
            c.corpo = corpo;
            c.colore = colore;
            c.x = da_x;
            c.y = base;
            c.penna = c.x;
        };
        apri(penna + (t.glifi.empty() ? 0 : t.glifi.front().x * scala));
        for (const glifo& g : t.glifi) {
            const double voluto = penna + g.x * scala;
            const QStringView caratteri = QStringView(testo).mid(g.da, g.quanti);
            // A character no face has is the .notdef box, which one ToUnicode entry cannot
            // name for every character: its own span says which one it is.
            const bool mancante = g.id == 0 && !caratteri.isEmpty();
            if (mancante) {
                chiudi_corsa(f);
                f.byte.append("/Span<</ActualText");
                f.byte.append(testo_pdf(caratteri.toString()));
                f.byte.append(">>BDC\n");
            }
            apri(voluto); // after a span the run starts again here
            // The pen goes where shaping puts the glyph; a TJ number moves it there.
            // A drift below a twentieth of a pixel (the widths are whole thousandths of the
            // em) is left to build up until it reaches that.
            const double spostamento = std::round((c.penna - voluto) * 1000 / corpo * 100) / 100;
            if (std::abs(c.penna - voluto) >= 0.05 && spostamento != 0) {
                if (c.esadecimale_aperta) c.tj.append('>');
                c.esadecimale_aperta = false;
                aggiungi(c.tj, spostamento, 2);
                c.penna -= spostamento * corpo / 1000;
            }
            if (!c.esadecimale_aperta) c.tj.append('<');
            c.esadecimale_aperta = true;
            esadecimale(c.tj, g.id, 4);
            c.penna += larghezza_w(ff, g.id) * corpo / 1000;
            // Its width is written; its text is the span's, not the glyph's.
            ff.usa(g.id, mancante ? QStringView() : caratteri);
            if (mancante) {
                chiudi_corsa(f);
                f.byte.append("EMC\n");
            }
        }
        estendi(f, penna - corpo, base - m.riquadro[3] * scala, penna + t.larghezza * scala + corpo,
                base - m.riquadro[1] * scala);
    }
    const double penna = fine_testo;
    if (!font.sottolineato && !font.barrato) return;
    // The lines the font itself asks for, across the whole text, as the preview draws them.
    const int k = catalogo.faccia_principale(font);
    const metriche_faccia& m = catalogo.faccia(k < 0 ? tratti.front().faccia : k).metriche();
    const linee_testo l = linee_del_testo(m, corpo);
    if (font.sottolineato) rettangolo(x, base + l.sotto_y, penna - x, l.sotto_spessore, colore);
    if (font.barrato) rettangolo(x, base + l.barra_y, penna - x, l.barra_spessore, colore);
}

void scrittore_pdf::inizia_testo_reale(const QString& testo) {
    if (!pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f); // a span and a run of boxes nest, they do not cross
    f.byte.append("/Span<</ActualText");
    f.byte.append(testo_pdf(testo));
    f.byte.append(">>BDC\n");
}

void scrittore_pdf::fine_testo_reale() {
    if (!pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    f.byte.append("EMC\n");
}

void scrittore_pdf::inizia_gruppo() {
    if (profondita++ == 0) gruppo = std::make_unique<flusso>();
}

int scrittore_pdf::fine_gruppo() {
    if (profondita == 0 || --profondita > 0) return -1;
    flusso& f = *gruppo;
    chiudi_corsa(f);
    chiudi_catena(f);
    if (f.byte.isEmpty() || !fine() || finito) return -1;
    const int id = modulo(f);
    gruppo = std::make_unique<flusso>();
    return id;
}

int scrittore_pdf::modulo(const flusso& f) {
    const QByteArray r = risorse(f);
    const QByteArray chiave = impronta(r, f.byte);
    const auto gia = moduli_scritti.find(chiave);
    if (gia != moduli_scritti.end()) return gia->second;

    const int n = nuovo_oggetto();
    QByteArray d("/Type/XObject/Subtype/Form/BBox[");
    aggiungi(d, std::floor(f.riquadro[0]));
    d.append(' ');
    aggiungi(d, std::floor(f.riquadro[1]));
    d.append(' ');
    aggiungi(d, std::ceil(f.riquadro[2]));
    d.append(' ');
    aggiungi(d, std::ceil(f.riquadro[3]));
    // Its own resources, written in it: poppler's PostScript output takes a resource
    // dictionary shared by two forms for a loop.
    d.append("]/Resources");
    d.append(r);
    scrivi_flusso(n, d, f.byte);
    const int id = int(oggetti_moduli.size());
    oggetti_moduli.push_back(n);
    riquadri_moduli.push_back({f.riquadro[0], f.riquadro[1], f.riquadro[2], f.riquadro[3]});
    moduli_scritti.emplace(chiave, id);
    ++numeri.moduli;
    return id;
}

void scrittore_pdf::posa_moduli(flusso& f) {
    if (f.posate.isEmpty()) return;
    if (f.byte.isEmpty()) {
        // Forms alone (a sheet of one label): the page is their placing, as it is.
        f.byte = std::move(f.posate);
        f.moduli.insert(f.moduli_posati.begin(), f.moduli_posati.end());
        return;
    }
    // After the page's own content: each label's fixed parts still come after its code.
    flusso strato;
    strato.byte = std::move(f.posate);
    strato.moduli = f.moduli_posati;
    std::copy(std::begin(f.riquadro_posate), std::end(f.riquadro_posate), strato.riquadro);
    const int id = modulo(strato);
    f.moduli.insert(id);
    riga_pdf posa;
    posa << "/X" << id << " Do\n";
    posa.in(f.byte);
}

void scrittore_pdf::disegna_gruppo(int id, double x, double y) {
    if (id < 0 || std::size_t(id) >= oggetti_moduli.size() || !pronto()) return;
    flusso& f = corrente();
    chiudi_corsa(f);
    chiudi_catena(f);
    const auto& r = riquadri_moduli[std::size_t(id)];
    riga_pdf posa;
    posa << "q 1 0 0 1 " << x << ' ' << y << " cm/X" << id << " Do Q\n";
    if (&f == pagina.get()) {
        posa.in(f.posate);
        f.moduli_posati.insert(id);
        double* b = f.riquadro_posate;
        b[0] = std::min(b[0], x + r[0]);
        b[1] = std::min(b[1], y + r[1]);
        b[2] = std::max(b[2], x + r[2]);
        b[3] = std::max(b[3], y + r[3]);
        return;
    }
    f.moduli.insert(id);
    posa.in(f.byte);
    estendi(f, x + r[0], y + r[1], x + r[2], y + r[3]);
}

void scrittore_pdf::scrivi_faccia(int k) {
    const faccia_font& ff = catalogo.faccia(k);
    const metriche_faccia& m = ff.metriche();
    const QByteArray file = ff.sottoinsieme();
    if (file.isEmpty()) {
        guasto(QStringLiteral("Riduzione del font %1 non riuscita.")
                   .arg(QString::fromLatin1(ff.nome_postscript())));
        return;
    }
    // A subset is named with six capitals of its own before the font's name.
    QByteArray usati;
    for (const auto& [g, testo] : ff.usati())
        esadecimale(usati, g, 4);
    const QByteArray h = impronta(usati, ff.nome_postscript());
    QByteArray nome;
    for (int i = 0; i < 6; ++i)
        nome.append(char('A' + std::uint8_t(h[i]) % 26));
    nome.append('+');
    nome.append(ff.nome_postscript());
    const double mille = 1000.0 / m.unita_em;

    const int n_file = nuovo_oggetto();
    QByteArray d;
    if (ff.contorni_truetype()) {
        d.append("/Length1 ");
        aggiungi(d, int(file.size()));
    } else {
        d.append("/Subtype/OpenType");
    }
    scrivi_flusso(n_file, d, file);

    const int n_descrittore = nuovo_oggetto();
    constexpr int simbolico = 4, corsivo = 64;
    d = "<</Type/FontDescriptor/FontName/" + nome + "/Flags ";
    aggiungi(d, simbolico + (m.angolo_corsivo != 0 ? corsivo : 0));
    d.append("/FontBBox[");
    for (int i = 0; i < 4; ++i) {
        if (i) d.append(' ');
        aggiungi(d, m.riquadro[i] * mille, 0);
    }
    d.append("]/ItalicAngle ");
    aggiungi(d, m.angolo_corsivo, 2);
    d.append("/Ascent ");
    aggiungi(d, m.ascesa * mille, 0);
    d.append("/Descent ");
    aggiungi(d, -m.discesa * mille, 0);
    d.append("/CapHeight ");
    aggiungi(d, m.altezza_maiuscole * mille, 0);
    d.append("/StemV 80");
    d.append(ff.contorni_truetype() ? "/FontFile2 " : "/FontFile3 ");
    riferimento(d, n_file);
    d.append(">>");
    scrivi_oggetto(n_descrittore, d);

    // Widths of the glyphs used, in runs of consecutive ids.
    QByteArray w("[");
    std::int64_t precedente = -2;
    for (const auto& [g, testo] : ff.usati()) {
        if (std::int64_t(g) != precedente + 1) {
            if (precedente >= 0) w.append("]");
            aggiungi(w, int(g));
            w.append('[');
        } else {
            w.append(' ');
        }
        aggiungi(w, larghezza_w(ff, g));
        precedente = g;
    }
    if (precedente >= 0) w.append(']');
    w.append(']');

    const int n_cid = nuovo_oggetto();
    d = "<</Type/Font/Subtype/";
    d.append(ff.contorni_truetype() ? "CIDFontType2" : "CIDFontType0");
    d.append("/BaseFont/" + nome +
             "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    riferimento(d, n_descrittore);
    d.append("/W");
    d.append(w);
    if (ff.contorni_truetype()) d.append("/CIDToGIDMap/Identity");
    d.append(">>");
    scrivi_oggetto(n_cid, d);

    // The text of each glyph, so that the PDF's text can be searched and copied.
    QByteArray cmap("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    std::vector<std::pair<std::uint32_t, QString>> voci;
    for (const auto& [g, testo] : ff.usati())
        if (!testo.isEmpty()) voci.emplace_back(g, testo);
    for (std::size_t i = 0; i < voci.size(); i += 100) {
        const std::size_t fine_blocco = std::min(voci.size(), i + 100);
        aggiungi(cmap, int(fine_blocco - i));
        cmap.append(" beginbfchar\n");
        for (std::size_t j = i; j < fine_blocco; ++j) {
            cmap.append('<');
            esadecimale(cmap, voci[j].first, 4);
            cmap.append("><");
            for (const QChar c : voci[j].second)
                esadecimale(cmap, c.unicode(), 4);
            cmap.append(">\n");
        }
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    const int n_cmap = nuovo_oggetto();
    scrivi_flusso(n_cmap, {}, cmap);

    d = "<</Type/Font/Subtype/Type0/BaseFont/" + nome + "/Encoding/Identity-H/DescendantFonts[";
    riferimento(d, n_cid);
    d.append("]/ToUnicode ");
    riferimento(d, n_cmap);
    d.append(">>");
    scrivi_oggetto(oggetti_facce[std::size_t(k)], d);
}

void scrittore_pdf::informazioni(const QString& titolo, const QString& creatore) {
    titolo_documento = titolo;
    creatore_documento = creatore;
}

void scrittore_pdf::scrivi_xref(int informazioni_pdf) {
    const int n = nuovo_oggetto();
    const qint64 inizio = scritti;
    posizioni[std::size_t(n)] = {inizio, 0, 0};
    // Type, then an offset or an object stream's number in as many bytes as the largest
    // needs, then a generation or an index in two.
    qint64 massimo = inizio;
    for (const voce_xref& v : posizioni)
        massimo = std::max({massimo, v.posizione, qint64(v.flusso_oggetti)});
    int larghezza = 1;
    while (larghezza < 8 && (massimo >> (8 * larghezza)) != 0)
        ++larghezza;
    QByteArray dati;
    dati.reserve(qsizetype(posizioni.size()) * (3 + larghezza));
    const auto campo = [&dati](qint64 v, int byte) {
        for (int i = byte - 1; i >= 0; --i)
            dati.append(char((v >> (8 * i)) & 0xff));
    };
    for (std::size_t k = 0; k < posizioni.size(); ++k) {
        const voce_xref& v = posizioni[k];
        const int tipo = k == 0 ? 0 : v.flusso_oggetti != 0 ? 2 : 1;
        campo(tipo, 1);
        campo(tipo == 2 ? v.flusso_oggetti : std::max<qint64>(v.posizione, 0), larghezza);
        campo(tipo == 0 ? 0xffff : tipo == 2 ? v.indice : 0, 2);
    }
    QByteArray d("/Type/XRef/Size ");
    aggiungi(d, int(posizioni.size()));
    d.append("/W[1 ");
    aggiungi(d, larghezza);
    d.append(" 2]/Root 1 0 R");
    if (informazioni_pdf) {
        d.append("/Info ");
        riferimento(d, informazioni_pdf);
    }
    scrivi_flusso(n, d, dati);
    QByteArray coda("startxref\n");
    coda.append(QByteArray::number(inizio));
    coda.append("\n%%EOF\n");
    scrivi(coda);
}

void scrittore_pdf::chiudi() {
    if (finito) return;
    // A group left open is dropped: it was never placed.
    profondita = 0;
    fine_pagina();
    completa_pagine();
    if (pagine.empty() && fine()) {
        const bool senza_misure = !(larghezza_pagina > 0 && altezza_pagina > 0);
        inizia_pagina(senza_misure ? 8.2677 * punti_per_pollice : larghezza_pagina,
                      senza_misure ? 11.6929 * punti_per_pollice : altezza_pagina);
        fine_pagina();
        completa_pagine();
    }
    for (std::size_t k = 0; k < oggetti_facce.size(); ++k)
        if (oggetti_facce[k] != 0 && fine()) scrivi_faccia(int(k));
    for (std::size_t k = 0; k < fonti_barre.size(); ++k)
        if (fine()) scrivi_font_barre(int(k));

    // The page tree: at 50,000 pages the largest dictionary of the file.
    QByteArray albero("<</Type/Pages/Kids[");
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        if (i) albero.append(' ');
        riferimento(albero, pagine[i]);
    }
    albero.append("]/Count ");
    aggiungi(albero, int(pagine.size()));
    albero.append(">>");
    scrivi_oggetto(2, albero);
    int informazioni_pdf = 0;
    if (!titolo_documento.isEmpty() || !creatore_documento.isEmpty()) {
        informazioni_pdf = nuovo_oggetto();
        QByteArray d("<<");
        if (!titolo_documento.isEmpty()) d.append("/Title" + testo_pdf(titolo_documento));
        if (!creatore_documento.isEmpty())
            d.append("/Creator" + testo_pdf(creatore_documento) + "/Producer" +
                     testo_pdf(creatore_documento));
        d.append(">>");
        scrivi_oggetto(informazioni_pdf, d);
    }
    // Every number given out is an object, even one whose writing was cut short.
    for (std::size_t n = 1; n < posizioni.size(); ++n)
        if (posizioni[n].posizione < 0 && posizioni[n].flusso_oggetti == 0 &&
            std::find(oggetti_in_attesa.begin(), oggetti_in_attesa.end(), int(n)) ==
                oggetti_in_attesa.end())
            scrivi_oggetto(int(n), "null");
    svuota_oggetti();
    scrivi_xref(informazioni_pdf);
    svuota_tampone();
    if (auto* file = qobject_cast<QFileDevice*>(&uscita); file && fine() && !file->flush())
        guasto(QStringLiteral("Scrittura del PDF non riuscita: %1").arg(file->errorString()));
    finito = true;
}
