// The standard font dialog behind dialoghi_qt, answered as a user would: its boxes ticked, or OK
// pressed without a change.
#include "correzione/preferenze.h"
#include "platform/stampante_programma.h"
#include "servizi/dialoghi.h"
#include "support/finti.h"
#include "support/pdf.h"
#include "ui/KTF0STRV.h"
#include "ui/dialoghi_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

namespace {

// Opens the font dialog on iniziale; once it shows, sets its effect boxes and presses OK.
std::optional<carattere_font> scegli_con(const carattere_font& iniziale, bool sottolineato,
                                         bool barrato, bool& visto_sottolineato,
                                         bool& visto_barrato) {
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        visto_sottolineato = dialogo->currentFont().underline();
        visto_barrato = dialogo->currentFont().strikeOut();
        QFont f = dialogo->currentFont();
        f.setUnderline(sottolineato);
        f.setStrikeOut(barrato);
        dialogo->setCurrentFont(f); // what ticking the boxes does
        dialogo->accept();
    });
    dialoghi_qt d;
    return d.scegli_font(iniziale, nullptr);
}

} // namespace

TEST(dialoghi_qt, il_font_scelto_porta_sottolineato_e_barrato) {
    const struct {
        bool prima_s, prima_b, dopo_s, dopo_b;
    } casi[] = {
        {false, false, true, false},
        {false, false, false, true},
        {false, false, true, true},
        {true, true, false, false}, // the dialog opens on them, and unticking takes them off
    };
    for (const auto& c : casi) {
        carattere_font iniziale{
            QStringLiteral("DejaVu Sans"), 12, true, false, c.prima_s, c.prima_b};
        bool visto_s = !c.prima_s;
        bool visto_b = !c.prima_b;
        const auto scelto = scegli_con(iniziale, c.dopo_s, c.dopo_b, visto_s, visto_b);
        ASSERT_TRUE(scelto.has_value());
        EXPECT_EQ(visto_s, c.prima_s);
        EXPECT_EQ(visto_b, c.prima_b);
        EXPECT_EQ(scelto->Underline, c.dopo_s);
        EXPECT_EQ(scelto->Strikethrough, c.dopo_b);
        EXPECT_TRUE(scelto->Bold);
        EXPECT_EQ(scelto->Size, 12);
    }
}

namespace {

// Qt's Italian translations, as the program installs them, for the object's lifetime.
class traduzioni_italiane {
  public:
    traduzioni_italiane() {
        caricate = traduzione.load(QStringLiteral("qtbase_it"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (caricate) QCoreApplication::installTranslator(&traduzione);
    }
    ~traduzioni_italiane() { QCoreApplication::removeTranslator(&traduzione); }
    traduzioni_italiane(const traduzioni_italiane&) = delete;
    traduzioni_italiane& operator=(const traduzioni_italiane&) = delete;
    bool caricate = false;

  private:
    QTranslator traduzione;
};

} // namespace

// OK without touching anything gives back the font the dialog opened on, in every style, from
// a window whose own font is bold and with Qt's Italian translations (where Qt's name for the
// regular style, "Normale", is not one of the font files' names).
TEST(dialoghi_qt, ok_senza_cambiare_nulla_non_cambia_il_font) {
    const traduzioni_italiane italiano;
    QWidget finestra;
    QFont grassetto(QStringLiteral("Liberation Sans"));
    grassetto.setBold(true);
    finestra.setFont(grassetto);
    for (const char* famiglia : {"Liberation Sans", "DejaVu Sans"})
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                const carattere_font iniziale{
                    QString::fromLatin1(famiglia), 10, bold, italic, false, false};
                QTimer::singleShot(0, [] {
                    auto* dialogo = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(dialogo, nullptr);
                    dialogo->accept();
                });
                dialoghi_qt d;
                const auto scelto = d.scegli_font(iniziale, &finestra);
                ASSERT_TRUE(scelto.has_value());
                EXPECT_TRUE(stesso_font(*scelto, iniziale))
                    << famiglia << " bold " << bold << " italic " << italic << ": "
                    << scelto->Name.toStdString() << " bold " << scelto->Bold << " italic "
                    << scelto->Italic << " " << scelto->Size;
            }
}

// The font files' style names through Qt's Italian translations, in the dialog's list and box.
TEST(dialoghi_qt, nomi_degli_stili_in_italiano) {
    const traduzioni_italiane italiano;
    if (!italiano.caricate) GTEST_SKIP() << "Qt's Italian translations are not installed";
    const struct {
        const char* file;
        const char16_t* italiano;
    } casi[] = {
        {"Regular", u"Normale"},
        {"Bold", u"Grassetto"},
        {"Italic", u"Corsivo"},
        {"Bold Italic", u"Grassetto Corsivo"},
        {"Bold Oblique", u"Grassetto Obliquo"},
        {"Condensed Bold", u"Condensed Grassetto"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(stile_in_italiano(QString::fromLatin1(c.file)), QString::fromUtf16(c.italiano))
            << c.file;

    QFontDialog dialogo;
    dialogo.setCurrentFont(
        font_per_dialogo({QStringLiteral("Liberation Sans"), 10, true, true, false, false}));
    stili_in_italiano(dialogo);
    const QList<QListView*> elenchi = dialogo.findChildren<QListView*>();
    ASSERT_GE(elenchi.size(), 2);
    QStringList mostrati;
    for (int i = 0; i < elenchi[1]->model()->rowCount(); ++i) {
        QStyleOptionViewItem o;
        o.initFrom(elenchi[1]);
        auto* delegato = qobject_cast<QStyledItemDelegate*>(elenchi[1]->itemDelegate());
        ASSERT_NE(delegato, nullptr);
        mostrati << delegato->displayText(elenchi[1]->model()->index(i, 0).data(), QLocale());
    }
    mostrati.sort();
    EXPECT_EQ(mostrati,
              (QStringList{QStringLiteral("Corsivo"), QStringLiteral("Grassetto"),
                           QStringLiteral("Grassetto Corsivo"), QStringLiteral("Normale")}));
    const QList<QLineEdit*> caselle = dialogo.findChildren<QLineEdit*>();
    ASSERT_GE(caselle.size(), 2);
    EXPECT_EQ(caselle[1]->text(), u"Grassetto Corsivo");
    // The dialog itself still works with the files' names.
    EXPECT_TRUE(dialogo.currentFont().bold());
    EXPECT_TRUE(dialogo.currentFont().italic());
}

// On a fresh start "Font", then OK without touching anything, leaves the labels' font as it
// was: the dialog starts from the printer's font, regular, not the window's bold one.
TEST(dialoghi_qt, font_della_finestra_ok_senza_cambiare) {
    const traduzioni_italiane italiano;
    messaggi_registrati box;
    stampante_programma stampante;
    dialoghi_qt dialoghi;
    KTF0STRV w(stampante, dialoghi);
    const carattere_font prima = stampante.font.Font();
    EXPECT_FALSE(prima.Bold);
    QTimer::singleShot(0, [] {
        auto* dialogo = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        dialogo->accept();
    });
    w.btn_font->click();
    EXPECT_TRUE(stesso_font(stampante.font.Font(), prima))
        << stampante.font.Font().Name.toStdString() << " bold " << stampante.font.Font().Bold;
}

// The file dialog's headings show whole in Italian ("Dimensione", "Data di modifica").
TEST(dialoghi_file_qt, le_intestazioni_delle_colonne_entrano) {
    const traduzioni_italiane italiano;
    int viste = 0;
    for (const bool salva : {false, true}) {
        QTimer::singleShot(0, [&viste] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            auto* dettagli = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(dettagli, nullptr);
            const QHeaderView* intestazione = dettagli->header();
            for (int i = 1; i < intestazione->count(); ++i) {
                EXPECT_GE(intestazione->sectionSize(i), intestazione->sectionSizeHint(i))
                    << intestazione->model()
                           ->headerData(i, Qt::Horizontal)
                           .toString()
                           .toStdString();
                ++viste;
            }
            dialogo->reject();
        });
        cartella_temporanea c;
        dialoghi_file_qt d(c.file(QStringLiteral("ktp0strv.conf")));
        const QString titolo = QStringLiteral("Prova");
        const QString filtro = QStringLiteral("Tutti i file (*)");
        EXPECT_TRUE((salva ? d.file_da_salvare(titolo, filtro, nullptr)
                           : d.file_da_aprire(titolo, filtro, nullptr))
                        .isEmpty());
    }
    EXPECT_EQ(viste, 6);
}

// The file dialogs start in the user's home the first time, then in the folder the last one was
// left in, opening or saving, at the next start too: never in the program's working folder.
TEST(dialoghi_file_qt, si_aprono_nell_ultima_cartella_usata) {
    cartella_temporanea c;
    const QString impostazioni = c.file(QStringLiteral("config/ktp0strv.conf"));
    const QString lavori = c.file(QStringLiteral("lavori"));
    ASSERT_TRUE(QDir().mkpath(lavori));
    metti_file(lavori + QStringLiteral("/a.ini"), "[lavoro]\n");
    const QString altrove = c.file(QStringLiteral("altrove"));
    ASSERT_TRUE(QDir().mkpath(altrove));
    const QString filtro = QStringLiteral("Tutti i file (*)");
    const struct {
        bool salva;
        const char* sceglie; // below the temporary folder; nullptr: cancelled
        QString attesa;      // where the dialog starts
    } passi[] = {
        {false, nullptr, QDir::homePath()},
        {false, "lavori/a.ini", QDir::homePath()},
        {true, "altrove/b.ini", lavori},
        {false, nullptr, altrove},
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.sceglie ? p.sceglie : "(cancelled)");
        QString dove;
        QTimer::singleShot(0, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            dove = dialogo->directory().absolutePath();
            if (!p.sceglie) return dialogo->reject();
            dialogo->selectFile(c.file(QString::fromUtf8(p.sceglie)));
            QMetaObject::invokeMethod(dialogo, "accept");
        });
        dialoghi_file_qt d(impostazioni); // a new start each time
        const QString scelto = p.salva ? d.file_da_salvare(QStringLiteral("Salva"), filtro, nullptr)
                                       : d.file_da_aprire(QStringLiteral("Apri"), filtro, nullptr);
        EXPECT_EQ(dove, QDir(p.attesa).absolutePath());
        EXPECT_EQ(scelto, p.sceglie ? c.file(QString::fromUtf8(p.sceglie)) : QString());
    }
    EXPECT_EQ(archivio_preferenze(impostazioni).cartella(), altrove);
}
