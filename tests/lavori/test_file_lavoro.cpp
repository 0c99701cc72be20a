// Job files: written and read again under both locales, and the files refused.
#include "common/numeri.h"
#include "job/voci_impostazioni.h"
#include "lavori/file_lavoro.h"
#include "support/finti.h"

#include <gtest/gtest.h>

// Readable QStrings in the failures.
inline void PrintTo(const QString& s, std::ostream* o) {
    *o << '"' << s.toStdString() << '"';
}

namespace {

void uguali(const impostazioni_lavoro& a, const impostazioni_lavoro& b) {
    const impostazioni_etichette& x = a.etichette;
    const impostazioni_etichette& y = b.etichette;
    for (QString impostazioni_etichette::*t :
         {&impostazioni_etichette::et_v,          &impostazioni_etichette::et_o,
          &impostazioni_etichette::a_e,           &impostazioni_etichette::l_e,
          &impostazioni_etichette::d_alto,        &impostazioni_etichette::d_sinistra,
          &impostazioni_etichette::d_e_v,         &impostazioni_etichette::d_e_o,
          &impostazioni_etichette::cbo_tipo,      &impostazioni_etichette::larghezza_barre,
          &impostazioni_etichette::altezza_barre, &impostazioni_etichette::codice,
          &impostazioni_etichette::des,           &impostazioni_etichette::varie,
          &impostazioni_etichette::cl1,           &impostazioni_etichette::cl2,
          &impostazioni_etichette::cl3,           &impostazioni_etichette::xf_des,
          &impostazioni_etichette::xf_varie,      &impostazioni_etichette::xf_cl1,
          &impostazioni_etichette::xf_cl2,        &impostazioni_etichette::xf_cl3,
          &impostazioni_etichette::copie,         &impostazioni_etichette::prima_etichetta})
        EXPECT_EQ(x.*t, y.*t);
    for (bool impostazioni_etichette::*f :
         {&impostazioni_etichette::chk_angoli_etichetta, &impostazioni_etichette::chk_stampa_cc,
          &impostazioni_etichette::opt_cc_sotto, &impostazioni_etichette::opt_cc_entro,
          &impostazioni_etichette::chk_stampa_codifica, &impostazioni_etichette::opt_stampa,
          &impostazioni_etichette::opt_video, &impostazioni_etichette::modulo_sui_punti,
          &impostazioni_etichette::modulo_scelto, &impostazioni_etichette::ruota,
          &impostazioni_etichette::ruota_scelta})
        EXPECT_EQ(x.*f, y.*f);
    EXPECT_EQ(x.regole.tipo_codifica, y.regole.tipo_codifica);
    EXPECT_EQ(a.coda, b.coda);
    EXPECT_EQ(a.carta, b.carta);
    EXPECT_TRUE(stesso_font(a.font, b.font));
    EXPECT_EQ(a.modello, b.modello);
}

impostazioni_lavoro un_lavoro() {
    impostazioni_lavoro l;
    l.etichette = impostazioni_predefinite();
    impostazioni_etichette& e = l.etichette;
    e.cbo_tipo = voci_tipo_codifica[1];
    e.regole = ricava_tipo_codifica(e.cbo_tipo);
    e.codice = QStringLiteral("0123");
    e.des = QStringLiteral("Caffè \"scuro\" \\ ; = # [x]");
    e.cl2 = QStringLiteral("  spazi  ");
    e.a_e = QStringLiteral("30") + separatore_locale(u"INT_DEC") + QStringLiteral("5");
    e.opt_cc_sotto = true;
    e.opt_cc_entro = false;
    e.chk_angoli_etichetta = false;
    e.modulo_sui_punti = true;
    e.modulo_scelto = true;
    e.opt_stampa = true;
    e.opt_video = false;
    e.prima_etichetta = QStringLiteral("7");
    l.coda = QStringLiteral("PDF_margini");
    l.carta = QStringLiteral("A5");
    l.font.Name = QStringLiteral("DejaVu Serif");
    l.font.Size = 11.5;
    l.font.Bold = l.font.Strikethrough = true;
    l.modello = QStringLiteral("Avery L7160");
    return l;
}

} // namespace

TEST(file_lavoro, scritto_e_riletto) {
    for (const QLocale& locale : {locale_virgola(), locale_punto()}) {
        // Set before the job is built, and anew for each locale: the height is "30,5" in the
        // fields under the comma and "30.5" under the point, while the file must hold 30.5 in
        // both.
        con_locale c{locale};
        const impostazioni_lavoro scritto = un_lavoro();
        const QByteArray testo = testo_lavoro(scritto);
        EXPECT_TRUE(testo.contains("altezza-etichetta = 30.5\n")) << testo.toStdString();
        EXPECT_TRUE(testo.contains("distanza-orizzontale = 2.5\n"));
        impostazioni_lavoro letto;
        letto.etichette = impostazioni_predefinite();
        // The text is passed in, so nothing has to exist at this path; only its last part, l.ini,
        // appears in the positions reported.
        const lettura_lavoro l = leggi_lavoro(QStringLiteral("/x/l.ini"), testo, letto);
        EXPECT_EQ(l.errore, u"");
        // No warnings means that the reader knows each key the writer puts out.
        EXPECT_TRUE(l.avvisi.isEmpty());
        uguali(scritto, letto);
        const qsizetype riga =
            QString::fromUtf8(testo).split(u'\n').indexOf(QStringLiteral("copie = 3")) + 1;
        EXPECT_EQ(l.dove(u"copie"), QStringLiteral("l.ini, riga ") + QString::number(riga) +
                                        QStringLiteral(", copie"));
        // Writing the job just read must give the same bytes, which also covers what uguali does
        // not compare.
        EXPECT_EQ(testo_lavoro(letto), testo);
    }
}

// A setting whose default is the destination's (a label printer turns the label, puts the
// module on its dots) is saved only when chosen: a job saved without choosing opens again to
// the destination's default, even over a choice made before it is opened.
TEST(file_lavoro, le_scelte_salvate_solo_se_date) {
    // The "no" rows matter most: the value equals the default, false, yet the choice itself must
    // be saved and come back as made.
    const struct {
        const char* opzione; // the option given before saving; nullptr: none
        const char* valore;  // as the command line gives it: "sì", or "no" for its --senza-
        const char* riga;    // the line the file holds; nullptr: no line of either key
        bool ruota, ruota_scelta, modulo, modulo_scelto; // as opened again
    } casi[] = {
        {nullptr, nullptr, nullptr, false, false, false, false},
        {"ruota", "sì", "\nruota = sì\n", true, true, false, false},
        {"ruota", "no", "\nruota = no\n", false, true, false, false},
        {"modulo-sui-punti", "sì", "\nmodulo-sui-punti = sì\n", false, false, true, true},
        {"modulo-sui-punti", "no", "\nmodulo-sui-punti = no\n", false, false, false, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga ? c.riga : "nessuna scelta");
        impostazioni_lavoro salvato = lavoro_predefinito();
        if (c.opzione) {
            // Stays null if no entry carries the option; the ASSERT below then stops the test
            // before it is dereferenced.
            const voce_impostazione* v = nullptr;
            for (const voce_impostazione& voce : voci_impostazioni)
                if (voce.opzione && QLatin1String(voce.opzione) == QLatin1String(c.opzione))
                    v = &voce;
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(applica_valore(*v, QString::fromUtf8(c.valore), salvato, 0), u"");
        }
        const QByteArray testo = testo_lavoro(salvato);
        // The newline in front ties the match to the start of a line. A key must be there exactly
        // when the case's line begins with it: for "ruota = no" the first is expected and the
        // second not; with no line, neither.
        for (const char* chiave : {"\nruota = ", "\nmodulo-sui-punti = "})
            EXPECT_EQ(testo.contains(chiave), c.riga && QByteArray(c.riga).startsWith(chiave))
                << testo.toStdString();
        if (c.riga) {
            EXPECT_TRUE(testo.contains(c.riga)) << testo.toStdString();
        }

        // Opened over the opposite choices, as a window where they were clicked.
        impostazioni_lavoro letto = lavoro_predefinito();
        // In the first case this sets ruota to true, and marked as chosen below; the file has no
        // ruota line, so reading must bring both back to false. These two keys are reset when
        // absent, unlike the settings in the next test.
        letto.etichette.ruota = !c.ruota;
        letto.etichette.modulo_sui_punti = !c.modulo;
        letto.etichette.ruota_scelta = letto.etichette.modulo_scelto = true;
        ASSERT_EQ(leggi_lavoro(QStringLiteral("l.ini"), testo, letto).errore, u"");
        EXPECT_EQ(letto.etichette.ruota, c.ruota);
        EXPECT_EQ(letto.etichette.ruota_scelta, c.ruota_scelta);
        EXPECT_EQ(letto.etichette.modulo_sui_punti, c.modulo);
        EXPECT_EQ(letto.etichette.modulo_scelto, c.modulo_scelto);
        EXPECT_EQ(testo_lavoro(letto), testo);
    }
}

TEST(file_lavoro, chiavi_assenti_lasciano_le_impostazioni) {
    con_locale c{locale_virgola()};
    impostazioni_lavoro l = un_lavoro();
    const impostazioni_lavoro prima = l;
    // Keys are written both with and without spaces around "=", and most settings are left out.
    const lettura_lavoro r = leggi_lavoro(
        QStringLiteral("l.ini"),
        "[lavoro]\nversione=1\n[foglio]\nrighe = 4\n[codice]\ntipo = 39\ncodice=ab\n", l);
    EXPECT_EQ(r.errore, u"");
    EXPECT_EQ(l.etichette.et_v, u"4");
    EXPECT_EQ(l.etichette.codice, u"AB"); // upper-cased as Code 39 is typed
    // The height has no key in this file, so the value from un_lavoro stays instead of going back
    // to a default.
    EXPECT_EQ(l.etichette.a_e, prima.etichette.a_e);
    EXPECT_TRUE(stesso_font(l.font, prima.font));
}

TEST(file_lavoro, un_errore_non_cambia_nulla) {
    con_locale c{locale_virgola()};
    impostazioni_lavoro l = un_lavoro();
    const QByteArray prima = testo_lavoro(l);
    // Lines are counted from 1, and the key is named once it is known. The last case gives its
    // length, 23 bytes, because a plain literal would end at the zero byte and leave a valid file
    // of 21.
    const struct {
        QByteArray file;
        const char16_t* errore;
    } casi[] = {
        {"[lavoro]\nversione = 1\n[foglio]\nrighe = 4\ncolonne = x\n",
         u"l.ini, riga 5, colonne: numero non valido: x"},
        {"[lavoro]\nversione = 1\n[foglio]\nrighe = 123\n",
         u"l.ini, riga 4, righe: al massimo 2 caratteri"},
        {"[lavoro]\nversione = 1\n[codice]\ntipo = 93\n",
         u"l.ini, riga 4, tipo: tipo di codifica sconosciuto: 93"},
        {"[lavoro]\nversione = 1\n[font]\ndimensione = 0\n",
         u"l.ini, riga 4, dimensione: un numero di punti maggiore di 0 e fino a 500: 0"},
        {"[lavoro]\nversione = uno\n", u"l.ini, riga 2, versione: numero non valido: uno"},
        {"[lavoro\nversione = 1\n", u"l.ini, riga 1: sezione senza \"]\""},
        {"[lavoro]\nversione = 1\n[stampa]\ndestinazione = fax\n",
         u"l.ini, riga 4, destinazione: atteso video o stampa: fax"},
        {"[lavoro]\nversione = 1\n[codice]\nposizione-codice = sopra\n",
         u"l.ini, riga 4, posizione-codice: atteso sotto o entro: sopra"},
        {"[lavoro]\nversione = 1\n[testi]\nvarie = \"a\" b\n",
         u"l.ini, riga 4, varie: virgolette non chiuse"},
        {QByteArray("[lavoro]\nversione = 1\x00\n", 23),
         u"l.ini, riga 2: testo non leggibile (non in UTF-8)"},
    };
    for (const auto& k : casi) {
        const lettura_lavoro r = leggi_lavoro(QStringLiteral("l.ini"), k.file, l);
        EXPECT_EQ(r.errore, QString::fromUtf16(k.errore)) << k.file.toStdString();
        // The same job serves all the cases, so a change made by one failure would also show in
        // those after it.
        EXPECT_EQ(testo_lavoro(l), prima);
    }
    // Without a text argument the file is read from disk; this message gives the whole path, not
    // just the name.
    const lettura_lavoro assente = leggi_lavoro(QStringLiteral("/nessuna/cartella/l.ini"), l);
    EXPECT_EQ(assente.errore,
              u"Impossibile leggere il file /nessuna/cartella/l.ini: il file non esiste");
}

TEST(file_lavoro, chiavi_sconosciute_contate) {
    // The first in full, then how many more: a file of 20,000 makes two lines, not 20,000.
    QByteArray file = "[lavoro]\nversione = 1\n[foglio]\nrighe = 4\n[x]\n";
    for (int i = 0; i < 20000; ++i)
        file += "chiave" + QByteArray::number(i) + " = 1\n";
    impostazioni_lavoro l;
    const lettura_lavoro r = leggi_lavoro(QStringLiteral("l.ini"), file, l);
    // An unknown key is only a warning. The first is quoted and the other 20000 - 1 = 19,999 are
    // counted in the second line.
    EXPECT_EQ(r.errore, u"");
    EXPECT_EQ(r.avvisi,
              (QStringList{QStringLiteral("l.ini, riga 6: chiave sconosciuta \"chiave0\" nella "
                                          "sezione [x], ignorata"),
                           QStringLiteral("l.ini: e altre 19.999 chiavi sconosciute")}));
    EXPECT_EQ(l.etichette.et_v, u"4"); // the rest is used
    // A key given twice is still found among many.
    file += "chiave7 = 2\n";
    EXPECT_EQ(leggi_lavoro(QStringLiteral("l.ini"), file, l).errore,
              u"l.ini, riga 20006, chiave7: chiave già data alla riga 13");
}

TEST(file_lavoro, chiave_del_campo) {
    EXPECT_EQ(chiave_del_campo(&impostazioni_etichette::a_e), u"altezza-etichetta");
    EXPECT_EQ(chiave_del_campo(&impostazioni_etichette::xf_cl3), u"font-libero3");
    // The code type gives an empty key here, although the file does carry it, as tipo under
    // [codice]; callers must expect an empty result.
    EXPECT_EQ(chiave_del_campo(&impostazioni_etichette::cbo_tipo), u"");
}
