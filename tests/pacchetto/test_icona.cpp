// The windows show the icon the package installs: the same pictures, at every size.
#include "platform/stampante_programma.h"
#include "servizi/dialoghi.h"
#include "ui/KTF0STRV.h"
#include "ui/KTF1STRV.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>

TEST(icona, le_finestre_usano_le_immagini_installate) {
    stampante_programma stampante;
    dialoghi_qt dialoghi;
    KTF0STRV principale(stampante, dialoghi);
    const QIcon icona = principale.windowIcon();

    const QDir cartella(QStringLiteral(KTP_ICONE));
    const QStringList lati = cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(lati.size(), 8);
    EXPECT_EQ(icona.availableSizes().size(), lati.size());
    for (const QString& lato : lati) {
        const QImage attesa = QImage(cartella.filePath(lato + QStringLiteral("/ktp0strv.png")))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(attesa.size(), QSize(lato.toInt(), lato.toInt()));
        EXPECT_TRUE(icona.availableSizes().contains(attesa.size())) << lato.toStdString();
        EXPECT_EQ(icona.pixmap(attesa.size())
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  attesa)
            << lato.toStdString();
    }

    // The preview, a window of the main one, shows the same icon.
    const KTF1STRV anteprima(&principale);
    EXPECT_EQ(anteprima.windowIcon().cacheKey(), icona.cacheKey());
}
