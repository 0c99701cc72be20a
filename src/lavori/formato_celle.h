#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <vector>

// How a spreadsheet shows a number, for the formats a list of codes needs: General, integers
// padded with zeros ("0000000000000"), text ("@"), fixed decimals ("0.00", with the Italian
// decimal comma) and the usual dates and times. Any other format is shown as General, and the
// reader says so.

struct formato_numero {
    enum class tipo { generale, testo, cifre, data, altro };
    tipo t = tipo::generale;
    int cifre_intere = 1; // cifre: the digits before the comma, zeros in front
    int decimali = 0;     // cifre: the digits after it
    // data: the code's pieces in order, each a field with its width or a text as it stands.
    // Fields: 'y' year, 'm' month (width 3 and 4: its name), 'd' day (3 and 4: the weekday's
    // name), 'h' hours, 'n' minutes, 's' seconds; 0 for a text.
    struct pezzo {
        char campo = 0;
        int larghezza = 0;
        QString testo;
    };
    std::vector<pezzo> pezzi;
    QString codice; // as the file writes it, for the warning
};

// An Office Open XML number format code ("0000000000000", "dd/mm/yyyy", "[$-410]d mmm yyyy").
formato_numero formato_da_codice(QStringView codice);
// One of the formats every .xlsx knows by number without writing them (14: the short date,
// Italian dd/mm/yyyy).
formato_numero formato_incorporato(int numero);

// The number as the format shows it: General for generale, testo and altro; an integer never
// with a comma or an exponent.
QString testo_del_numero(double valore, const formato_numero& f, bool data_1904 = false);
QString testo_generale(double valore);

// A date and time (seconds from midnight) as the pieces of a date format show it; without
// pieces as dd/mm/yyyy, with hh:mm:ss when there is a time.
QString testo_della_data(QDate data, int secondi, const formato_numero& f);
