// Our sums of coverage give exactly the painter's antialiased fill, byte for
// byte, over what the image holds, for any outline: lines and curves, either
// fill rule, on the pixel grid and off it, partly or wholly outside; where
// they cannot stand in they draw nothing and say so.
#include "pictures/metafile/coverage_fill.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace duovak::metafile {
namespace {

// A background of every colour, so each blend of a partly covered pixel shows.
QImage noise(QSize size, QImage::Format format, std::mt19937& random) {
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    return image;
}

QImage paintersFill(QImage image, const QPainterPath& area, QRgb color) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(area, QColor::fromRgba(color));
    return image;
}

bool sameBytes(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// Many lines outlined as a pen a little wider than a pixel outlines them:
// every row of the image crossed hundreds of times.
QPainterPath plottersOutline(Qt::PenJoinStyle join) {
    QPainterPath lines;
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return double((state >> 8) % 80) * 97 / 80 + 0.3;
    };
    lines.moveTo(0, 0);
    for (int i = 0; i < 3000; ++i)
        lines.lineTo(next(), next());
    QPen pen(Qt::black, 1.2125);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(join);
    return QPainterPathStroker(pen).createStroke(lines);
}

// A random outline of lines, curves and axis-parallel edges, its points on
// a grid of `grid` pixels (none: anywhere), within `reach` of the image.
QPainterPath randomOutline(std::mt19937& random, double grid, double reach, QSize size) {
    std::uniform_real_distribution<double> x(-reach, size.width() + reach);
    std::uniform_real_distribution<double> y(-reach, size.height() + reach);
    auto onGrid = [&](double v) { return grid > 0 ? std::round(v / grid) * grid : v; };
    auto point = [&] { return QPointF(onGrid(x(random)), onGrid(y(random))); };
    QPainterPath p;
    p.setFillRule(random() % 2 ? Qt::OddEvenFill : Qt::WindingFill);
    const int subpaths = 1 + int(random() % 3);
    for (int s = 0; s < subpaths; ++s) {
        QPointF at = point();
        p.moveTo(at);
        const int edges = 2 + int(random() % 16);
        for (int i = 0; i < edges; ++i) {
            switch (random() % 5) {
            case 0:
                at.setX(point().x());
                break;
            case 1:
                at.setY(point().y());
                break;
            case 2:
                at += QPointF(onGrid(double(random() % 100) / 50 - 1),
                              onGrid(double(random() % 100) / 50 - 1));
                break;
            case 3: {
                const QPointF c1 = point(), c2 = point();
                at = point();
                p.cubicTo(c1, c2, at);
                continue;
            }
            default:
                at = point();
                break;
            }
            p.lineTo(at);
        }
        if (random() % 2)
            p.closeSubpath();
    }
    return p;
}

TEST(CoverageFill, FillsExactlyAsThePainterDoes) {
    struct Case {
        const char* name;
        QSize size;
        QPainterPath area;
        QRgb color;
    };
    QPainterPath shapes;
    shapes.addEllipse(QRectF(10.3, 5.7, 70.2, 60.9));
    shapes.addRoundedRect(QRectF(-20, 40, 80, 90), 12, 17);
    shapes.addText(5, 60, QFont(QStringLiteral("Sans Serif"), 30), QStringLiteral("Duovak"));
    QPainterPath wide;
    wide.moveTo(-40, 10);
    wide.lineTo(130, 50);
    wide.lineTo(20, 140);
    QPen roundPen(Qt::black, 23);
    roundPen.setJoinStyle(Qt::RoundJoin);
    roundPen.setCapStyle(Qt::RoundCap);
    QPainterPath far;
    far.addRect(QRectF(-500, -300, 200, 100)); // beyond the image: nothing
    const Case cases[] = {
        {"round joins", QSize(97, 97), plottersOutline(Qt::RoundJoin), 0xff000000},
        {"miter joins, colour", QSize(97, 97), plottersOutline(Qt::MiterJoin), 0xff3366cc},
        {"bevel joins, mid grey", QSize(97, 80), plottersOutline(Qt::BevelJoin), 0xff7f7f80},
        {"ellipse, rounded box, text", QSize(97, 97), shapes, 0xffa01020},
        {"wide pen's round joins and caps", QSize(120, 97),
         QPainterPathStroker(roundPen).createStroke(wide), 0xffffffff},
        {"wholly outside", QSize(97, 97), far, 0xff000000},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QImage::Format format :
             {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            const QImage before = noise(c.size, format, random);
            QImage ours = before;
            ASSERT_TRUE(fillByCoverage(ours, c.area, c.color));
            EXPECT_TRUE(sameBytes(ours, paintersFill(before, c.area, c.color)));
        }
    }
}

TEST(CoverageFill, RandomOutlinesFillAsThePainterFillsThem) {
    // Points anywhere, on whole pixels, on halves (the painter rounds halves
    // away from zero) and on the rasteriser's own grids; near the image and
    // far around it.
    const double grids[] = {0, 1, 0.5, 1.0 / 64, 1.0 / 128, 1.0 / 256};
    const double reaches[] = {10, 60, 300};
    const QRgb colors[] = {0xff000000, 0xffffffff, 0xff808080, 0xff12c4a7};
    std::mt19937 random(2026);
    int failures = 0;
    for (int k = 0; k < 1500; ++k) {
        const QSize size(1 + int(random() % 120), 1 + int(random() % 120));
        const QPainterPath area = randomOutline(random, grids[k % 6], reaches[k % 3], size);
        const QImage before = noise(size, QImage::Format_ARGB32_Premultiplied, random);
        QImage ours = before;
        ASSERT_TRUE(fillByCoverage(ours, area, colors[k % 4]));
        if (!sameBytes(ours, paintersFill(before, area, colors[k % 4])) && ++failures <= 5)
            ADD_FAILURE() << "outline " << k << " of " << area.elementCount() << " elements on "
                          << size.width() << "x" << size.height();
    }
    EXPECT_EQ(failures, 0);
}

TEST(CoverageFill, LeavesWhatItCannotFillToThePainter) {
    QPainterPath square;
    square.addRect(QRectF(2.5, 2.5, 20, 20));
    QPainterPath beyond = square;
    beyond.lineTo(40000, 10); // beyond what the painter converts unclipped
    QPainterPath whole;
    whole.addRect(QRectF(0, 0, 2000, 1000));
    struct Case {
        const char* name;
        QImage::Format format;
        QSize size;
        QPainterPath area;
        QRgb color;
    };
    const Case cases[] = {
        {"unpremultiplied image", QImage::Format_ARGB32, QSize(30, 30), square, 0xff000000},
        {"bytes of another layout", QImage::Format_RGB888, QSize(30, 30), square, 0xff000000},
        {"translucent colour", QImage::Format_ARGB32_Premultiplied, QSize(30, 30), square,
         0x80000000},
        {"far point", QImage::Format_ARGB32_Premultiplied, QSize(30, 30), beyond, 0xff000000},
        {"grid too large", QImage::Format_ARGB32_Premultiplied, QSize(2000, 1000), whole,
         0xff000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, c.format);
        image.fill(Qt::white);
        const QImage before = image;
        EXPECT_FALSE(fillByCoverage(image, c.area, c.color));
        EXPECT_EQ(image, before);
    }
}

} // namespace
} // namespace duovak::metafile
