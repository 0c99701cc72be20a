/*
 * Draws the fixed material of the PDF tests on whatever graphic target it is given, so that the
 * results of different targets can be compared. The label sheet repeats one label in a grid and
 * closes the document itself. The mixed sheet leaves the document open and returns what a
 * comparison needs: the limits of its bands, the decorated texts' boxes and the printed texts. The
 * group flags change only the calls around the drawing, not the shapes. A separate helper runs an
 * external tool and returns its output.
 */
#include "foglio_prova.h"

#include "encoding/codifica.h"
#include "render/disegna_barre.h"

#include <QProcess>

namespace {
// Millimetres to pixels, through the target's horizontal scale. Vertical distances use it too, so
// the target must have the same resolution on both axes.
double mm(const oggetto_grafico& o, double v) {
    return o.ScaleX(v, unita_millimetri, unita_pixel);
}
} // namespace

void disegna_etichetta_prova(oggetto_grafico& o, double X, double Y, bool gruppo) {
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    if (gruppo) o.inizia_gruppo();
    o.FontSize(10);
    o.CurrentX(X + mm(o, 3));
    o.CurrentY(Y + mm(o, 2));
    const QString codice = QStringLiteral("ABC1234567");
    const riga_tipo_codifica& tipo = riga_di(tipo_codifica::codice_39);
    // The symbol starts from the current position set just above, so the position has to come
    // before this call.
    disegna_barre(o, codifica(tipo, codice), codice, &tipo, mm(o, 12), mm(o, 0.39),
                  db_stampa_codice | db_sotto);
    o.FontSize(8);
    o.CurrentX(X + mm(o, 3));
    o.CurrentY(Y + mm(o, 18.5));
    o.Print(QStringLiteral("Articolo 42"));
    o.CurrentX(X + mm(o, 60));
    o.Print(QStringLiteral("39"));
    if (gruppo) o.fine_gruppo();
}

void disegna_foglio_etichette(oggetto_grafico& o, int etichette, bool gruppi) {
    o.ScaleMode(unita_pixel);
    for (int k = 0; k < etichette; ++k) {
        // Place on the page, from 0 to 19, filled row by row in two columns. Label 23 has place 3:
        // second page, column 1, row 1, so its corner is at 75.5 and 26 mm.
        const int posto = k % 20;
        // A new page starts only before a label that needs it: 20 labels stay on one page, and no
        // blank page comes first or last.
        if (k > 0 && posto == 0) o.NewPage();
        const int c = posto % 2, r = posto / 2;
        disegna_etichetta_prova(o, mm(o, 1 + 74.5 * c), mm(o, 1 + 25 * r), gruppi);
    }
    o.EndDoc();
}

foglio_prova disegna_foglio_prova(oggetto_grafico& o, bool gruppi) {
    foglio_prova f;
    o.ScaleMode(unita_pixel);
    o.DrawWidth(1);
    // Boxes at fractional places: each corner rounds on its own.
    f.bars_da = 40;
    f.bars_a = 400;
    if (gruppi) o.inizia_gruppo();
    o.LineBF(100.5, 40, 130.49, 200, nero);
    o.LineBF(140.2, 40.5, 141.6, 200.7, nero);
    o.LineBF(180.7, 200, 150.4, 60.3, nero); // corners given the other way round
    o.LineBF(200, 40, 260, 120, 0x3366CC);
    if (gruppi) o.fine_gruppo();
    // A symbol as the renderer draws it: one box a bar, twice at different
    // fractions of a pixel.
    for (const double x : {300.0, 1000.37}) {
        if (gruppi) o.inizia_gruppo();
            o.FontSize(9);
        o.CurrentX(x);
        o.CurrentY(50.6);
        const QString codice = QStringLiteral("KTP-39");
        const riga_tipo_codifica& tipo = riga_di(tipo_codifica::codice_39);
        disegna_barre(o, codifica(tipo, codice), codice, &tipo, 300, 4.6, 0);
            if (gruppi) o.fine_gruppo();
    }
    // Corner marks: one pixel, then three.
    for (const int w : {1, 3}) {
        o.DrawWidth(w);
        // Ten pixels at most separate the top and bottom of each set of marks, so the two sets
        // stay apart from each other.
        const double y = w == 1 ? 360.4 : 390;
        o.Line(100, y, 100, y + 9.6, nero);
        o.Line(100, y, 130.5, y, nero);
        o.Line(200.5, y + 10, 170, y + 10, nero); // right to left
        o.Line(200.5, y + 10, 200.5, y, nero);    // upwards
    }
    o.DrawWidth(1);

    struct riga {
        const char* testo;
        double punti;
        bool grassetto, corsivo, sottolineato, barrato;
        double x, y;
    };
    const riga righe[] = {
        {"Etichette 123", 14, false, false, false, false, 100.3, 460.6},
        {"Grassetto corsivo", 12, true, true, false, false, 100, 600},
        {"Cod. ABC1234567", 9, false, false, false, false, 1000, 600.5},
        {"Prima ", 10, false, false, false, false, 100, 750},
        {"Sottolineato", 12, false, false, true, false, 100, 900.5},
        {"Barrato", 12, false, false, false, true, 900, 900},
    };
    // Falls between the slanted lines, which end at 860, and the first decorated text at 900, so
    // the two kinds of text can be compared separately.
    f.decorati_da = 880;
    // Lines of a general direction: Qt's aliased pen and the PDF's stroke cover nearly the
    // same pixels (compared with the texts' tolerance).
    o.DrawWidth(1);
    o.Line(700, 800, 1500, 860, nero);
    o.DrawWidth(3);
    o.Line(700, 860, 1500, 810.5, nero);
    o.DrawWidth(1);
    for (const riga& r : righe) {
        carattere_font c = o.Font();
        c.Name = QStringLiteral("Liberation Sans");
        c.Size = r.punti;
        c.Bold = r.grassetto;
        c.Italic = r.corsivo;
        c.Underline = r.sottolineato;
        c.Strikethrough = r.barrato;
        o.Font(c);
        const QString testo = QString::fromLatin1(r.testo);
        o.CurrentX(r.x);
        o.CurrentY(r.y);
        // Measured after the font is set, because width and height depend on it. The box is in
        // whole pixels, with fractions cut off: 900.5 becomes 900.
        if (r.sottolineato || r.barrato)
            f.decorati.push_back(
                {int(r.x), int(r.y), int(o.TextWidth(testo)), int(o.TextHeight(testo))});
        if (gruppi) o.inizia_gruppo();
        // A trailing space in the table marks the text to continue: "Prima " and "dopo" are
        // printed by two calls but recorded as the single text "Prima dopo".
        if (testo.endsWith(u' ')) {
            // The continuing form: the next text follows on the same line, in another font.
            o.Print(testo, forma_print::continua);
            o.Font(carattere_font{QStringLiteral("DejaVu Sans"), 10, false, false, false, false});
            o.Print(QStringLiteral("dopo"));
            f.testi << testo + QStringLiteral("dopo");
        } else {
            o.Print(testo);
            f.testi << testo;
        }
        if (gruppi) o.fine_gruppo();
    }
    return f;
}

esito_strumento esegui_strumento(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    // Both outputs go into one stream, so a tool's errors appear in the text a failing test shows.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    esito_strumento e;
    // A tool that does not start, takes over two minutes or crashes leaves the status at -1 and
    // the text empty.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return e;
    e.stato = p.exitCode();
    e.uscita = QString::fromUtf8(p.readAll());
    return e;
}
