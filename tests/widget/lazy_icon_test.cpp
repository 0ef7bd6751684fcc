#include "controls/platform/lazy_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace duovak {
namespace {

const QString kIcon = QStringLiteral(DUOVAK_SOURCE_DIR "/assets/duovak.ico");

// The window icon read on first use answers as the file's icon read up front:
// the same sizes, and the same pixels at those sizes and between them.
TEST(LazyFileIcon, AnswersAsTheFilesIcon) {
    const QIcon lazy = lazyFileIcon(kIcon);
    const QIcon read(kIcon);
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), read.availableSizes());
    QList<QSize> sizes = read.availableSizes();
    sizes << QSize(20, 20) << QSize(100, 50) << QSize(512, 512);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        EXPECT_EQ(lazy.actualSize(size), read.actualSize(size));
        EXPECT_EQ(lazy.pixmap(size).toImage(), read.pixmap(size).toImage());
        EXPECT_EQ(lazy.pixmap(size, QIcon::Disabled).toImage(),
                  read.pixmap(size, QIcon::Disabled).toImage());
        QImage drawnLazy(size, QImage::Format_ARGB32_Premultiplied);
        drawnLazy.fill(Qt::transparent);
        QImage drawnRead = drawnLazy;
        {
            QPainter painter(&drawnLazy);
            lazy.paint(&painter, drawnLazy.rect());
        }
        {
            QPainter painter(&drawnRead);
            read.paint(&painter, drawnRead.rect());
        }
        EXPECT_EQ(drawnLazy, drawnRead);
    }
}

// A missing file gives an icon without pixels, as QIcon does.
TEST(LazyFileIcon, OfAMissingFileHasNoPixels) {
    const QIcon lazy = lazyFileIcon(kIcon + QStringLiteral(".missing"));
    EXPECT_TRUE(lazy.availableSizes().isEmpty());
    EXPECT_TRUE(lazy.pixmap(32).isNull());
}

} // namespace
} // namespace duovak
