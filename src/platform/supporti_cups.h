#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a print queue offers as paper, read from its IPP attributes and its driver (PPD): the
// media it takes, its default, whether it is a label printer and whether it takes a roll.
// Lengths in millimetres.

struct supporto_coda {
    QString nome;      // as CUPS takes it in "media": "custom_2x1in_2x1in", "iso_a4_210x297mm"
    QSizeF mm;         // width across the feed, length along it
    QMarginsF margini; // unprintable margins (left, top, right, bottom): where the printer's
                       // own dots begin
    QString testo;     // the driver's own name for it, as its PPD gives it ("Large Address")
};

struct descrizione_coda {
    QString nome;
    int dpi = 0; // printer-resolution-default, else the first supported; 0 when unknown
    std::vector<supporto_coda> supporti;
    std::optional<supporto_coda> predefinito;
    // The range of sizes made to measure the queue takes (custom_min_/custom_max_,
    // roll_min_/roll_max_): a sheet printer's custom page sizes, a label printer's roll.
    std::optional<QSizeF> rotolo_minimo, rotolo_massimo;
    bool filtro_etichette = false; // the driver's filter is CUPS's rastertolabel
    bool offre_roll = false;       // a roll_ media is offered
    QString errore;                // why the queue could not be described; empty when it was

    // A label printer: rastertolabel, roll_ media, or only media up to 104 mm wide.
    bool etichette() const;
    bool rotolo() const { return rotolo_minimo && rotolo_massimo; }
    // The offered media nearest in size to mm (either way round), within tolleranza mm on
    // each side; nullptr when none is that near.
    const supporto_coda* piu_vicino(QSizeF mm, double tolleranza = 1.0) const;
    // Whether a size made to measure of mm (width across the feed) lies in that range.
    bool su_misura(QSizeF mm) const;
    // The media named by its keyword, its name as a person reads it (nome_leggibile), or a
    // size in millimetres ("60x30", either way round, within 1 mm); nullptr when none is.
    const supporto_coda* trova(const QString& valore) const;
};

// The media's name as a person reads it: the driver's own ("Large Address"), a size in inches
// ("2 × 1 in"), one of Qt's page names ("A4", "Letter"), else its size in millimetres.
QString nome_leggibile(const supporto_coda& s);

// The queue's media one after the other, as a person reads them: "2 × 1 in, 4 × 6 in, ...",
// and the range made to measure when it takes one.
QString elenco_supporti(const descrizione_coda& d);

// The size a PWG self-describing media name ends with ("oe_2x1-label_2x1in": 50.8 x 25.4 mm);
// nullopt for a name that does not end with one.
std::optional<QSizeF> misura_del_nome(const QString& nome);

// The media names of media-supported read into the description: sizes, ranges, roll_ media.
void leggi_nomi_supporti(descrizione_coda& d, const QStringList& nomi, const QString& predefinito);

// What the queue's PPD says: whether its filter is rastertolabel, and each page size's exact
// size and unprintable margins (the PPD gives them in points), given to the media of that size.
void leggi_ppd(descrizione_coda& d, const QByteArray& ppd);

// Where the printer's own dots begin on a page of that media at dpi, in dots right of and below
// the paper's corner, less than one each way: its unprintable margins, modulo one dot. A
// document whose grid begins there puts every edge on a dot.
QPointF inizio_dei_punti(const supporto_coda& s, int dpi);

// The description as one line of --stampanti: "ZPL — 203 dpi, custom_2x1in_2x1in 50.80 ×
// 25.40 mm, stampante di etichette, rotolo".
QString riga_stampante(const descrizione_coda& d, bool predefinita);
// The queue's media for --stampanti, one a line under it: "  custom_2x1in_2x1in — 2 × 1 in
// (50.80 × 25.40 mm)", and the range made to measure.
QStringList righe_supporti(const descrizione_coda& d);
