/*
 * Splits a bracketed GS1 string into elements, checks each against a table of AI formats, and
 * writes elements back in bracketed or transmitted form. esamina_gs1 is the way in: separa cuts
 * the text at the brackets, then errore_elemento tests one element at a time until the first
 * fault. A wrong check digit travels apart from the faults, in esame_gs1, so that a caller can
 * still accept the string. con_cifra_corretta later uses that same result to repair the element.
 * The order matters, since the element checks rely on separa having left AIs of 2 to 4 digits and
 * data that is not empty.
 */
#include "gs1.h"

#include "ean_upc.h"

#include <array>
#include <string_view>

namespace {

// The test made once digits and length have passed. The two date kinds differ only in whether
// data_valida accepts day 00.
enum class controllo_ai {
    nessuno,
    cifra,      // the last digit is the GS1 modulo-10 check digit
    data,       // YYMMDD, day 00 allowed (only year and month known)
    data_piena, // YYMMDD with a real day
};

// One AI or a family of them: "31nn" stands for every four-digit AI from 3100 to 3199.
struct formato_ai {
    // "n" is a wildcard for one character; separa has already made sure that AIs are digits.
    std::u16string_view ai;
    bool numerico;
    // The minimum counts only when it equals the maximum, as an exact length. The variable formats
    // all have minimum 1, which separa ensures by refusing empty data.
    int minimo, massimo;
    // Rows with a date check must be numeric and exactly 6 long, because data_valida slices fixed
    // positions.
    controllo_ai controllo;
};

using c = controllo_ai;
// The AIs of everyday labels (as GS1 defines them), as data. An AI not here is
// left to the encoder's own table.
constexpr std::array<formato_ai, 42> formati = {{
    {u"00", true, 18, 18, c::cifra},    {u"01", true, 14, 14, c::cifra},
    {u"02", true, 14, 14, c::cifra},    {u"10", false, 1, 20, c::nessuno},
    {u"11", true, 6, 6, c::data},       {u"12", true, 6, 6, c::data},
    {u"13", true, 6, 6, c::data},       {u"15", true, 6, 6, c::data},
    {u"16", true, 6, 6, c::data_piena}, {u"17", true, 6, 6, c::data},
    {u"20", true, 2, 2, c::nessuno},    {u"21", false, 1, 20, c::nessuno},
    {u"22", false, 1, 20, c::nessuno},  {u"240", false, 1, 30, c::nessuno},
    {u"241", false, 1, 30, c::nessuno}, {u"250", false, 1, 30, c::nessuno},
    {u"251", false, 1, 30, c::nessuno}, {u"254", false, 1, 20, c::nessuno},
    {u"30", true, 1, 8, c::nessuno},    {u"31nn", true, 6, 6, c::nessuno},
    {u"32nn", true, 6, 6, c::nessuno},  {u"33nn", true, 6, 6, c::nessuno},
    {u"34nn", true, 6, 6, c::nessuno},  {u"35nn", true, 6, 6, c::nessuno},
    {u"36nn", true, 6, 6, c::nessuno},  {u"37", true, 1, 8, c::nessuno},
    {u"390n", true, 1, 15, c::nessuno}, {u"392n", true, 1, 15, c::nessuno},
    {u"400", false, 1, 30, c::nessuno}, {u"401", false, 1, 30, c::nessuno},
    {u"402", true, 17, 17, c::cifra},   {u"403", false, 1, 30, c::nessuno},
    {u"41n", true, 13, 13, c::cifra},   {u"420", false, 1, 20, c::nessuno},
    {u"422", true, 3, 3, c::nessuno},   {u"7003", true, 10, 10, c::nessuno},
    {u"8005", true, 6, 6, c::nessuno},  {u"8017", true, 18, 18, c::cifra},
    {u"8018", true, 18, 18, c::cifra},  {u"8020", false, 1, 25, c::nessuno},
    {u"90", false, 1, 30, c::nessuno},  {u"9n", false, 1, 90, c::nessuno},
}};

// The lengths must agree first: "31nn" matches "3103" but not "310".
bool corrisponde(std::u16string_view modello, QStringView ai) {
    if (qsizetype(modello.size()) != ai.size()) return false;
    for (std::size_t i = 0; i < modello.size(); ++i)
        if (modello[i] != u'n' && modello[i] != ai[qsizetype(i)]) return false;
    return true;
}

// The first matching row wins, so a specific AI must stand before its family: "90" (up to 30
// characters) comes before "9n" (up to 90). Null means that the table has no row for the AI.
const formato_ai* formato_di(QStringView ai) {
    for (const formato_ai& f : formati)
        if (corrisponde(f.ai, ai)) return &f;
    return nullptr;
}

// The AIs whose data has a predefined length, by their first two digits: no separator follows
// them.
bool lunghezza_predefinita(QStringView ai) {
    // This is not the same as a fixed length in formati: 8005 takes exactly 6 digits, yet its
    // prefix is not listed, so a separator follows it. "3103" is found through "31".
    static constexpr std::array<std::u16string_view, 22> prefissi = {
        u"00", u"01", u"02", u"03", u"04", u"11", u"12", u"13", u"14", u"15", u"16",
        u"17", u"18", u"19", u"20", u"31", u"32", u"33", u"34", u"35", u"36", u"41"};
    for (const std::u16string_view p : prefissi)
        if (ai.left(2) == QStringView(p.data(), qsizetype(p.size()))) return true;
    return false;
}

// GS1's 82 characters, brackets aside (they delimit the AIs).
bool carattere_gs1(QChar ch) {
    const char16_t u = ch.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return QStringView(u"!\"%&'*+,-./:;<=>?_").contains(ch);
}

// ASCII digits only, and false for empty text.
bool solo_cifre_gs1(QStringView s) {
    for (const QChar ch : s)
        if (ch < u'0' || ch > u'9') return false;
    return !s.isEmpty();
}

QString di_ai(QStringView ai) {
    return QStringLiteral("AI (") + ai.toString() + QStringLiteral("): ");
}

// Expects exactly six digits, which errore_elemento has checked before the call. Day 00 is settled
// before the month's length is looked at. For example 230229 fails, as 23 % 4 is 3 and the limit
// is 28, while 240229 passes with the table's 29.
bool data_valida(QStringView d, bool giorno_zero) {
    const int aa = d.left(2).toInt(), mm = d.mid(2, 2).toInt(), gg = d.mid(4, 2).toInt();
    if (mm < 1 || mm > 12) return false;
    if (gg == 0) return giorno_zero;
    static constexpr std::array<int, 12> giorni = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Two-digit years fall within 1951-2050: every year divisible by 4 there is a leap year.
    if (mm == 2 && aa % 4 != 0) return gg <= 28;
    return gg <= giorni[std::size_t(mm - 1)];
}

// The first fault of one element by its AI's format; empty when it passes. A wrong check
// digit goes into e.
QString errore_elemento(const elemento_gs1& el, std::size_t k, esame_gs1& e) {
    const QString ai = di_ai(el.ai);
    // Runs before the table lookup, so the data of an AI without a row is held to the character
    // set too.
    for (const QChar ch : el.dati)
        if (!carattere_gs1(ch))
            return ai + QStringLiteral("carattere \"") + QString(ch) +
                   QStringLiteral("\" non ammesso nei dati GS1");
    const formato_ai* f = formato_di(el.ai);
    if (!f) return {}; // the encoder knows it, or refuses it
    const qsizetype n = el.dati.size();
    const QString unita = f->numerico ? QStringLiteral(" cifre") : QStringLiteral(" caratteri");
    // Digits and length come before the date and check digit tests, which take both for granted.
    if (f->numerico && !solo_cifre_gs1(el.dati))
        return ai + QStringLiteral("sono ammesse solo cifre");
    if (f->minimo == f->massimo && n != f->minimo)
        return ai + QStringLiteral("deve avere ") + QString::number(f->minimo) + unita +
               QStringLiteral(", ne ha ") + QString::number(n);
    if (n > f->massimo)
        return ai + QStringLiteral("al massimo ") + QString::number(f->massimo) + unita +
               QStringLiteral(", ne ha ") + QString::number(n);
    if ((f->controllo == c::data || f->controllo == c::data_piena) &&
        !data_valida(el.dati, f->controllo == c::data))
        return ai + QStringLiteral("data \"") + el.dati + QStringLiteral("\" non valida (AAMMGG") +
               (f->controllo == c::data ? QStringLiteral(", giorno 00 se manca") : QString()) +
               QStringLiteral(")");
    // Only the first wrong digit is kept: once cifra_corretta is set, later elements skip this
    // test.
    if (f->controllo == c::cifra && e.cifra_corretta < 0) {
        // For 08012345678907 the first 13 digits give a weighted sum of 93, so the digit is 10 - 3
        // = 7, equal to the last one.
        const int giusta = cifra_controllo_ean(QStringView(el.dati).left(n - 1));
        if (el.dati.back() != QChar(u'0' + giusta)) {
            e.ai_cifra_errata = el.ai;
            e.cifra_corretta = giusta;
            // The position is kept as well as the AI, so the right element is found even if the
            // same AI occurs twice.
            e.elemento_cifra_errata = k;
        }
    }
    return {};
}

// The elements of the bracketed form, or its first fault.
QString separa(QStringView t, std::vector<elemento_gs1>& elementi) {
    if (t.isEmpty()) return QStringLiteral("Stringa GS1 vuota");
    if (t[0] != u'(')
        return QStringLiteral("La stringa GS1 comincia con un AI tra parentesi, come (01)");
    // At the top of each turn i stands on an opening bracket. In "(10)AB(21)C" the first turn has
    // chiusa 3 and aperta 6, takes "10" and "AB", and moves i to 6.
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype chiusa = t.indexOf(u')', i);
        const qsizetype aperta = t.indexOf(u'(', i + 1);
        // An AI is unclosed if no ")" follows, or if another "(" comes first, as in "(01(17)".
        if (chiusa < 0 || (aperta >= 0 && aperta < chiusa))
            return QStringLiteral("AI \"") + t.mid(i, aperta < 0 ? -1 : aperta - i).toString() +
                   QStringLiteral("\" senza la parentesi di chiusura");
        const QStringView ai = t.mid(i + 1, chiusa - i - 1);
        if (ai.size() < 2 || ai.size() > 4 || !solo_cifre_gs1(ai))
            return QStringLiteral("AI \"(") + ai.toString() +
                   QStringLiteral(")\" non valido: da 2 a 4 cifre tra parentesi");
        // The data runs to the next "(" or to the end of the text. A "(" meant as data therefore
        // starts a new AI and is judged as one.
        const qsizetype fine = aperta < 0 ? t.size() : aperta;
        const QStringView dati = t.mid(chiusa + 1, fine - chiusa - 1);
        if (dati.isEmpty()) return di_ai(ai) + QStringLiteral("manca il dato");
        // Only a stray ")" can still be in the data here, since a "(" would have ended it.
        if (dati.contains(u')'))
            return di_ai(ai) + QStringLiteral("le parentesi non possono stare nei dati");
        elementi.push_back({ai.toString(), dati.toString()});
        i = fine;
    }
    return {};
}

} // namespace

// After a fault in separa the elements read before it stay in the result, but none of them is
// checked.
esame_gs1 esamina_gs1(QStringView testo) {
    esame_gs1 e;
    e.errore = separa(testo, e.elementi);
    for (std::size_t k = 0; k < e.elementi.size() && e.errore.isEmpty(); ++k)
        e.errore = errore_elemento(e.elementi[k], k, e);
    // A fault outranks a wrong check digit found in an earlier element: the digit is withdrawn, so
    // cifra_corretta >= 0 implies a string without faults.
    if (!e.errore.isEmpty()) {
        e.ai_cifra_errata.clear();
        e.cifra_corretta = -1;
    }
    return e;
}

// The reverse of separa: the elements of a string that passed give back the same text.
QString gs1_tra_parentesi(const std::vector<elemento_gs1>& elementi) {
    QString t;
    for (const elemento_gs1& el : elementi)
        t += u'(' + el.ai + u')' + el.dati;
    return t;
}

// "(17)271231(10)LOTTO1(21)SERIALE1" becomes "1727123110LOTTO1", GS, "21SERIALE1": 17 has a
// predefined length, 10 has not, and the last element needs no separator.
QString gs1_con_separatore(const std::vector<elemento_gs1>& elementi) {
    QString t;
    for (std::size_t k = 0; k < elementi.size(); ++k) {
        t += elementi[k].ai + elementi[k].dati;
        if (k + 1 < elementi.size() && !lunghezza_predefinita(elementi[k].ai)) t += QChar(29);
    }
    return t;
}

// Works on its own copy of the list, so the caller keeps the elements as typed. They must be the
// ones esame was made from, because the element is found by position. With cifra_corretta at -1
// the copy comes back unchanged.
std::vector<elemento_gs1> con_cifra_corretta(std::vector<elemento_gs1> elementi,
                                             const esame_gs1& esame) {
    if (esame.cifra_corretta >= 0 && esame.elemento_cifra_errata < elementi.size())
        elementi[esame.elemento_cifra_errata].dati.back() = QChar(u'0' + esame.cifra_corretta);
    return elementi;
}
