#include "gs1.h"

#include "ean_upc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

enum class insieme : std::uint8_t {
    cifre,  // N
    cset82, // X: GS1's 82 characters
    cset39, // GS1's 39 characters: digits, upper-case letters, # - /
};
enum class verifica : std::uint8_t {
    nessuna,
    cifra,    // the last digit is the GS1 modulo-10 check digit
    aammg0,   // YYMMDD, day 00 allowed (only year and month known)
    aammgg,   // YYMMDD with a real day
    aammgghh, // YYMMDDHH
    hhmm,     // HHMM
};

// One part of an AI's data; massimo 0: no part.
struct parte {
    insieme s = insieme::cifre;
    std::uint8_t minimo = 0, massimo = 0;
    verifica v = verifica::nessuna;
};

// The AIs from da to a (as many digits as da), all of one format.
struct formato_ai {
    std::u16string_view da, a;
    std::array<parte, 2> parti;
};

using ins = insieme;
using ver = verifica;
constexpr parte N(int n, ver x = ver::nessuna) {
    return {ins::cifre, std::uint8_t(n), std::uint8_t(n), x};
}
constexpr parte Nv(int minimo, int massimo, ver x = ver::nessuna) {
    return {ins::cifre, std::uint8_t(minimo), std::uint8_t(massimo), x};
}
constexpr parte X(int minimo, int massimo) {
    return {ins::cset82, std::uint8_t(minimo), std::uint8_t(massimo), ver::nessuna};
}
constexpr parte X39(int minimo, int massimo) {
    return {ins::cset39, std::uint8_t(minimo), std::uint8_t(massimo), ver::nessuna};
}

// Every AI the encoder library knows, from the GS1 standard's table of AIs
// (section 3.2) and the GS1 Barcode Syntax Dictionary: the parts of its data in order, each
// fixed (N14) or of variable length (X..20, an optional part from 0), with its character set,
// its check digit and its date. A range stands for AIs that differ only in their last digits
// (310n: the decimals of a net weight).
constexpr formato_ai formati[] = {
    {u"00", u"00", {N(18, ver::cifra)}},              // SSCC
    {u"01", u"02", {N(14, ver::cifra)}},              // GTIN, content
    {u"10", u"10", {X(1, 20)}},                       // batch or lot
    {u"11", u"13", {N(6, ver::aammg0)}},              // production, due, packaging date
    {u"15", u"17", {N(6, ver::aammg0)}},              // best before, sell by, expiry
    {u"20", u"20", {N(2)}},                           // variant
    {u"21", u"22", {X(1, 20)}},                       // serial, consumer product variant
    {u"235", u"235", {X(1, 28)}},                     // third-party controlled serial
    {u"240", u"241", {X(1, 30)}},                     // additional id, customer part number
    {u"242", u"242", {Nv(1, 6)}},                     // made-to-order variation
    {u"243", u"243", {X(1, 20)}},                     // packaging component
    {u"250", u"251", {X(1, 30)}},                     // secondary serial, reference to source
    {u"253", u"253", {N(13, ver::cifra), X(0, 17)}},  // GDTI
    {u"254", u"254", {X(1, 20)}},                     // GLN extension
    {u"255", u"255", {N(13, ver::cifra), Nv(0, 12)}}, // GCN
    {u"30", u"30", {Nv(1, 8)}},                       // variable count
    {u"3100", u"3105", {N(6)}},                       // trade measures, metric and imperial
    {u"3110", u"3115", {N(6)}},
    {u"3120", u"3125", {N(6)}},
    {u"3130", u"3135", {N(6)}},
    {u"3140", u"3145", {N(6)}},
    {u"3150", u"3155", {N(6)}},
    {u"3160", u"3165", {N(6)}},
    {u"3200", u"3205", {N(6)}},
    {u"3210", u"3215", {N(6)}},
    {u"3220", u"3225", {N(6)}},
    {u"3230", u"3235", {N(6)}},
    {u"3240", u"3245", {N(6)}},
    {u"3250", u"3255", {N(6)}},
    {u"3260", u"3265", {N(6)}},
    {u"3270", u"3275", {N(6)}},
    {u"3280", u"3285", {N(6)}},
    {u"3290", u"3295", {N(6)}},
    {u"3300", u"3305", {N(6)}}, // logistic measures
    {u"3310", u"3315", {N(6)}},
    {u"3320", u"3325", {N(6)}},
    {u"3330", u"3335", {N(6)}},
    {u"3340", u"3345", {N(6)}},
    {u"3350", u"3355", {N(6)}},
    {u"3360", u"3365", {N(6)}},
    {u"3370", u"3375", {N(6)}},
    {u"3400", u"3405", {N(6)}},
    {u"3410", u"3415", {N(6)}},
    {u"3420", u"3425", {N(6)}},
    {u"3430", u"3435", {N(6)}},
    {u"3440", u"3445", {N(6)}},
    {u"3450", u"3455", {N(6)}},
    {u"3460", u"3465", {N(6)}},
    {u"3470", u"3475", {N(6)}},
    {u"3480", u"3485", {N(6)}},
    {u"3490", u"3495", {N(6)}},
    {u"3500", u"3505", {N(6)}},
    {u"3510", u"3515", {N(6)}},
    {u"3520", u"3525", {N(6)}},
    {u"3530", u"3535", {N(6)}},
    {u"3540", u"3545", {N(6)}},
    {u"3550", u"3555", {N(6)}},
    {u"3560", u"3565", {N(6)}},
    {u"3570", u"3575", {N(6)}},
    {u"3600", u"3605", {N(6)}},
    {u"3610", u"3615", {N(6)}},
    {u"3620", u"3625", {N(6)}},
    {u"3630", u"3635", {N(6)}},
    {u"3640", u"3645", {N(6)}},
    {u"3650", u"3655", {N(6)}},
    {u"3660", u"3665", {N(6)}},
    {u"3670", u"3675", {N(6)}},
    {u"3680", u"3685", {N(6)}},
    {u"3690", u"3695", {N(6)}},
    {u"37", u"37", {Nv(1, 8)}},            // count of trade items
    {u"3900", u"3909", {Nv(1, 15)}},       // amount payable, local currency
    {u"3910", u"3919", {N(3), Nv(1, 15)}}, // with ISO 4217 currency
    {u"3920", u"3929", {Nv(1, 15)}},       // single item price
    {u"3930", u"3939", {N(3), Nv(1, 15)}},
    {u"3940", u"3943", {N(4)}},            // percentage discount
    {u"3950", u"3955", {N(6)}},            // amount payable per unit of measure
    {u"400", u"400", {X(1, 30)}},          // customer's order number
    {u"401", u"401", {X(1, 30)}},          // GINC
    {u"402", u"402", {N(17, ver::cifra)}}, // GSIN
    {u"403", u"403", {X(1, 30)}},          // routing code
    {u"410", u"417", {N(13, ver::cifra)}}, // GLNs: ship to, bill to, ..., party
    {u"420", u"420", {X(1, 20)}},          // ship to postal code
    {u"421", u"421", {N(3), X(1, 9)}},     // with ISO country code
    {u"422", u"422", {N(3)}},              // country of origin
    {u"423", u"423", {N(3), Nv(0, 12)}},   // countries of initial processing
    {u"424", u"424", {N(3)}},
    {u"425", u"425", {N(3), Nv(0, 12)}},
    {u"426", u"426", {N(3)}},
    {u"427", u"427", {X(1, 3)}},    // country subdivision
    {u"4300", u"4301", {X(1, 35)}}, // ship to company, contact
    {u"4302", u"4306", {X(1, 70)}}, // ship to address, locality, region
    {u"4307", u"4307", {X(2, 2)}},  // ship to country (ISO alpha-2)
    {u"4308", u"4308", {X(1, 30)}}, // ship to telephone
    {u"4309", u"4309", {N(20)}},    // ship to geolocation
    {u"4310", u"4311", {X(1, 35)}}, // return to company, contact
    {u"4312", u"4316", {X(1, 70)}},
    {u"4317", u"4317", {X(2, 2)}},
    {u"4318", u"4318", {X(1, 20)}}, // return to postal code
    {u"4319", u"4319", {X(1, 30)}},
    {u"4320", u"4320", {X(1, 35)}},                           // service code description
    {u"4321", u"4323", {N(1)}},                               // dangerous goods, leave, signature
    {u"4324", u"4325", {N(6, ver::aammg0), N(4, ver::hhmm)}}, // not before, not after delivery
    {u"4326", u"4326", {N(6, ver::aammgg)}},                  // release date
    {u"7001", u"7001", {N(13)}},                              // NATO stock number
    {u"7002", u"7002", {X(1, 30)}},                           // carcass classification
    {u"7003", u"7003", {N(6, ver::aammgg), N(4, ver::hhmm)}}, // expiration date and time
    {u"7004", u"7004", {Nv(1, 4)}},                           // active potency
    {u"7005", u"7005", {X(1, 12)}},                           // catch area
    {u"7006", u"7006", {N(6, ver::aammgg)}},                  // first freeze date
    {u"7007", u"7007", {N(6, ver::aammgg), Nv(0, 6, ver::aammgg)}}, // harvest date, or dates
    {u"7008", u"7008", {X(1, 3)}},                                  // aquatic species
    {u"7009", u"7009", {X(1, 10)}},                                 // fishing gear
    {u"7010", u"7010", {X(1, 2)}},                                  // production method
    {u"7020", u"7022", {X(1, 20)}},                      // refurbishment lot, functional status
    {u"7023", u"7023", {X(1, 30)}},                      // GIAI of an assembly
    {u"7030", u"7039", {N(3), X(1, 27)}},                // processor approval with country
    {u"7040", u"7040", {N(1), X(3, 3)}},                 // GS1 UIC with extension
    {u"710", u"715", {X(1, 20)}},                        // national healthcare reimbursement
    {u"7230", u"7239", {X(2, 2), X(1, 28)}},             // certification reference
    {u"7240", u"7240", {X(1, 20)}},                      // protocol id
    {u"8001", u"8001", {N(14)}},                         // roll products
    {u"8002", u"8002", {X(1, 20)}},                      // mobile phone id
    {u"8003", u"8003", {N(14, ver::cifra), X(0, 16)}},   // GRAI
    {u"8004", u"8004", {X(1, 30)}},                      // GIAI
    {u"8005", u"8005", {N(6)}},                          // price per unit of measure
    {u"8006", u"8006", {N(14, ver::cifra), N(4)}},       // ITIP
    {u"8007", u"8007", {X(1, 34)}},                      // IBAN
    {u"8008", u"8008", {N(8, ver::aammgghh), Nv(0, 4)}}, // production date and time
    {u"8009", u"8009", {X(1, 50)}},                      // optically readable sensor indicator
    {u"8010", u"8010", {X39(1, 30)}},                    // component / part id (CSET 39)
    {u"8011", u"8011", {Nv(1, 12)}},                     // its serial
    {u"8012", u"8012", {X(1, 20)}},                      // software version
    {u"8013", u"8013", {X(1, 25)}},                      // GMN
    {u"8017", u"8018", {N(18, ver::cifra)}},             // GSRN provider, recipient
    {u"8019", u"8019", {Nv(1, 10)}},                     // service relation instance
    {u"8020", u"8020", {X(1, 25)}},                      // payment slip reference
    {u"8026", u"8026", {N(14, ver::cifra), N(4)}},       // ITIP of contained items
    {u"8110", u"8110", {X(1, 70)}},                      // coupon codes
    {u"8111", u"8111", {N(4)}},                          // loyalty points
    {u"8112", u"8112", {X(1, 70)}},
    {u"8200", u"8200", {X(1, 70)}}, // extended packaging URL
    {u"90", u"90", {X(1, 30)}},     // mutually agreed
    {u"91", u"99", {X(1, 90)}},     // company internal
};

const formato_ai* formato_di(QStringView ai) {
    for (const formato_ai& f : formati) {
        const QStringView da(f.da.data(), qsizetype(f.da.size())),
            a(f.a.data(), qsizetype(f.a.size()));
        if (ai.size() == da.size() && ai >= da && ai <= a) return &f;
    }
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

bool carattere_39(QChar ch) {
    const char16_t u = ch.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u'#' || u == u'-' ||
           u == u'/';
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

bool data_valida(QStringView d, bool giorno_zero) {
    if (d.size() != 6) return false;
    const int aa = d.left(2).toInt(), mm = d.mid(2, 2).toInt(), gg = d.mid(4, 2).toInt();
    if (mm < 1 || mm > 12) return false;
    if (gg == 0) return giorno_zero;
    static constexpr std::array<int, 12> giorni = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Two-digit years fall within 1951-2050: every year divisible by 4 there is a leap year.
    if (mm == 2 && aa % 4 != 0) return gg <= 28;
    return gg <= giorni[std::size_t(mm - 1)];
}

// A part's date or time; empty when it is right or has none.
QString errore_data(QStringView d, verifica v) {
    switch (v) {
    case verifica::aammg0:
    case verifica::aammgg:
        if (d.isEmpty() || data_valida(d, v == verifica::aammg0)) return {};
        return QStringLiteral("data \"") + d.toString() + QStringLiteral("\" non valida (AAMMGG") +
               (v == verifica::aammg0 ? QStringLiteral(", giorno 00 se manca") : QString()) + u')';
    case verifica::aammgghh:
        if (data_valida(d.left(6), false) && d.mid(6, 2).toInt() <= 23) return {};
        return QStringLiteral("data e ora \"") + d.toString() +
               QStringLiteral("\" non valide (AAMMGGHH)");
    case verifica::hhmm:
        if (d.left(2).toInt() <= 23 && d.mid(2, 2).toInt() <= 59) return {};
        return QStringLiteral("ora \"") + d.toString() + QStringLiteral("\" non valida (HHMM)");
    case verifica::nessuna:
    case verifica::cifra:
        break;
    }
    return {};
}

QString quante(int n, bool cifre) {
    return QString::number(n) + (cifre ? QStringLiteral(" cifre") : QStringLiteral(" caratteri"));
}

// The first fault of one element by its AI's format; empty when it passes. Each wrong check
// digit goes into e.
QString errore_elemento(const elemento_gs1& el, std::size_t k, esame_gs1& e) {
    const QString ai = di_ai(el.ai);
    const formato_ai* f = formato_di(el.ai);
    if (!f) return ai + QStringLiteral("identificatore di applicazione sconosciuto");
    const bool cset39 = f->parti[0].s == insieme::cset39;
    for (const QChar ch : el.dati) {
        if (cset39 && !carattere_39(ch))
            return ai + QStringLiteral("carattere \"") + QString(ch) +
                   QStringLiteral("\" non ammesso (solo cifre, lettere maiuscole, # - /)");
        if (!cset39 && !carattere_gs1(ch))
            return ai + QStringLiteral("carattere \"") + QString(ch) +
                   QStringLiteral("\" non ammesso nei dati GS1");
    }
    int minimo = 0, massimo = 0;
    bool cifre = true;
    for (const parte& p : f->parti) {
        minimo += p.minimo;
        massimo += p.massimo;
        cifre = cifre && (p.massimo == 0 || p.s == insieme::cifre);
    }
    const qsizetype n = el.dati.size();
    if (cifre && !solo_cifre_gs1(el.dati)) return ai + QStringLiteral("sono ammesse solo cifre");
    if (minimo == massimo && n != minimo)
        return ai + QStringLiteral("deve avere ") + quante(minimo, cifre) +
               QStringLiteral(", ne ha ") + QString::number(n);
    if (n < minimo)
        return ai + QStringLiteral("almeno ") + quante(minimo, cifre) + QStringLiteral(", ne ha ") +
               QString::number(n);
    if (n > massimo)
        return ai + QStringLiteral("al massimo ") + quante(massimo, cifre) +
               QStringLiteral(", ne ha ") + QString::number(n);
    // The parts in order: each fixed one takes its length, a variable one the rest.
    qsizetype da = 0;
    for (const parte& p : f->parti) {
        if (p.massimo == 0) break;
        const qsizetype lunghezza =
            p.minimo == p.massimo ? p.minimo : std::min<qsizetype>(p.massimo, n - da);
        const QStringView dati = QStringView(el.dati).mid(da, lunghezza);
        if (p.s == insieme::cifre && !dati.isEmpty() && !solo_cifre_gs1(dati))
            return ai + QStringLiteral("le posizioni da ") + QString::number(da + 1) +
                   QStringLiteral(" a ") + QString::number(da + lunghezza) +
                   QStringLiteral(" sono solo cifre");
        if (const QString d = errore_data(dati, p.v); !d.isEmpty()) return ai + d;
        if (p.v == verifica::cifra) {
            const int giusta = cifra_controllo_ean(dati.left(lunghezza - 1));
            if (dati.back() != QChar(u'0' + giusta))
                e.cifre_errate.push_back({el.ai, k, da + lunghezza - 1, giusta});
        }
        da += lunghezza;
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

esame_gs1 esamina_gs1(QStringView testo) {
    esame_gs1 e;
    e.errore = separa(testo, e.elementi);
    for (std::size_t k = 0; k < e.elementi.size() && e.errore.isEmpty(); ++k)
        e.errore = errore_elemento(e.elementi[k], k, e);
    if (!e.errore.isEmpty()) e.cifre_errate.clear();
    if (!e.cifre_errate.empty()) {
        e.ai_cifra_errata = e.cifre_errate.front().ai;
        e.cifra_corretta = e.cifre_errate.front().giusta;
        e.elemento_cifra_errata = e.cifre_errate.front().elemento;
    }
    return e;
}

QString testo_cifre_corrette(const esame_gs1& e) {
    if (e.cifre_errate.size() == 1)
        return QStringLiteral("la cifra corretta è ") + QString::number(e.cifra_corretta);
    QString t = QStringLiteral("le cifre corrette sono ");
    for (std::size_t i = 0; i < e.cifre_errate.size(); ++i) {
        if (i > 0)
            t += i + 1 == e.cifre_errate.size() ? QStringLiteral(" e ") : QStringLiteral(", ");
        t += QString::number(e.cifre_errate[i].giusta) + QStringLiteral(" nell'AI (") +
             e.cifre_errate[i].ai + u')';
    }
    return t;
}

qsizetype caratteri_di_dati(const std::vector<elemento_gs1>& elementi) {
    qsizetype n = 0;
    for (const elemento_gs1& el : elementi)
        n += el.ai.size() + el.dati.size();
    return n;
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

std::vector<elemento_gs1> con_cifra_corretta(std::vector<elemento_gs1> elementi,
                                             const esame_gs1& esame) {
    for (const cifra_gs1_errata& c : esame.cifre_errate)
        if (c.elemento < elementi.size() && c.posizione < elementi[c.elemento].dati.size())
            elementi[c.elemento].dati[c.posizione] = QChar(u'0' + c.giusta);
    return elementi;
}
