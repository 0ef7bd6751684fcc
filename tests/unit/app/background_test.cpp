// The board background by density: the ordinary picture up to a device pixel
// ratio below 2, from 2 on the one drawn at twice the resolution, on the
// board at the same natural size and shown pixel for pixel.
#include "app/assets.h"
#include "app/window/background.h"
#include "pictures/jpeg/jpeg_decoder.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace duovak {
namespace {

// The file decoded as the picture decodes it for a screen of `ratio`: to
// the device pixels of its natural size on the board, 975 x 695 logical.
QImage decodedFor(const QString& asset, qreal ratio) {
    QFile file(assetPath(asset));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << asset.toStdString();
    const QSize device(qRound(975 * ratio), qRound(695 * ratio));
    return decodeJpegSampled(file.readAll(), device).image.convertToFormat(QImage::Format_RGB32);
}

// What the board area (937 x 641) shows of the background at `ratio`, in
// device pixels.
QImage boardAt(qreal ratio) {
    const std::shared_ptr<Picture> background = loadBackground(ratio);
    EXPECT_EQ(background->naturalSize(), QSize(975, 695)) << "ratio " << ratio;
    EXPECT_EQ(background->kind(), Picture::Kind::Jpeg);
    QImage board(qRound(937 * ratio), qRound(641 * ratio), QImage::Format_RGB32);
    board.setDevicePixelRatio(ratio);
    board.fill(Qt::black);
    QPainter painter(&board);
    painter.setClipRect(QRect(0, 0, 937, 641));
    background->draw(painter, QRect(QPoint(0, 0), background->naturalSize()));
    painter.end();
    board.setDevicePixelRatio(1);
    return board;
}

TEST(Background, ThePictureOfTheDensity) {
    struct Case {
        qreal ratio;
        const char* asset;
    };
    // At 1 and 2 each pixel of the file is one of the screen's.
    for (const Case& c :
         {Case{1, "background.jpg"}, Case{1.25, "background.jpg"}, Case{1.5, "background.jpg"},
          Case{2, "background@2x.jpg"}, Case{3, "background@2x.jpg"}}) {
        SCOPED_TRACE(c.ratio);
        const QImage decoded = decodedFor(QString::fromLatin1(c.asset), c.ratio);
        ASSERT_FALSE(decoded.isNull());
        const QImage board = boardAt(c.ratio);
        EXPECT_EQ(board, decoded.copy(QRect(QPoint(0, 0), board.size()))) << c.asset;
    }
}

TEST(Background, TheSharpPictureIsNotTheOrdinaryOneEnlarged) {
    // In a picture merely enlarged two times, every 2 x 2 block is one colour.
    const QImage sharp = decodedFor(QStringLiteral("background@2x.jpg"), 2);
    ASSERT_EQ(sharp.size(), QSize(1950, 1390));
    int mixed = 0, blocks = 0;
    for (int y = 0; y + 1 < sharp.height(); y += 2)
        for (int x = 0; x + 1 < sharp.width(); x += 2, ++blocks) {
            const QRgb p = sharp.pixel(x, y);
            mixed += p != sharp.pixel(x + 1, y) || p != sharp.pixel(x, y + 1) ||
                     p != sharp.pixel(x + 1, y + 1);
        }
    EXPECT_GT(mixed, blocks / 4);
}

} // namespace
} // namespace duovak
