#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// GS1 element strings as people write them: each application identifier (AI) in brackets
// before its data, "(01)08012345678907(17)271231(10)LOTTO1(21)SERIALE1".
//
// The checks here come before the encoder's own (libzint's GS1 verification) and name the AI in
// Italian: the form of the brackets, the AI's fixed or maximum length, its character set (digits,
// or GS1's 82 characters), the check digit of the identification keys and the YYMMDD dates.
// Brackets cannot stand inside the data: a bracket always opens or closes an AI.

struct elemento_gs1 {
    QString ai;
    QString dati;
};

struct esame_gs1 {
    std::vector<elemento_gs1> elementi;
    QString errore; // the first fault, naming its AI; empty when the string passes
    // A check digit that is not the standard's: the AI and the right digit (-1 when all agree).
    // It is not a fault: the caller asks whether to go on.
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
// The same with the AI's check digit put right (the encoder's own checks then run on it).
std::vector<elemento_gs1> con_cifra_corretta(std::vector<elemento_gs1> elementi,
                                             const esame_gs1& esame);
