#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// GS1 element strings as people write them: each application identifier (AI) in brackets
// before its data, "(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1".
//
// The checks here come before the encoder's own (libzint's GS1 verification) and name the AI in
// Italian, for every AI the library knows: the form of the brackets, the lengths of the AI's
// parts, their character sets (digits, GS1's 82 characters, the 39 of AI 8010), every check
// digit and the dates (YYMMDD, day 00 where allowed) and times.
// Brackets cannot stand inside the data: a bracket always opens or closes an AI.

struct elemento_gs1 {
    QString ai;
    QString dati;
};

// A check digit that is not the standard's: its AI, its element, its place in the data and
// the right digit.
struct cifra_gs1_errata {
    QString ai;
    std::size_t elemento;
    qsizetype posizione;
    int giusta;
};

struct esame_gs1 {
    std::vector<elemento_gs1> elementi;
    QString errore; // the first fault, naming its AI; empty when the string passes
    // Every check digit that is not the standard's; not a fault: the caller asks once whether
    // to go on. The first of them also below (the right digit -1 when all agree).
    std::vector<cifra_gs1_errata> cifre_errate;
    QString ai_cifra_errata;
    int cifra_corretta = -1;
    std::size_t elemento_cifra_errata = 0;
    bool valido() const { return errore.isEmpty(); }
};
esame_gs1 esamina_gs1(QStringView testo);

// The element string with the AIs in brackets, as the human-readable text shows it.
QString gs1_tra_parentesi(const std::vector<elemento_gs1>& elementi);
// The element string as a reader transmits it: the AIs without brackets, the group separator
// (GS, 29) after every element whose AI has no predefined length, except the last.
QString gs1_con_separatore(const std::vector<elemento_gs1>& elementi);
// The same with every check digit put right (the encoder's own checks then run on it).
std::vector<elemento_gs1> con_cifra_corretta(std::vector<elemento_gs1> elementi,
                                             const esame_gs1& esame);

// The right digits for the question: "la cifra corretta è 7", or with several, each with its
// AI.
QString testo_cifre_corrette(const esame_gs1& esame);
// The data characters of the element string: its AIs and their data, without brackets or
// separators (GS1-128 holds at most 48).
qsizetype caratteri_di_dati(const std::vector<elemento_gs1>& elementi);
