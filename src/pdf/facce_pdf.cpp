// The faces a document's texts use, embedded at its end: each one a subset of the glyphs used
// (its font file, descriptor, CIDFont with the glyphs' widths, and a ToUnicode map of their
// text), under a Type0 font.
#include "scrittore_pdf.h"

#include "sintassi_pdf.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace sintassi_pdf;

namespace {

// A subset is named with six capitals of its own before the font's name.
QByteArray nome_sottoinsieme(const faccia_font& ff) {
    QByteArray usati;
    for (const auto& [g, testo] : ff.usati())
        esadecimale(usati, g, 4);
    const QByteArray h = impronta(usati, ff.nome_postscript());
    QByteArray nome;
    for (int i = 0; i < 6; ++i)
        nome.append(char('A' + std::uint8_t(h[i]) % 26));
    nome.append('+');
    nome.append(ff.nome_postscript());
    return nome;
}

QByteArray descrittore(const faccia_font& ff, const QByteArray& nome, int n_file) {
    const metriche_faccia& m = ff.metriche();
    const double mille = 1000.0 / m.unita_em;
    constexpr int simbolico = 4, corsivo = 64;
    QByteArray d = "<</Type/FontDescriptor/FontName/" + nome + "/Flags ";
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
    return d;
}

// Widths of the glyphs used, in runs of consecutive ids.
QByteArray larghezze(const faccia_font& ff) {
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
    return w;
}

QByteArray font_cid(const faccia_font& ff, const QByteArray& nome, int n_descrittore) {
    QByteArray d = "<</Type/Font/Subtype/";
    d.append(ff.contorni_truetype() ? "CIDFontType2" : "CIDFontType0");
    d.append("/BaseFont/" + nome +
             "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    riferimento(d, n_descrittore);
    d.append("/W");
    d.append(larghezze(ff));
    if (ff.contorni_truetype()) d.append("/CIDToGIDMap/Identity");
    d.append(">>");
    return d;
}

// The text of each glyph, so that the PDF's text can be searched and copied.
QByteArray mappa_unicode(const faccia_font& ff) {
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
    return cmap;
}

} // namespace

void scrittore_pdf::scrivi_faccia(int k) {
    const faccia_font& ff = catalogo.faccia(k);
    const QByteArray file = ff.sottoinsieme();
    if (file.isEmpty()) {
        guasto(QStringLiteral("Riduzione del font %1 non riuscita.")
                   .arg(QString::fromLatin1(ff.nome_postscript())));
        return;
    }
    const QByteArray nome = nome_sottoinsieme(ff);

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
    scrivi_oggetto(n_descrittore, descrittore(ff, nome, n_file));
    const int n_cid = nuovo_oggetto();
    scrivi_oggetto(n_cid, font_cid(ff, nome, n_descrittore));
    const int n_cmap = nuovo_oggetto();
    scrivi_flusso(n_cmap, {}, mappa_unicode(ff));

    d = "<</Type/Font/Subtype/Type0/BaseFont/" + nome + "/Encoding/Identity-H/DescendantFonts[";
    riferimento(d, n_cid);
    d.append("]/ToUnicode ");
    riferimento(d, n_cmap);
    d.append(">>");
    scrivi_oggetto(oggetti_facce[std::size_t(k)], d);
}
