// Whatever text reaches the encoder, it answers with one marker, a whole pattern of strips of
// the type's width, or the empty text for an unknown type.
#include "encoding/barre.h"
#include "encoding/codifica.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <random>

namespace {

// Width in modules of a whole symbol of n characters, by type.
int moduli_attesi(QStringView tipo, int n) {
    if (tipo == u"39") return 31 + 16 * n;
    if (tipo == u"32") return 127;
    if (tipo == u"2/5BARRE") return 19 + 14 * n;
    if (tipo == u"2/5IND") return 9 + 14 * n;
    if (tipo == u"2/5INT") return 10 + 9 * n;
    if (tipo == u"EAN8") return 67;
    if (tipo == u"EAN13" || tipo == u"UPC/A") return 95;
    return 35 + 11 * n; // 128B
}

int caratteri(const QString& t) {
    return int(t.toUcs4().size());
}

QString testo_a_caso(std::mt19937& g) {
    // Digits weigh heavily so that the numeric types get past their checks now and then.
    static const std::vector<QString> pezzi = {
        QStringLiteral("0"), QStringLiteral("1"),  QStringLiteral("5"),    QStringLiteral("9"),
        QStringLiteral("7"), QStringLiteral("A"),  QStringLiteral("z"),    QStringLiteral(" "),
        QStringLiteral("*"), QStringLiteral("\t"), QString(QChar(0)),      QStringLiteral("é"),
        QStringLiteral("ж"), QStringLiteral("😀"),  QString(QChar(0xD800)), QString(QChar(0xDC00)),
        QStringLiteral("~"), QString(QChar(127)),  QStringLiteral("/"),    QStringLiteral("€")};
    std::uniform_int_distribution<std::size_t> pezzo(0, pezzi.size() - 1);
    std::uniform_int_distribution<int> cifra(0, 9);
    std::uniform_int_distribution<int> lunghezza(0, 20);
    std::bernoulli_distribution solo_cifre(0.4);
    const int n = lunghezza(g);
    const bool numerico = solo_cifre(g);
    QString t;
    for (int i = 0; i < n; ++i)
        t += numerico ? QString(QChar(u'0' + cifra(g))) : pezzi[pezzo(g)];
    return t;
}

void verifica(QStringView tipo, const QString& codice) {
    static const QRegularExpression segno(QStringLiteral("^/ERRORE=(N|L|D|P:[0-9]{3})/$"));
    static const QRegularExpression strisce(QStringLiteral("^[1-4][1-4A-D]*$"));
    static const QRegularExpression upc(QStringLiteral("^1[1A]*/CD=[0-9]/$"));
    const QString p = codifica_barre(tipo, codice);
    SCOPED_TRACE(tipo.toString().toStdString() + " [" + codice.left(40).toStdString() + "]");
    if (tipo == u"XX") {
        EXPECT_TRUE(p.isEmpty());
        return;
    }
    const auto errore = segno.match(p);
    if (errore.hasMatch()) {
        const bool carattere = errore.captured(1).startsWith(u'P');
        EXPECT_EQ(carattere, tipo == u"39" || tipo == u"128B");
        return;
    }
    EXPECT_TRUE((tipo == u"UPC/A" ? upc : strisce).match(p).hasMatch()) << p.left(80).toStdString();
    EXPECT_EQ(larghezza_in_moduli(p), moduli_attesi(tipo, caratteri(codice)));
}

const QStringView tipi[] = {u"2/5BARRE", u"2/5IND", u"2/5INT", u"39",   u"32",
                            u"EAN8",     u"EAN13",  u"UPC/A",  u"128B", u"XX"};

} // namespace

TEST(invarianti, testi_a_caso) {
    std::mt19937 g(42);
    for (int volta = 0; volta < 3000; ++volta) {
        const QString codice = testo_a_caso(g);
        for (const QStringView tipo : tipi)
            verifica(tipo, codice);
    }
}

TEST(invarianti, testi_lunghissimi) {
    const QString diecimila_a(10000, QChar(u'A'));
    const QString diecimila_cifre(10000, QChar(u'7'));
    QString misto = diecimila_a;
    misto[9999] = QChar(0);
    for (const QStringView tipo : tipi) {
        verifica(tipo, diecimila_a);
        verifica(tipo, diecimila_cifre);
        verifica(tipo, misto);
    }
    // Code 128's weighted sum grows past 32 bits here; the check symbol stays right.
    EXPECT_EQ(larghezza_in_moduli(codifica_barre(u"128B", diecimila_a)), 35 + 11 * 10000);
}
