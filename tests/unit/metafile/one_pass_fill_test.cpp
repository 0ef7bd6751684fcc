// The one-pass fill gives exactly the painter's own fill, byte for byte, on
// top of what the image holds already, under a clip, for either fill rule;
// where it cannot stand in for the painter it draws nothing.
#include "pictures/metafile/one_pass_fill.h"

#include <QImage>
#include <QPainterPathStroker>
#include <cstring>
#include <gtest/gtest.h>

namespace duovak::metafile {
namespace {

// Points spread over a square the way a plotter's scattered lines are, the
// same on every run.
QPolygonF scattered(int count, double side) {
    QPolygonF points;
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) % 10000) / 10000 * side;
    };
    for (int i = 0; i < count; ++i)
        points << QPointF(next(), next());
    return points;
}

// Many lines outlined as a pen wider than a pixel outlines them: the
// rasteriser's worst case, far more cells than its pool holds at once.
QPainterPath strokeOutline(double side, Qt::PenJoinStyle join, int points = 2000) {
    QPainterPath lines;
    lines.addPolygon(scattered(points, side));
    QPen pen(Qt::black, 1.6);
    pen.setJoinStyle(join);
    pen.setCapStyle(Qt::FlatCap);
    return QPainterPathStroker(pen).createStroke(lines);
}

QPainterPath polygon(double side, Qt::FillRule rule) {
    QPainterPath p;
    p.addPolygon(scattered(5000, side));
    p.closeSubpath();
    p.setFillRule(rule);
    return p;
}

QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRectF(size.width() * 0.2, 0, size.width() * 0.3, size.height()),
               QColor(200, 30, 30, 140));
    return image;
}

TEST(OnePassFill, FillsExactlyAsThePainterDoes) {
    struct Case {
        const char* name;
        QSize size;
        QPainterPath area;
        QColor color;
        bool clipped;
    };
    QPainterPath clip;
    clip.addEllipse(QRectF(10.3, 5.7, 70.2, 60.9));
    const Case cases[] = {
        {"round joins", QSize(97, 97), strokeOutline(97, Qt::RoundJoin), QColor(0, 0, 160), false},
        {"miter joins", QSize(97, 80), strokeOutline(97, Qt::MiterJoin), QColor(0, 0, 160), false},
        {"translucent", QSize(97, 97), strokeOutline(97, Qt::RoundJoin), QColor(0, 120, 0, 100),
         false},
        {"clipped", QSize(97, 97), strokeOutline(97, Qt::RoundJoin), QColor(0, 0, 160), true},
        {"winding polygon", QSize(97, 97), polygon(97, Qt::WindingFill), QColor(250, 200, 0),
         false},
        {"odd-even polygon", QSize(97, 97), polygon(97, Qt::OddEvenFill), QColor(250, 200, 0),
         true},
        // More cells than the grown pool holds: still in bands, fewer of them.
        {"large", QSize(400, 300), strokeOutline(400, Qt::RoundJoin, 600), QColor(0, 0, 160),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fill = [&](bool onePass) {
            QImage image = canvas(c.size);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            if (c.clipped)
                p.setClipPath(clip);
            if (onePass)
                fillInOnePass(p, QPainterPath(c.area), c.color);
            else
                p.fillPath(c.area, c.color);
            // The painter draws on as before.
            p.fillRect(QRect(0, 0, 5, 5), Qt::green);
            return image;
        };
        const QImage expected = fill(false);
        const QImage actual = fill(true);
        ASSERT_EQ(actual.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            ASSERT_EQ(0, std::memcmp(actual.constScanLine(y), expected.constScanLine(y),
                                     size_t(expected.bytesPerLine())))
                << "row " << y;
    }
}

// Where it cannot stand in for the painter, the painter fills as usual.
TEST(OnePassFill, LeavesWhatItCannotFillToThePainter) {
    struct Case {
        const char* name;
        bool antialiased;
        double scale;
    };
    const Case cases[] = {
        // Without antialiasing the painter uses another rasteriser.
        {"aliased", false, 1},
        {"transformed", true, 2},
    };
    const QPainterPath area = polygon(50, Qt::WindingFill);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fill = [&](bool onePass) {
            QImage image(QSize(50, 50), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, c.antialiased);
            p.scale(c.scale, c.scale);
            EXPECT_FALSE(canFillInOnePass(p));
            if (onePass)
                fillInOnePass(p, QPainterPath(area), Qt::black);
            else
                p.fillPath(area, Qt::black);
            return image;
        };
        const QImage expected = fill(false);
        QImage blank(QSize(50, 50), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        ASSERT_NE(expected, blank); // the fill draws something to compare
        EXPECT_EQ(fill(true), expected);
    }
    // Nor on a bitmap of one bit a pixel, whose rows it could not copy.
    QImage mono(QSize(50, 50), QImage::Format_Mono);
    mono.fill(Qt::white);
    QPainter p(&mono);
    p.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(canFillInOnePass(p));
}

} // namespace
} // namespace duovak::metafile
