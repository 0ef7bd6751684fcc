// Lines of the painter's hairline drawn a part at a time have exactly the
// pixels of one stroke, byte for byte: where nothing can be left out, where
// the rest is left out once it can change no pixel, under a clip, and where
// what is left of the rasteriser's walk ends them.
#include "pictures/metafile/hairline_lines.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

namespace duovak::metafile {
namespace {

// `count` lines of a plotter through points of `area`, the same on every
// run, going on from where `path` stands.
void plot(QPainterPath& path, int count, const QRectF& area) {
    unsigned state = 2024;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const QPointF p(area.left() + next() * area.width(), area.top() + next() * area.height());
        if (path.elementCount() == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
}

QPainterPath plotted(int count, const QRectF& area) {
    QPainterPath path;
    plot(path, count, area);
    return path;
}

// Separate lines, and closed outlines whose first point is their last,
// with parts of a few hundred lines starting anywhere in them.
QPainterPath outlinesAndSeparateLines() {
    QPainterPath path;
    for (int i = 0; i < 300; ++i) {
        path.moveTo(i % 90 + 0.3, i * 7 % 90 + 0.6);
        path.lineTo(i * 13 % 90 + 0.7, i % 90 + 0.2);
    }
    for (int i = 0; i < 40; ++i) {
        QPainterPath outline = plotted(9, QRectF(i % 8 * 11, i / 8 * 17, 20, 20));
        outline.closeSubpath();
        path.addPath(outline);
    }
    return path;
}

constexpr QRgb Black = qRgb(0, 0, 0);
// Each channel a value that Qt's blend can move by one where a line covers
// a pixel of that very colour partly.
constexpr QRgb Unsteady = qRgb(152, 169, 173);

QPen hairline(QRgb color) {
    return QPen(QColor(color), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

struct Case {
    const char* name;
    QPainterPath lines;
    QRgb color;
    // What the image holds before: transparent, but for an area in a
    // colour, and a hole in it.
    QRect filled;
    QRgb fill = Black;
    QRect hole = {};
    bool clipped = false;
};

QImage before(const Case& c) {
    QImage image(QSize(97, 97), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(c.filled, QColor(c.fill));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(c.hole, Qt::transparent);
    return image;
}

QImage drawn(const Case& c, bool inParts) {
    QImage image = before(c);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (c.clipped) {
        QPainterPath clip;
        clip.addEllipse(QRectF(8.3, 4.6, 80.2, 70.9));
        p.setClipPath(clip);
    }
    EXPECT_TRUE(drawsHairline(p, hairline(c.color)));
    if (inParts) {
        double rowsLeft = 1e12;
        EXPECT_TRUE(strokeHairlines(p, c.lines, hairline(c.color), image.rect(), 1, rowsLeft));
    } else {
        p.strokePath(c.lines, hairline(c.color));
    }
    return image;
}

void expectSameBytes(const QImage& actual, const QImage& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        ASSERT_EQ(0, std::memcmp(actual.constScanLine(y), expected.constScanLine(y),
                                 size_t(expected.bytesPerLine())))
            << "row " << y;
}

TEST(HairlineLines, InPartsTheyHaveThePixelsOfOneStroke) {
    // Lines into the bottom right corner after many in a black area: that
    // area holding the pen's colour says nothing of the lines still to come.
    QPainterPath thenAnotherCorner = plotted(1500, QRectF(4, 4, 50, 50));
    plot(thenAnotherCorner, 30, QRectF(66, 66, 30, 30));
    // After lines elsewhere, lines that pass a pixel beside the one area not
    // yet black: their antialiasing reaches into it.
    QPainterPath besideAHole = plotted(400, QRectF(5, 5, 80, 20));
    for (int i = 0; i < 400; ++i) {
        besideAHole.moveTo(5, 47.9 - i % 7 * 0.2);
        besideAHole.lineTo(92, 47.8 - i % 5 * 0.25);
    }
    // First in one corner only, so that the rest of the image still holds
    // the pen's colour when the lines go on over all of it.
    QPainterPath unsteadyAfterACorner = plotted(300, QRectF(2, 2, 12, 12));
    plot(unsteadyAfterACorner, 3000, QRectF(0, 0, 97, 97));
    const Case cases[] = {
        {"one long line, nothing to leave out", plotted(3000, QRectF(0, 0, 97, 97)), Unsteady, {}},
        {"separate lines and closed outlines", outlinesAndSeparateLines(), Unsteady, {}},
        {"clipped", plotted(1200, QRectF(-10, -10, 117, 117)), Unsteady, {}, Black, {}, true},
        {"black over black, then another corner", thenAnotherCorner, Black, QRect(0, 0, 60, 60)},
        {"beside what is not black yet", besideAHole, Black, QRect(0, 0, 97, 97), Black,
         QRect(40, 48, 3, 3)},
        // All the image holds the pen's colour, which is no fixed point of the
        // blend: the lines still change pixels, and none may be left out.
        {"an unsteady colour over itself", unsteadyAfterACorner, Unsteady, QRect(0, 0, 97, 97),
         Unsteady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = drawn(c, false);
        ASSERT_NE(expected, before(c)); // the lines change something to compare
        expectSameBytes(drawn(c, true), expected);
    }
}

// Each line pays for the rows it spans: the lines that what is left pays for
// are drawn, and the stroke ends before the first that it does not.
TEST(HairlineLines, WhatIsLeftOfTheWalkEndsThem) {
    QPainterPath zigzag(QPointF(0, 10.5)); // each line spans 11 rows
    for (int i = 1; i <= 700; ++i)
        zigzag.lineTo(i * 0.13, i % 2 ? 20.5 : 10.5);
    const QPen pen = hairline(Unsteady);
    for (const int paidFor : {300, 700}) {
        SCOPED_TRACE(paidFor);
        QPainterPath paid(zigzag.elementAt(0));
        for (int i = 1; i <= paidFor; ++i)
            paid.lineTo(zigzag.elementAt(i));
        QImage expected(QSize(97, 97), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QImage actual = expected;
        QPainter e(&expected);
        e.setRenderHint(QPainter::Antialiasing);
        e.strokePath(paid, pen);
        QPainter a(&actual);
        a.setRenderHint(QPainter::Antialiasing);
        double rowsLeft = 11 * paidFor + 5;
        EXPECT_EQ(strokeHairlines(a, zigzag, pen, actual.rect(), 1, rowsLeft), paidFor == 700);
        EXPECT_EQ(rowsLeft, 5);
        e.end();
        a.end();
        expectSameBytes(actual, expected);
    }
}

} // namespace
} // namespace duovak::metafile
