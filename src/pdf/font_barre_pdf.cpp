// The job's bars as glyphs of small Type 3 fonts: each glyph's code, and the fonts written at
// the document's end.
#include "scrittore_pdf.h"

#include "sintassi_pdf.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

using namespace sintassi_pdf;

namespace {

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

// The widest bar, at least 1: the fonts' box.
int piu_larga(const std::vector<std::pair<int, int>>& glifi) {
    int l = 1;
    for (const auto& [larghezza, avanzamento] : glifi)
        l = std::max(l, larghezza);
    return l;
}

// The codes from the first to the last and each one's advance (0 for a code between them that
// is not a glyph).
QByteArray larghezze_barre(const std::vector<std::pair<int, int>>& glifi) {
    int primo = 256, ultimo = -1;
    std::map<int, int> larghezze; // byte -> advance
    for (std::size_t i = 0; i < glifi.size(); ++i) {
        const int codice = byte_del_glifo(int(i));
        primo = std::min(primo, codice);
        ultimo = std::max(ultimo, codice);
        larghezze[codice] = glifi[i].second;
    }
    QByteArray w("/FirstChar ");
    aggiungi(w, primo);
    w.append("/LastChar ");
    aggiungi(w, ultimo);
    w.append("/Widths[");
    for (int c = primo; c <= ultimo; ++c) {
        if (c > primo) w.append(' ');
        const auto i = larghezze.find(c);
        aggiungi(w, i == larghezze.end() ? 0 : i->second);
    }
    w.append(']');
    return w;
}

// The bars are no text: each glyph reads as a space, so that a reader of the PDF finds the
// code's own text and nothing in the bars.
QByteArray mappa_spazi(std::size_t glifi) {
    QByteArray cmap("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<00><FF>\nendcodespacerange\n");
    for (std::size_t i = 0; i < glifi; i += 100) {
        const std::size_t fine_blocco = std::min(glifi, i + 100);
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
    return cmap;
}

} // namespace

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

void scrittore_pdf::scrivi_font_barre(int k) {
    const font_barre& fb = fonti_barre[std::size_t(k)];
    // Each glyph a box: d0, so that a renderer draws it as the box it stands for (poppler
    // caches a d1 glyph as a bitmap, placed on whole device pixels of its own).
    QByteArray procedure("<<");
    QByteArray differenze("[");
    for (std::size_t i = 0; i < fb.glifi.size(); ++i) {
        const auto [l, avanzamento] = fb.glifi[i];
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
        aggiungi(differenze, int(byte_del_glifo(int(i))));
        differenze.append(nome);
    }
    procedure.append(">>");
    differenze.append(']');
    QByteArray d("<</Type/Font/Subtype/Type3/FontBBox[0 0 ");
    aggiungi(d, piu_larga(fb.glifi));
    d.append(" 1]/FontMatrix[1 0 0 1 0 0]/CharProcs");
    d.append(procedure);
    d.append("/Encoding<</Type/Encoding/Differences");
    d.append(differenze);
    d.append(">>");
    d.append(larghezze_barre(fb.glifi));
    const int n_cmap = nuovo_oggetto();
    scrivi_flusso(n_cmap, {}, mappa_spazi(fb.glifi.size()));
    d.append("/ToUnicode ");
    riferimento(d, n_cmap);
    d.append("/Resources<<>>>>");
    scrivi_oggetto(fb.oggetto, d);
}
