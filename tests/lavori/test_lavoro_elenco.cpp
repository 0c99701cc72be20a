// The list job: each label its row's code and texts along the sheets, one size question, the
// preview's first sheet, and the progress that hears of every label and may stop the job.
#include "job/lavoro.h"
#include "platform/scrittura_file.h"
#include "platform/superficie_pagine.h"
#include "support/ambiente_finto.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "support/scrittore_qt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

// Readable QStrings in the failures.
inline void PrintTo(const QString& s, std::ostream* o) {
    *o << '"' << s.toStdString() << '"';
}

namespace {

using tipo = oggetto_registrato::tipo;

class avanzamento_registrato : public avanzamento_lavoro {
  public:
    void inizio(qint64 e, qint64 f) override {
        etichette = e;
        fogli = f;
    }
    bool avanza(qint64 f, qint64 e) override {
        passi.push_back({f, e});
        if (ad_ogni_passo) ad_ogni_passo();
        return e != ferma_a;
    }
    std::function<void()> ad_ogni_passo;
    qint64 etichette = -1, fogli = -1;
    std::vector<std::pair<qint64, qint64>> passi;
    qint64 ferma_a = -1;
};

class lavoro_elenco : public ::testing::Test {
  protected:
    void SetUp() override {
        titolo_messaggi = QStringLiteral("KTP0STRV");
        imp = impostazioni_predefinite();
        imp.et_v = QStringLiteral("2");
        imp.et_o = QStringLiteral("1");
        imp.des = QStringLiteral("del lavoro");
        imp.codice = QStringLiteral("PROPRIO");
        imp.opt_video = false;
        imp.opt_stampa = true;
        voci = {{QStringLiteral("A1"), QStringLiteral("uno"), {}, {}, {}, {}, 2, 2},
                {QStringLiteral("B22"), {}, {}, {}, {}, {}, 1, 3},
                {QStringLiteral("C333"), QStringLiteral("tre"), {}, {}, {}, {}, 1, 4}};
    }
    // The texts drawn on each page, in order, run together (a code's text is drawn a
    // character at a time); the caption left out.
    static QStringList testi_per_pagina(const oggetto_registrato& o) {
        QStringList pagine{QString()};
        for (const auto& c : o.chiamate) {
            if (c.cosa == tipo::pagina) pagine << QString();
            if (c.cosa == tipo::testo && c.testo != u"39") pagine.back() += c.testo;
        }
        return pagine;
    }

    con_locale locale{locale_virgola()};
    impostazioni_etichette imp;
    std::vector<voce_elenco> voci;
    ambiente_finto amb;
    messaggi_registrati box;
};

} // namespace

TEST_F(lavoro_elenco, ogni_etichetta_il_suo_codice_lungo_i_fogli) {
    imp.prima_etichetta = QStringLiteral("2"); // the first sheet only
    avanzamento_registrato a;
    ASSERT_EQ(ok_Click(imp, amb, &voci, &a), esito_lavoro::completato);
    EXPECT_EQ(testi_per_pagina(amb.documento_registrato),
              (QStringList{"A1uno", "A1unoB22del lavoro", "C333tre"}));
    EXPECT_EQ(a.etichette, 4);
    EXPECT_EQ(a.fogli, 3);
    EXPECT_EQ(a.passi, (std::vector<std::pair<qint64, qint64>>{{1, 1}, {2, 2}, {2, 3}, {3, 4}}));
    // The job's own code and texts are left as they were.
    EXPECT_EQ(imp.codice, u"PROPRIO");
    EXPECT_EQ(imp.des, u"del lavoro");
    EXPECT_TRUE(box.chiamate.empty());
}

TEST_F(lavoro_elenco, una_domanda_per_il_simbolo_piu_largo) {
    imp.l_e = QStringLiteral("30"); // C333 is wider than a label, A1 is not
    box.rispondi(risposta_no);
    EXPECT_EQ(ok_Click(imp, amb, &voci), esito_lavoro::dimensioni_rifiutate);
    ASSERT_EQ(box.chiamate.size(), 1u);
    EXPECT_TRUE(box.chiamate[0].testo.contains(QStringLiteral("\r\nC333\r\n")));
    box.rispondi(risposta_si);
    EXPECT_EQ(ok_Click(imp, amb, &voci), esito_lavoro::completato);
    EXPECT_EQ(box.chiamate.size(), 2u);
}

TEST_F(lavoro_elenco, l_anteprima_mostra_il_primo_foglio) {
    amb.anteprima_voluta = true;
    avanzamento_registrato a;
    ASSERT_EQ(ok_Click(imp, amb, &voci, &a), esito_lavoro::completato);
    EXPECT_EQ(testi_per_pagina(amb.figura_registrata()), QStringList{QStringLiteral("A1unoA1uno")});
    EXPECT_EQ(a.etichette, 2);
    EXPECT_EQ(a.fogli, 1);
    EXPECT_EQ(amb.anteprima->mostrata, 1);
}

TEST_F(lavoro_elenco, annullato_nulla_consegnato_ne_mostrato) {
    struct ambiente_che_conta : ambiente_finto {
        QString errore_stampa() override {
            ++consegne;
            return {};
        }
        int consegne = 0;
    } conta;
    avanzamento_registrato a;
    a.ferma_a = 2;
    EXPECT_EQ(ok_Click(imp, conta, &voci, &a), esito_lavoro::annullato);
    EXPECT_EQ(a.passi.size(), 2u);
    EXPECT_EQ(conta.consegne, 0);
    EXPECT_EQ(imp.codice, u"PROPRIO");

    conta.anteprima_voluta = true;
    avanzamento_registrato b;
    b.ferma_a = 1;
    EXPECT_EQ(ok_Click(imp, conta, &voci, &b), esito_lavoro::annullato);
    EXPECT_EQ(conta.anteprima->mostrata, 0);
}

// The command line's way to a PDF: a job stopped through its progress leaves no file, and an
// old file where it was stays as it was.
TEST_F(lavoro_elenco, annullato_nessun_file) {
    cartella_temporanea c;
    const QString pdf = c.file(QStringLiteral("l.pdf"));
    for (const bool esistente : {false, true}) {
        if (esistente) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
        {
            file_in_scrittura uscita(pdf);
            ASSERT_TRUE(uscita.apri());
            QPdfWriter scrittore(&uscita);
            prepara_pdf(scrittore, QPageSize::A4, 1200);
            superficie_pagine bersaglio(scrittore);
            struct ambiente_pdf : ambiente_finto {
                explicit ambiente_pdf(superficie_pagine& s) : b(s) {}
                oggetto_grafico& documento() override { return b; }
                superficie_pagine& b;
            } amb_pdf(bersaglio);
            avanzamento_registrato a;
            a.ferma_a = 3;
            std::vector<qint64> scritti;
            a.ad_ogni_passo = [&] { scritti.push_back(uscita.scritti()); };
            ASSERT_EQ(ok_Click(imp, amb_pdf, &voci, &a), esito_lavoro::annullato);
            // The first sheet went out to the file when the second began, not at the end.
            ASSERT_EQ(scritti.size(), 3u);
            EXPECT_EQ(scritti[0], scritti[1]);
            EXPECT_GT(scritti[2], scritti[1]);
        } // not confirmed: dropped
        QFile f(pdf);
        EXPECT_EQ(f.exists(), esistente);
        if (esistente) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "vecchio");
        }
        EXPECT_EQ(QDir(c.cartella()).entryList(QDir::Files | QDir::Hidden).size(),
                  esistente ? 1 : 0);
    }
}
