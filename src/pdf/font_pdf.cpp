#include "font_pdf.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QCryptographicHash>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

#include <cmath>

namespace {

// Big-endian fields of a font table; 0 past its end.
struct tabella {
    hb_blob_t* blob;
    const char* dati = nullptr;
    unsigned int lunghezza = 0;
    // A missing table is an empty blob.
    tabella(hb_face_t* f, const char* etichetta)
        : blob(hb_face_reference_table(f, hb_tag_from_string(etichetta, 4))) {
        dati = hb_blob_get_data(blob, &lunghezza);
    }
    ~tabella() { hb_blob_destroy(blob); }
    tabella(const tabella&) = delete;
    tabella& operator=(const tabella&) = delete;
    bool ha(unsigned int fine) const { return dati && lunghezza >= fine; }
    std::uint16_t u16(unsigned int a) const {
        if (!ha(a + 2)) return 0;
        return std::uint16_t((std::uint8_t(dati[a]) << 8) | std::uint8_t(dati[a + 1]));
    }
    std::int16_t s16(unsigned int a) const { return std::int16_t(u16(a)); }
    std::int32_t s32(unsigned int a) const {
        return std::int32_t((std::uint32_t(u16(a)) << 16) | u16(a + 2));
    }
};

metriche_faccia leggi_metriche(hb_face_t* f) {
    metriche_faccia m;
    m.unita_em = int(hb_face_get_upem(f));
    const tabella head(f, "head");
    if (head.ha(44)) {
        m.riquadro[0] = head.s16(36);
        m.riquadro[1] = head.s16(38);
        m.riquadro[2] = head.s16(40);
        m.riquadro[3] = head.s16(42);
    }
    // The same order as Qt's font engine: hhea first, then OS/2 when it is there.
    const tabella hhea(f, "hhea");
    if (hhea.ha(10) && (hhea.s16(4) != 0 || hhea.s16(6) != 0)) {
        m.ascesa = hhea.s16(4);
        m.discesa = -hhea.s16(6);
    }
    const tabella os2(f, "OS/2");
    if (os2.ha(78)) {
        constexpr std::uint16_t usa_metriche_tipografiche = 0x80;
        if (os2.u16(62) & usa_metriche_tipografiche) {
            if (os2.s16(68) != 0 || os2.s16(70) != 0) {
                m.ascesa = os2.s16(68);
                m.discesa = -os2.s16(70);
            }
        } else if (os2.u16(74) != 0 || os2.u16(76) != 0) {
            m.ascesa = os2.u16(74);
            m.discesa = os2.u16(76);
        }
        m.spessore_barratura = os2.s16(26);
        m.barratura = os2.s16(28);
        if (os2.u16(0) >= 2 && os2.ha(90)) m.altezza_maiuscole = os2.s16(88);
    }
    const tabella post(f, "post");
    if (post.ha(12)) {
        m.angolo_corsivo = post.s32(4) / 65536.0;
        m.sottolineatura = post.s16(8);
        m.spessore_sottolineatura = post.s16(10);
    }
    // A font that gives no thickness still gets a visible line, as Qt does.
    const double minimo = m.unita_em / 20.0;
    if (m.spessore_sottolineatura <= 0) m.spessore_sottolineatura = minimo;
    if (m.spessore_barratura <= 0) m.spessore_barratura = m.spessore_sottolineatura;
    if (m.barratura <= 0) m.barratura = m.ascesa / 3;
    return m;
}

// The tables a face of Qt's is rebuilt from: those of outlines, metrics, shaping and colour.
constexpr const char* tabelle_qt[] = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "glyf", "loca", "CFF ",
    "CFF2", "cvt ", "fpgm", "prep", "gasp", "GDEF", "GSUB", "GPOS", "kern", "vhea", "vmtx",
    "VORG", "CBDT", "CBLC", "COLR", "CPAL", "sbix", "SVG ", "fvar", "gvar", "avar", "HVAR",
};

// A font file made again from the tables Qt gives for the face (QRawFont has no file name).
hb_face_t* faccia_da_tabelle(const QRawFont& qt) {
    hb_face_t* costruttore = hb_face_builder_create();
    for (const char* etichetta : tabelle_qt) {
        const QByteArray t = qt.fontTable(etichetta);
        if (t.isEmpty()) continue;
        hb_blob_t* b = hb_blob_create(t.constData(), unsigned(t.size()), HB_MEMORY_MODE_DUPLICATE,
                                      nullptr, nullptr);
        hb_face_builder_add_table(costruttore, hb_tag_from_string(etichetta, 4), b);
        hb_blob_destroy(b);
    }
    hb_blob_t* file = hb_face_reference_blob(costruttore);
    hb_face_destroy(costruttore);
    hb_face_t* f = hb_face_create(file, 0);
    hb_blob_destroy(file);
    return f;
}

// The font as the preview asks Qt for it (superficie_qpainter): family, style, best match.
QFont font_qt(const font_pdf& f) {
    QFont q(f.famiglia);
    q.setPixelSize(100); // the layout's order of runs does not depend on the size
    q.setBold(f.grassetto);
    q.setItalic(f.corsivo);
    q.setStyleStrategy(QFont::PreferMatch);
    return q;
}

struct distruggi_insieme {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct distruggi_modello {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

} // namespace

linee_testo linee_del_testo(const metriche_faccia& m, double corpo) {
    const double scala = corpo / m.unita_em;
    const int sotto = std::max(1, int(std::lround(m.spessore_sottolineatura * scala)));
    const int barra = std::max(1, int(std::lround(m.spessore_barratura * scala)));
    return {int(std::lround(-m.sottolineatura * scala - sotto / 2.0)), sotto,
            int(std::lround(-m.barratura * scala)), barra};
}

metriche_faccia metriche_qt(const QRawFont& qt) {
    if (!qt.isValid()) return {};
    hb_face_t* f = faccia_da_tabelle(qt);
    const metriche_faccia m = leggi_metriche(f);
    hb_face_destroy(f);
    return m;
}

std::unique_ptr<faccia_font> faccia_font::carica(const QByteArray& percorso, int indice) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(percorso.constData());
    if (!blob) return nullptr;
    hb_face_t* faccia = hb_face_create(blob, unsigned(indice));
    hb_blob_destroy(blob);
    return da_faccia(faccia);
}

std::unique_ptr<faccia_font> faccia_font::carica(const QRawFont& qt) {
    if (!qt.isValid()) return nullptr;
    return da_faccia(faccia_da_tabelle(qt));
}

std::unique_ptr<faccia_font> faccia_font::da_faccia(hb_face_t* faccia) {
    if (hb_face_get_glyph_count(faccia) == 0) {
        hb_face_destroy(faccia);
        return nullptr;
    }
    std::unique_ptr<faccia_font> r(new faccia_font);
    r->faccia = faccia;
    r->font = hb_font_create(faccia);
    r->m = leggi_metriche(faccia);
    const tabella glyf(faccia, "glyf");
    r->truetype = glyf.lunghezza > 0;
    r->contorni = r->truetype || tabella(faccia, "CFF ").lunghezza > 0 ||
                  tabella(faccia, "CFF2").lunghezza > 0;
    return r;
}

faccia_font::~faccia_font() {
    hb_font_destroy(font);
    hb_face_destroy(faccia);
}

bool faccia_font::ha_carattere(char32_t c) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(font, c, &g);
}

double faccia_font::avanzamento(std::uint32_t g) const {
    return hb_font_get_glyph_h_advance(font, g);
}

std::vector<glifo> faccia_font::modella(QStringView testo, qsizetype da, qsizetype quanti,
                                        bool da_destra) const {
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf16(b, reinterpret_cast<const std::uint16_t*>(testo.utf16()), int(testo.size()),
                        unsigned(da), int(quanti));
    // The direction is the layout's; script and language are guessed from the characters.
    hb_buffer_set_direction(b, da_destra ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(b);
    hb_shape(font, b, nullptr, 0);
    unsigned int n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &n);
    std::vector<glifo> r;
    r.reserve(n);
    double x = 0;
    const unsigned int fine = unsigned(da + quanti);
    for (unsigned int i = 0; i < n; ++i) {
        glifo g{info[i].codepoint, x + pos[i].x_offset, double(pos[i].x_advance), 0, 0};
        // The first glyph of a cluster stands for its characters, up to the next cluster.
        const unsigned int c = info[i].cluster;
        if (i == 0 || info[i - 1].cluster != c) {
            unsigned int dopo = fine;
            for (unsigned int j = 0; j < n; ++j)
                if (info[j].cluster > c && info[j].cluster < dopo) dopo = info[j].cluster;
            g.da = c;
            g.quanti = dopo - c;
        }
        r.push_back(g);
        x += pos[i].x_advance;
    }
    hb_buffer_destroy(b);
    return r;
}

void faccia_font::usa(std::uint32_t g, QStringView testo) {
    // Most glyphs of a job are used again and again: their text is made once.
    const auto gia = glifi_usati.find(g);
    if (gia == glifi_usati.end())
        glifi_usati.emplace(g, testo.toString());
    else if (gia->second.isEmpty())
        gia->second = testo.toString();
}

QByteArray faccia_font::sottoinsieme() const {
    hb_subset_input_t* ingresso = hb_subset_input_create_or_fail();
    if (!ingresso) return {};
    hb_set_t* glifi = hb_subset_input_glyph_set(ingresso);
    for (const auto& [g, testo] : glifi_usati)
        hb_set_add(glifi, g);
    // The ids stay, so the content already written keeps pointing at the right glyphs; the
    // hinting is of no use at a printer's resolution.
    hb_subset_input_set_flags(ingresso, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                            HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_face_t* ridotta = hb_subset_or_fail(faccia, ingresso);
    hb_subset_input_destroy(ingresso);
    if (!ridotta) return {};
    hb_blob_t* blob = hb_face_reference_blob(ridotta);
    unsigned int n = 0;
    const char* dati = hb_blob_get_data(blob, &n);
    QByteArray r(dati, int(n));
    hb_blob_destroy(blob);
    hb_face_destroy(ridotta);
    return r;
}

QByteArray faccia_font::nome_postscript() const {
    char nome[128];
    unsigned int n = sizeof nome;
    hb_ot_name_get_utf8(faccia, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &n, nome);
    QByteArray r;
    // A PDF name: printable ASCII without delimiters.
    for (const char c : QByteArray(nome, int(n)))
        if (c > ' ' && c < 127 && !QByteArray("()<>[]{}/%#").contains(c)) r += c;
    return r.isEmpty() ? QByteArray("Font") : r;
}

struct catalogo_font::scelta {
    int principale = -1;
    std::unique_ptr<FcFontSet, distruggi_insieme> ordinati;
    std::map<char32_t, int> per_carattere;
};

catalogo_font::catalogo_font() = default;
catalogo_font::~catalogo_font() = default;

int catalogo_font::faccia_da_file(const QByteArray& percorso, int indice) {
    const auto chiave = std::pair{percorso, indice};
    if (const auto i = per_file.find(chiave); i != per_file.end()) return i->second;
    std::unique_ptr<faccia_font> f = faccia_font::carica(percorso, indice);
    int r = -1;
    if (f) {
        r = int(facce.size());
        facce.push_back(std::move(f));
    }
    per_file.emplace(chiave, r);
    return r;
}

catalogo_font::scelta* catalogo_font::scelta_per(const font_pdf& f) {
    // A label's texts ask for one or two fonts, over and over.
    if (ultima && ultima->first == std::tie(f.famiglia, f.grassetto, f.corsivo))
        return ultima->second.get();
    const auto chiave = std::tuple{f.famiglia, f.grassetto, f.corsivo};
    if (const auto i = scelte.find(chiave); i != scelte.end()) {
        ultima = &*i;
        return i->second.get();
    }
    auto s = std::make_unique<scelta>();
    std::unique_ptr<FcPattern, distruggi_modello> modello(FcPatternCreate());
    const QByteArray famiglia = f.famiglia.toUtf8();
    FcPatternAddString(modello.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(famiglia.constData()));
    FcPatternAddInteger(modello.get(), FC_WEIGHT, f.grassetto ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(modello.get(), FC_SLANT, f.corsivo ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(modello.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, modello.get(), FcMatchPattern);
    FcDefaultSubstitute(modello.get());
    FcResult esito = FcResultNoMatch;
    s->ordinati.reset(FcFontSort(nullptr, modello.get(), FcTrue, nullptr, &esito));
    // The match is Qt's, as the preview has it; else the first of the sorted list that loads.
    s->principale = faccia_qt(QRawFont::fromFont(font_qt(f)));
    if (s->ordinati) {
        for (int i = 0; i < s->ordinati->nfont && s->principale < 0; ++i) {
            FcChar8* file = nullptr;
            int indice = 0;
            if (FcPatternGetString(s->ordinati->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(s->ordinati->fonts[i], FC_INDEX, 0, &indice);
            s->principale = faccia_da_file(reinterpret_cast<const char*>(file), indice);
        }
    }
    ultima = &*scelte.emplace(chiave, std::move(s)).first;
    return ultima->second.get();
}

int catalogo_font::faccia_qt(const QRawFont& qt) {
    // Where no installed font has a character, Qt's layout gives it a face of boxes, with no
    // family and no tables: the matched face's .notdef stands in for it.
    if (!qt.isValid() || qt.fontTable("head").isEmpty()) return -1;
    const QString chiave = qt.familyName() + u'\n' + qt.styleName() + u'\n' +
                           QString::number(qt.weight()) + u'\n' + QString::number(int(qt.style()));
    if (const auto i = per_faccia_qt.find(chiave); i != per_faccia_qt.end()) return i->second;
    std::unique_ptr<faccia_font> f = faccia_font::carica(qt);
    int r = -1;
    if (f) {
        r = int(facce.size());
        facce.push_back(std::move(f));
    }
    per_faccia_qt.emplace(chiave, r);
    return r;
}

int catalogo_font::faccia_principale(const font_pdf& f) {
    return scelta_per(f)->principale;
}

int catalogo_font::faccia_per_carattere(scelta& s, char32_t c) {
    if (faccia(s.principale).ha_carattere(c)) return s.principale;
    if (const auto i = s.per_carattere.find(c); i != s.per_carattere.end()) return i->second;
    int r = s.principale; // its .notdef when no face has the character
    for (int i = 0; s.ordinati && i < s.ordinati->nfont; ++i) {
        FcPattern* p = s.ordinati->fonts[i];
        FcCharSet* caratteri = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &caratteri) != FcResultMatch ||
            !FcCharSetHasChar(caratteri, c))
            continue;
        FcChar8* file = nullptr;
        int indice = 0;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &indice);
        const int trovata = faccia_da_file(reinterpret_cast<const char*>(file), indice);
        if (trovata >= 0 && faccia(trovata).ha_contorni() && faccia(trovata).ha_carattere(c)) {
            r = trovata;
            break;
        }
    }
    s.per_carattere.emplace(c, r);
    return r;
}

const std::vector<tratto_testo>& catalogo_font::modella(const font_pdf& f, const QString& testo) {
    // Kept per text and style; a job with a list of codes does not fill memory with them.
    constexpr std::size_t massimo_conservati = 4096;
    // The key is put together in a string kept for it: a label job asks again and again.
    chiave_modello.resize(0);
    chiave_modello += f.famiglia;
    chiave_modello += QChar(f.grassetto ? u'G' : u'-');
    chiave_modello += QChar(f.corsivo ? u'C' : u'-');
    chiave_modello += QChar(0);
    chiave_modello += testo;
    if (const auto i = modellati.find(chiave_modello); i != modellati.end()) return i->second;
    if (modellati.size() >= massimo_conservati) modellati.clear();

    std::vector<tratto_testo> tratti;
    scelta& s = *scelta_per(f);
    if (s.principale >= 0) taglia_in_tratti(s, f, testo, tratti);
    return modellati.emplace(chiave_modello, std::move(tratti)).first->second;
}

namespace {

// A grapheme of the text as Qt's layout places it: its face, its direction and where it
// starts from the left.
struct posto_qt {
    QRawFont font;
    bool da_destra = false;
    double x = 0;
};

posto_qt posto_di(const QTextLine& riga, qsizetype da, qsizetype quanti) {
    posto_qt p;
    bool primo = true;
    for (const QGlyphRun& g : riga.glyphRuns(int(da), int(quanti))) {
        const QList<QPointF> posizioni = g.positions();
        if (posizioni.isEmpty()) continue;
        if (primo) {
            p.font = g.rawFont();
            p.da_destra = g.isRightToLeft();
            p.x = posizioni.front().x();
        }
        primo = false;
        for (const QPointF& q : posizioni)
            p.x = std::min(p.x, q.x());
    }
    return p;
}

char32_t primo_carattere(QStringView t) {
    if (t.size() > 1 && t[0].isHighSurrogate() && t[1].isLowSurrogate())
        return QChar::surrogateToUcs4(t[0], t[1]);
    return t.isEmpty() ? 0 : t[0].unicode();
}

} // namespace

bool catalogo_font::tutto_in_principale(scelta& s, const QTextLine& riga) {
    // The usual label text: the layout's one run, left to right, in the matched face, which
    // has outlines. Every grapheme is then in that face (or has no glyph, and takes the matched
    // face anyway), so the walk grapheme by grapheme below would make just that one run.
    if (s.principale < 0 || !faccia(s.principale).ha_contorni()) return false;
    const QList<QGlyphRun> corse = riga.glyphRuns();
    return corse.size() == 1 && !corse.front().isRightToLeft() &&
           faccia_qt(corse.front().rawFont()) == s.principale;
}

bool catalogo_font::latino_in_principale(const scelta& s, const QString& testo) {
    // Latin letters, digits and punctuation, each in the matched face: Qt's layout would make
    // one run of that face, left to right, so there is no layout to ask (a list's texts, one
    // different text a label).
    if (testo.isEmpty() || s.principale < 0 || !faccia(s.principale).ha_contorni()) return false;
    const faccia_font& ff = faccia(s.principale);
    return std::all_of(testo.begin(), testo.end(), [&](QChar c) {
        const char16_t u = c.unicode();
        return ((u >= u' ' && u <= u'~') || (u >= 0xC0 && u <= 0xFF)) && ff.ha_carattere(u);
    });
}

void catalogo_font::taglia_in_tratti(scelta& s, const font_pdf& f, const QString& testo,
                                     std::vector<tratto_testo>& tratti) {
    if (latino_in_principale(s, testo)) {
        tratto_testo t{s.principale, faccia(s.principale).modella(testo, 0, testo.size()), 0};
        for (const glifo& g : t.glifi)
            t.larghezza += g.avanzamento;
        tratti.push_back(std::move(t));
        return;
    }
    QTextLayout disposizione(testo, font_qt(f));
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::NoWrap);
    disposizione.setTextOption(opzioni);
    disposizione.beginLayout();
    const QTextLine riga = disposizione.createLine();
    disposizione.endLayout();
    if (!riga.isValid()) return;
    if (tutto_in_principale(s, riga)) {
        tratto_testo t{s.principale, faccia(s.principale).modella(testo, 0, testo.size()), 0};
        for (const glifo& g : t.glifi)
            t.larghezza += g.avanzamento;
        tratti.push_back(std::move(t));
        return;
    }

    // Runs of graphemes of one face and one direction, in the text's order, each with where
    // the layout puts its left end.
    struct tratto_qt {
        int faccia;
        bool da_destra;
        qsizetype da, quanti;
        double x;
    };
    std::vector<tratto_qt> corse;
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
    qsizetype inizio = 0;
    for (qsizetype fine = confini.toNextBoundary(); fine > 0; fine = confini.toNextBoundary()) {
        const posto_qt p = posto_di(riga, inizio, fine - inizio);
        const QStringView grafema = QStringView(testo).mid(inizio, fine - inizio);
        int k = p.font.isValid() ? faccia_qt(p.font) : s.principale;
        // A face with nothing a PDF can embed (colour emoji) gives way to one with outlines.
        if (k < 0 || !faccia(k).ha_contorni())
            k = faccia_per_carattere(s, primo_carattere(grafema));
        if (!corse.empty() && corse.back().faccia == k && corse.back().da_destra == p.da_destra) {
            corse.back().quanti = fine - corse.back().da;
            corse.back().x = std::min(corse.back().x, p.x);
        } else {
            corse.push_back({k, p.da_destra, inizio, fine - inizio, p.x});
        }
        inizio = fine;
    }
    for (const tratto_qt& c : corse) {
        tratto_testo t{c.faccia, faccia(c.faccia).modella(testo, c.da, c.quanti, c.da_destra), 0};
        for (const glifo& g : t.glifi)
            t.larghezza += g.avanzamento;
        tratti.push_back(std::move(t));
    }
    // Side by side as the layout shows them, left to right, each at its own shaped width.
    std::vector<std::size_t> visivo(corse.size());
    for (std::size_t i = 0; i < visivo.size(); ++i)
        visivo[i] = i;
    std::stable_sort(visivo.begin(), visivo.end(),
                     [&](std::size_t a, std::size_t b) { return corse[a].x < corse[b].x; });
    double x_em = 0;
    for (const std::size_t i : visivo) {
        tratti[i].x_em = x_em;
        x_em += tratti[i].larghezza / faccia(tratti[i].faccia).metriche().unita_em;
    }
}

namespace {

// Characters that show nothing of their own (format controls, variation selectors, fillers):
// a font without them draws nothing wrong.
bool senza_figura(char32_t c) {
    if (QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Other_Control)
        return true;
    return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool in_un_font(char32_t c) {
    for (const FcSetName insieme : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* facce = FcConfigGetFonts(nullptr, insieme);
        for (int i = 0; facce && i < facce->nfont; ++i) {
            FcCharSet* caratteri = nullptr;
            if (FcPatternGetCharSet(facce->fonts[i], FC_CHARSET, 0, &caratteri) == FcResultMatch &&
                FcCharSetHasChar(caratteri, c))
                return true;
        }
    }
    return false;
}

} // namespace

void caratteri_senza_font::aggiungi(QStringView testo) {
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char32_t c = testo[i].unicode();
        if (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(testo[i], testo[i + 1]), ++i;
        // Printable ASCII is in every font the program is installed with.
        if ((c >= 0x20 && c < 0x7F) || QChar::isSurrogate(c) || senza_figura(c)) continue;
        if (!visti.insert(c).second) continue;
        if (!FcInit()) return;
        if (!in_un_font(c)) mancanti.push_back(c);
    }
}

QString caratteri_senza_font::messaggio() const {
    if (mancanti.empty()) return {};
    std::vector<char32_t> ordinati = mancanti;
    std::sort(ordinati.begin(), ordinati.end());
    QString nomi;
    for (const char32_t c : ordinati) {
        if (!nomi.isEmpty()) nomi += QStringLiteral(", ");
        nomi += QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    }
    return (ordinati.size() == 1 ? QStringLiteral("nessun font contiene il carattere ")
                                 : QStringLiteral("nessun font contiene i caratteri ")) +
           nomi;
}
