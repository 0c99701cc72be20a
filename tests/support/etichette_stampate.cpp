/*
 * Turns a label printer's byte stream back into pictures, then measures the bars in them. Each of
 * the two readers walks its stream once, carrying the state that the protocol's commands set, and
 * adds pictures to the result as labels are completed. On bad input a reader stops with a message
 * in errore, and the labels finished before that stay in the list. The last two functions work on
 * any such picture: riga_delle_barre picks a row that crosses the bars, and elementi_della_riga
 * measures the runs of dots along it.
 */
#include "etichette_stampate.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// One byte a dot, already white, so rows that are never written stay blank paper. metti_riga
// relies on this format when it indexes a scan line by x.
QImage bianca(int larghezza, int altezza) {
    QImage immagine(larghezza, altezza, QImage::Format_Grayscale8);
    immagine.fill(255);
    return immagine;
}

// Row y of the picture from packed bits, the first dot in the high bit; 1 is black.
void metti_riga(QImage& immagine, int y, const QByteArray& bit) {
    uchar* riga = immagine.scanLine(y);
    // A row shorter than the picture leaves the remaining dots as they were, and a longer one is
    // clipped. The byte 0xA0 (1010 0000) blackens dots 0 and 2 of its eight.
    const int larghezza = std::min(immagine.width(), int(bit.size()) * 8);
    for (int x = 0; x < larghezza; ++x)
        riga[x] = (uchar(bit[x / 8]) >> (7 - x % 8)) & 1 ? 0 : 255;
}

// ---- ZPL ----

int valore_esadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// How many times the next digit repeats, for a count letter; 0 for any other character.
int ripetizioni(char c) {
    // G gives 1 and Y gives 19; g gives 20 and z gives 400. The ranges start after F and f, so a
    // count letter is never also a hexadecimal digit.
    if (c >= 'G' && c <= 'Y') return c - 'F';
    if (c >= 'g' && c <= 'z') return (c - 'f') * 20;
    return 0;
}

struct grafica {
    QImage immagine;
    QString errore;
};

// The rows of a ~DG graphic: per_riga bytes a row, totale bytes in all.
grafica grafica_zpl(const QByteArray& dati, int totale, int per_riga) {
    // The sizes come from toInt, which gives 0 for text that is no number, so that is refused here
    // too. With 8 bytes in rows of 2 the picture is 16 dots wide and 4 rows high.
    if (per_riga <= 0 || totale <= 0 || totale % per_riga != 0)
        return {{}, QStringLiteral("~DG with %1 bytes in rows of %2").arg(totale).arg(per_riga)};
    const int righe = totale / per_riga;
    const int cifre_riga = 2 * per_riga;
    QImage immagine = bianca(per_riga * 8, righe);
    QByteArray cifre;      // the current row's hexadecimal digits
    QByteArray precedente; // the last row, as bytes
    int riga = 0;
    int conta = 0;
    // Pads the row to its full length, draws it and keeps its bytes for a later ':'. With 2 bytes
    // a row, "A" then ',' becomes A000. Rows past the announced height are counted but not drawn,
    // so the check at the end can report them.
    const auto chiudi_riga = [&](char riempimento) {
        cifre.append(cifre_riga - cifre.size(), riempimento);
        precedente = QByteArray::fromHex(cifre);
        if (riga < righe) metti_riga(immagine, riga, precedente);
        ++riga;
        cifre.clear();
    };
    for (const char c : dati) {
        if (c == '\n' || c == '\r' || c == ' ') continue;
        if (const int n = ripetizioni(c)) {
            // Count letters add up until a digit uses them: "hK0" is 40 + 5, so 45 zeros.
            conta += n;
            continue;
        }
        // A full row has already closed itself, so a ',' or '!' straight after it makes one more
        // row, wholly white or black.
        if (c == ',' || c == '!') {
            chiudi_riga(c == ',' ? '0' : 'F');
        } else if (c == ':') {
            // A repeat stands for a whole row, so it can't come in the middle of one, nor before
            // any row has been closed.
            if (!cifre.isEmpty() || precedente.isEmpty())
                return {{}, QStringLiteral("':' with no row before it, at row %1").arg(riga)};
            if (riga < righe) metti_riga(immagine, riga, precedente);
            ++riga;
        } else if (valore_esadecimale(c) >= 0) {
            const int quante = conta > 0 ? conta : 1;
            // A repeated digit may not run over into the next row. With 4 digits a row, three
            // zeros followed by two more are an error.
            if (cifre.size() + quante > cifre_riga)
                return {{},
                        QStringLiteral("row %1 longer than %2 digits").arg(riga).arg(cifre_riga)};
            cifre.append(quante, char(std::toupper(uchar(c))));
            if (cifre.size() == cifre_riga) chiudi_riga('0');
        } else {
            return {{}, QStringLiteral("'%1' in a ~DG graphic").arg(QChar(c))};
        }
        conta = 0;
    }
    // Catches too few rows, too many, and a last row left incomplete.
    if (riga != righe || !cifre.isEmpty())
        return {{}, QStringLiteral("~DG graphic of %1 rows, %2 announced").arg(riga).arg(righe)};
    return {immagine, {}};
}

// The commands of a ZPL stream: each starts with ^ or ~ and its two-letter name.
struct comando {
    QByteArray nome;      // "^XA", "~DG", ...
    QByteArray parametri; // up to the next command
};

bool inizia_comando(char c) {
    return c == '^' || c == '~';
}

std::vector<comando> comandi_zpl(const QByteArray& dati) {
    std::vector<comando> elenco;
    // Bytes ahead of the first command are skipped.
    qsizetype i = 0;
    while (i < dati.size() && !inizia_comando(dati[i]))
        ++i;
    while (i < dati.size()) {
        qsizetype fine = i + 1;
        while (fine < dati.size() && !inizia_comando(dati[fine]))
            ++fine;
        const QByteArray tutto = dati.mid(i, fine - i);
        // Names are put in upper case so that "^xa" matches "^XA". From "^PW400" and a line end
        // come the name "^PW" and the parameter "400".
        elenco.push_back({tutto.left(3).toUpper(), tutto.mid(3).trimmed()});
        i = fine;
    }
    return elenco;
}

// ---- DYMO ----

constexpr char esc = 0x1b;
constexpr char syn = 0x16;

} // namespace

etichette_lette etichette_zpl(const QByteArray& dati) {
    etichette_lette letto;
    // Graphics are kept by name for the whole stream, so several formats can print one that was
    // stored once. Storing under the same name again replaces it.
    std::map<QByteArray, QImage> memorizzate;
    bool in_formato = false;
    std::vector<QImage> del_formato;
    int copie = 1;
    int larghezza_stampa = 0;
    for (const comando& c : comandi_zpl(dati)) {
        if (c.nome == "~DG") {
            const QList<QByteArray> campi = c.parametri.split(',');
            if (campi.size() < 4) {
                letto.errore = QStringLiteral("~DG without its name, size and row length");
                return letto;
            }
            // The rows may hold commas of their own, so the data is cut by position and not taken
            // from the split fields; the 3 is for the commas after the first three fields. In
            // "G.GRF,8,2,FF00" it starts at 5 + 1 + 1 + 3 = 10.
            const QByteArray resto =
                c.parametri.mid(campi[0].size() + campi[1].size() + campi[2].size() + 3);
            grafica g = grafica_zpl(resto, campi[1].toInt(), campi[2].toInt());
            if (!g.errore.isEmpty()) {
                letto.errore = g.errore;
                return letto;
            }
            memorizzate[campi[0].trimmed()] = g.immagine;
        } else if (c.nome == "^XA") {
            // Each format starts afresh: neither graphics, copies nor print width carry over from
            // the one before.
            in_formato = true;
            del_formato.clear();
            copie = 1;
            larghezza_stampa = 0;
        } else if (c.nome == "^XG" && in_formato) {
            const QByteArray nome = c.parametri.split(',').value(0).trimmed();
            const auto trovata = memorizzate.find(nome);
            if (trovata == memorizzate.end()) {
                letto.errore =
                    QStringLiteral("^XG of %1, never stored").arg(QString::fromLatin1(nome));
                return letto;
            }
            del_formato.push_back(trovata->second);
        } else if (c.nome == "^PQ" && in_formato) {
            copie = c.parametri.split(',').value(0).trimmed().toInt();
        } else if (c.nome == "^PW" && in_formato) {
            larghezza_stampa = c.parametri.toInt();
        } else if (c.nome == "^XZ" && in_formato) {
            // Every graphic of the format becomes a picture of its own, and the whole set repeats
            // for each copy: graphics A and B with ^PQ2 give A, B, A, B. A width of 0, or one not
            // below the graphic's, cuts nothing.
            for (int n = 0; n < copie; ++n)
                for (const QImage& g : del_formato)
                    letto.etichette.push_back(larghezza_stampa > 0 && larghezza_stampa < g.width()
                                                  ? g.copy(0, 0, larghezza_stampa, g.height())
                                                  : g);
            in_formato = false;
        }
    }
    if (in_formato) letto.errore = QStringLiteral("a label format not ended with ^XZ");
    return letto;
}

etichette_lette etichette_dymo(const QByteArray& dati) {
    etichette_lette letto;
    int lunghezza = 0;
    int per_riga = 0;
    std::vector<QByteArray> righe;
    // Returns a copy of the result with the message set, so a caller can report and leave in one
    // statement.
    const auto errore = [&letto](const QString& perche, qsizetype dove) {
        letto.errore = perche + QStringLiteral(" at byte %1").arg(dove);
        return letto;
    };
    qsizetype i = 0;
    // The count n includes the byte at i itself.
    const auto resta = [&](qsizetype n) { return i + n <= dati.size(); };
    while (i < dati.size()) {
        const char c = dati[i];
        if (c == syn) {
            if (per_riga <= 0) return errore(QStringLiteral("a line before ESC D"), i);
            if (!resta(1 + per_riga)) return errore(QStringLiteral("a line cut short"), i);
            // The line's bytes are taken by length and never searched for commands, since a dot
            // pattern may equal ESC or SYN.
            righe.push_back(dati.mid(i + 1, per_riga));
            i += 1 + per_riga;
            continue;
        }
        if (c != esc || !resta(2)) return errore(QStringLiteral("an unknown byte"), i);
        const char comando = dati[i + 1];
        // Moves by one byte only, so the second ESC is tried as the start of a command. In ESC ESC
        // ESC @ the last two bytes are still read as a reset.
        if (comando == esc) { // the reset's padding
            i += 1;
        } else if (comando == '@') {
            i += 2;
        } else if (comando == 'L') {
            if (!resta(4)) return errore(QStringLiteral("ESC L cut short"), i);
            // High byte first: 0x01 0x2C is 300 dots.
            lunghezza = uchar(dati[i + 2]) << 8 | uchar(dati[i + 3]);
            i += 4;
        } else if (comando == 'D') {
            if (!resta(3)) return errore(QStringLiteral("ESC D cut short"), i);
            per_riga = uchar(dati[i + 2]);
            // This test must stay ahead of the darkness range below, which also includes 'f'.
            i += 3;
        } else if (comando == 'f' && resta(4) && dati[i + 2] == 0x01) {
            righe.insert(righe.end(), uchar(dati[i + 3]), QByteArray(per_riga, '\0'));
            i += 4;
        } else if (comando == 'q') {
            if (!resta(3)) return errore(QStringLiteral("ESC q cut short"), i);
            i += 3;
        } else if (comando >= 'c' && comando <= 'g') { // darkness
            i += 2;
        } else if (comando == 'E') {
            if (lunghezza <= 0) return errore(QStringLiteral("a label with no ESC L length"), i);
            if (int(righe.size()) > lunghezza)
                return errore(
                    QStringLiteral("%1 lines on a label %2 long").arg(righe.size()).arg(lunghezza),
                    i);
            // Lines missing at the end stay white down to the label's length. Length and bytes a
            // line stay in force for the next label; only the collected lines are cleared.
            QImage etichetta = bianca(per_riga * 8, lunghezza);
            for (int y = 0; y < int(righe.size()); ++y)
                metti_riga(etichetta, y, righe[std::size_t(y)]);
            letto.etichette.push_back(etichetta);
            righe.clear();
            i += 2;
        } else {
            return errore(QStringLiteral("unknown command ESC %1").arg(QChar(comando)), i);
        }
    }
    if (!righe.empty()) letto.errore = QStringLiteral("lines after the last ESC E");
    return letto;
}

std::vector<int> elementi_della_riga(const QImage& etichetta, int riga) {
    std::vector<int> elementi;
    if (riga < 0 || riga >= etichetta.height()) return elementi;
    const QImage grigia = etichetta.convertToFormat(QImage::Format_Grayscale8);
    const uchar* punti = grigia.constScanLine(riga);
    int primo = -1, ultimo = -1;
    for (int x = 0; x < grigia.width(); ++x)
        if (punti[x] < 128) {
            if (primo < 0) primo = x;
            ultimo = x;
        }
    if (primo < 0) return elementi;
    // The list starts and ends with a bar, so its size is odd and even positions are bars. Two
    // black dots, one white and one black give 2, 1, 1.
    bool nero = true;
    int lunghezza = 0;
    for (int x = primo; x <= ultimo; ++x) {
        if ((punti[x] < 128) != nero) {
            elementi.push_back(lunghezza);
            nero = !nero;
            lunghezza = 0;
        }
        ++lunghezza;
    }
    // The last bar has no change of colour after it to close it.
    elementi.push_back(lunghezza);
    return elementi;
}

int riga_delle_barre(const QImage& etichetta) {
    const QImage grigia = etichetta.convertToFormat(QImage::Format_Grayscale8);
    const auto ha_nero = [&grigia](int y) {
        const uchar* punti = grigia.constScanLine(y);
        for (int x = 0; x < grigia.width(); ++x)
            if (punti[x] < 128) return true;
        return false;
    };
    // Compares only the width's bytes, because a scan line may end in padding that isn't part of
    // the picture.
    const auto uguali = [&grigia](int a, int b) {
        return std::equal(grigia.constScanLine(a), grigia.constScanLine(a) + grigia.width(),
                          grigia.constScanLine(b));
    };
    int migliore = -1, piu_lunga = 0;
    for (int y = 0; y < grigia.height();) {
        if (!ha_nero(y)) {
            ++y;
            continue;
        }
        int fine = y + 1;
        while (fine < grigia.height() && uguali(y, fine))
            ++fine;
        // On equal heights the upper run wins. A run over rows 10 to 19 has fine = 20 and gives
        // row 15.
        if (fine - y > piu_lunga) {
            piu_lunga = fine - y;
            migliore = y + (fine - y) / 2;
        }
        y = fine;
    }
    return migliore;
}
