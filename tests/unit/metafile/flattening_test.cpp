// Curves flattened as Qt flattens them, but for the pieces that lie beyond
// one side of a box, which cannot change a pixel in it.
#include "pictures/metafile/flattening.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace duovak::metafile {
namespace {

QPainterPath ellipse(const QRectF& box) {
    QPainterPath p;
    p.addEllipse(box);
    return p;
}

// The polygons filled into an image of the box.
QImage filled(const QList<QPolygonF>& polygons, const QRectF& box) {
    QImage image(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-box.topLeft());
    QPainterPath path;
    for (const QPolygonF& polygon : polygons)
        path.addPolygon(polygon);
    painter.fillPath(path, Qt::black);
    return image;
}

// Where nothing lies beyond the box, the points are Qt's to the bit.
TEST(Flattening, WithinTheBoxGivesQtsOwnPoints) {
    QPainterPath mixed(QPointF(3, 4));
    mixed.lineTo(40, 9);
    mixed.cubicTo(90, 10, -20, 70, 50, 60);
    mixed.moveTo(70, 70); // a lone point: no polygon
    mixed.moveTo(10, 80);
    mixed.quadTo(60, 99, 95, 20);
    mixed.closeSubpath();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(5.5, 7.25, 80, 60), 17, 9);
    QPainterPath arc(QPointF(50, 50));
    arc.arcTo(QRectF(1, 1, 98, 98), 30, 250);
    QPainterPath tiny;
    tiny.addEllipse(QRectF(20, 20, 0.6, 0.4));
    // The last is halved as deep as Qt goes.
    const QPainterPath paths[] = {mixed,
                                  rounded,
                                  arc,
                                  tiny,
                                  ellipse(QRectF(-40, -30, 180, 170)),
                                  ellipse(QRectF(-1e6, -1e6, 2e6, 2e6))};
    const QRectF box(-1e7, -1e7, 2e7, 2e7);
    for (const QPainterPath& path : paths)
        EXPECT_EQ(polygonsNear(path, box), path.toSubpathPolygons());
}

// A curve far larger than the box: the pieces beyond a side become straight
// lines, far fewer points, and the box's pixels stay the same.
TEST(Flattening, PiecesBeyondASideAreStraightWithTheSamePixels) {
    const QRectF box(0, 0, 100, 100);
    const QPainterPath paths[] = {
        ellipse(QRectF(-3000, -1500, 3050, 3100)),   // its right edge through the box
        ellipse(QRectF(40, 40, 6000, 6000)),         // its top left through a corner
        ellipse(QRectF(-5000, -5000, 10100, 10100)), // round the box, near its edges
    };
    for (const QPainterPath& path : paths) {
        SCOPED_TRACE(path.boundingRect().x());
        const QList<QPolygonF> qt = path.toSubpathPolygons();
        const QList<QPolygonF> near = polygonsNear(path, box);
        ASSERT_EQ(near.size(), qt.size());
        EXPECT_LT(near[0].size() * 2, qt[0].size());
        EXPECT_EQ(filled(near, box), filled(qt, box));
    }
}

} // namespace
} // namespace duovak::metafile
