// The standard font dialog behind dialoghi_qt, answered by ticking its boxes as a user would.
#include "platform/dialoghi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QTimer>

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
