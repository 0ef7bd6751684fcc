/*
 * Builds small cartoon pictures out of fixed coordinates and hands each back by value as a
 * Drawing. A function first sets the size, which is the design space its coordinates are measured
 * in, and in many cases a background colour that fills that space. It then appends layers with
 * add() and stroke(); they are painted in the order they were added, so a later shape covers an
 * earlier one and moving a line can change the picture. The functions share nothing but the
 * outline colour and the helpers at the top, and the caller picks the output size, so nothing here
 * counts in pixels.
 */
#include "clipart.h"

#include <cmath>

namespace duovak::clipart {

using namespace drawing;

namespace {

const QColor kInk(40, 30, 30); // outline colour of every picture

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// Angles run clockwise on the picture, because y grows downwards: 0 degrees is the rightmost point
// and 90 the lowest, so (50, 50, 47, 90) gives (50, 97). The arcs of arcLine() turn the other way.
QPointF onCircle(double cx, double cy, double r, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

// The angles are Qt's: counter-clockwise from three o'clock, with 270 at the bottom. A span that
// passes 270 therefore sags like a smile.
QPainterPath arcLine(double cx, double cy, double rx, double ry, double fromDeg, double spanDeg) {
    QPainterPath path;
    const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
    // Without this move the arc would be joined by a straight line to the path's start at (0, 0).
    path.arcMoveTo(box, fromDeg);
    path.arcTo(box, fromDeg, spanDeg);
    return path;
}

QPainterPath line(QPointF a, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

} // namespace

Drawing sun() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(135, 206, 250);
    const QColor ray = rgb(255, 140, 0);
    // Twelve rays stand 30 degrees apart, each 18 wide at its base, which leaves gaps of 12. Their
    // bases lie at radius 30, and the disc added after them, radius 29 with a 2.5 outline, reaches
    // 30.25 and hides the joins.
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        d.add(polygon({onCircle(50, 50, 30, a - 9), onCircle(50, 50, 47, a),
                       onCircle(50, 50, 30, a + 9)}),
              ray, kInk, 1.5);
    }
    d.add(ellipse(50, 50, 29, 29), rgb(255, 221, 0), kInk, 2.5);
    d.add(ellipse(40, 44, 3.5, 4.5), kInk);
    d.add(ellipse(60, 44, 3.5, 4.5), kInk);
    d.add(ellipse(33, 56, 5, 3), rgb(255, 150, 120));
    d.add(ellipse(67, 56, 5, 3), rgb(255, 150, 120));
    // From 200 over 140 degrees the arc runs through 270 to 340, so it is the lower part of the
    // ellipse, with its lowest point at y = 52 + 10 = 62.
    d.stroke(arcLine(50, 52, 13, 10, 200, 140), kInk, 3);
    return d;
}

Drawing house() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(200, 235, 255);
    d.add(rect(0, 82, 100, 18), rgb(110, 190, 70));
    // The roof has to come later, as its slope cuts the chimney off. At x = 74 the slope is at y =
    // 16 + 24 * 34 / 38, about 37.5, so the chimney's foot at 38 is just hidden there.
    d.add(rect(64, 14, 10, 24), rgb(150, 60, 40), kInk, 2); // chimney
    // The walls start at 46, above the eaves at 50, and end at 86, below the top of the grass at
    // 82, so no sky shows through at either end.
    d.add(rect(20, 46, 60, 40), rgb(250, 220, 150), kInk, 2.5);
    d.add(polygon({{12, 50}, {50, 16}, {88, 50}}), rgb(205, 40, 40), kInk, 2.5);
    d.add(rect(43, 60, 15, 26), rgb(120, 70, 30), kInk, 2);
    d.add(ellipse(54, 74, 1.6, 1.6), rgb(255, 215, 0));
    // The two bars cross in the middle of a 12 by 12 pane: x + 6 across, and 56 + 6 = 62 down.
    for (double x : {26.0, 64.0}) {
        d.add(rect(x, 56, 12, 12), rgb(120, 200, 255), kInk, 2);
        d.stroke(line({x + 6, 56}, {x + 6, 68}), kInk, 1.5);
        d.stroke(line({x, 62}, {x + 12, 62}), kInk, 1.5);
    }
    return d;
}

Drawing tree() {
    Drawing d;
    d.size = {80, 110};
    d.background = rgb(255, 250, 225);
    d.add(ellipse(40, 104, 30, 4), rgb(120, 170, 70));
    d.add(polygon({{33, 104}, {35, 60}, {45, 60}, {47, 104}}), rgb(130, 80, 40), kInk, 2);
    const QColor leaves(40, 150, 50);
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill); // overlapping circles join, leaving no holes
    crown.addEllipse(QPointF(40, 30), 22, 22);
    crown.addEllipse(QPointF(22, 48), 17, 15);
    crown.addEllipse(QPointF(58, 48), 17, 15);
    crown.addEllipse(QPointF(40, 56), 18, 12);
    // simplified() melts the four ellipses into one contour. If the crown were added as it is, the
    // outline would also follow the edges inside it.
    d.add(crown.simplified(), leaves, kInk, 2);
    // Only the first entry names std::pair; the others take their type from it, so an entry put in
    // front must name it too.
    for (auto [x, y] :
         {std::pair{30.0, 26.0}, {48.0, 20.0}, {20.0, 46.0}, {56.0, 50.0}, {38.0, 44.0}})
        d.stroke(arcLine(x, y, 5, 4, 200, 110), rgb(20, 100, 30), 1.5);
    return d;
}

Drawing fish() {
    Drawing d;
    d.size = {140, 90};
    d.background = rgb(60, 140, 220);
    d.add(rect(0, 78, 140, 12), rgb(230, 200, 120)); // sand
    d.add(polygon({{14, 70}, {18, 50}, {22, 70}}), rgb(30, 160, 90));
    d.add(polygon({{122, 80}, {128, 54}, {132, 80}}), rgb(30, 160, 90));
    // Tail and fin come before the body, which covers their inner edges: the tail begins at x = 88
    // while the body reaches 60 + 36 = 96.
    d.add(polygon({{88, 44}, {124, 20}, {118, 44}, {124, 68}}), rgb(255, 120, 0), kInk, 2); // tail
    d.add(polygon({{44, 26}, {62, 10}, {74, 26}}), rgb(255, 120, 0), kInk, 2);              // fin
    d.add(ellipse(60, 44, 36, 22), rgb(255, 160, 0), kInk, 2.5);
    d.add(ellipse(62, 44, 4, 16), rgb(255, 255, 255));
    d.add(ellipse(38, 38, 6, 6), rgb(255, 255, 255), kInk, 1.5);
    d.add(ellipse(37, 38, 3, 3), kInk);
    d.stroke(arcLine(33, 50, 7, 4, 200, 120), kInk, 2);
    // Each entry is a centre and a radius; the bubbles shrink as they rise.
    for (auto [x, y, r] : {std::tuple{20.0, 30.0, 3.5}, {12.0, 18.0, 2.5}, {18.0, 8.0, 2.0}})
        d.add(ellipse(x, y, r, r), rgb(190, 230, 255), rgb(255, 255, 255), 1);
    return d;
}

Drawing car() {
    Drawing d;
    d.size = {160, 100};
    d.background = rgb(210, 240, 255);
    d.add(rect(0, 80, 160, 20), rgb(110, 110, 110));
    // Dashes of 20 units at a step of 40, so the gaps are as long as the dashes.
    for (double x : {10.0, 50.0, 90.0, 130.0})
        d.add(rect(x, 89, 20, 3), rgb(255, 255, 255));
    // The body is a single contour, so its outline runs round bonnet, roof and boot without inner
    // seams. Windows, lamps and wheels are laid on top of it.
    QPainterPath body;
    body.moveTo(12, 74);
    body.lineTo(12, 54);
    body.quadTo(14, 46, 26, 46);
    body.lineTo(44, 46);
    body.lineTo(58, 26);
    body.lineTo(104, 26);
    body.lineTo(122, 46);
    body.lineTo(140, 48);
    body.quadTo(150, 50, 150, 60);
    body.lineTo(150, 74);
    body.closeSubpath();
    d.add(body, rgb(220, 30, 40), kInk, 2.5);
    d.add(polygon({{52, 46}, {62, 31}, {80, 31}, {80, 46}}), rgb(170, 225, 255), kInk, 2);
    d.add(polygon({{86, 46}, {86, 31}, {101, 31}, {114, 46}}), rgb(170, 225, 255), kInk, 2);
    d.add(rect(140, 53, 9, 6), rgb(255, 230, 80), kInk, 1.5);
    d.add(rect(12, 55, 6, 6), rgb(255, 120, 0), kInk, 1.5);
    // The wheels are centred on the body's lower edge at y = 74 and come last to cover it. With
    // radius 14 and half the outline they reach 74 + 14 + 1 = 89, where the road's dashes begin.
    for (double x : {42.0, 120.0}) {
        d.add(ellipse(x, 74, 14, 14), rgb(35, 35, 35), kInk, 2);
        d.add(ellipse(x, 74, 6, 6), rgb(190, 190, 190));
    }
    return d;
}

// There is no background, so what lies outside the star stays transparent, which its icon needs.
Drawing star() {
    Drawing d;
    d.size = {48, 48};
    // The drawing:: prefix is required: inside this namespace a plain star would find the function
    // without parameters above and look no further. heart() and moon() need it for the same
    // reason.
    d.add(drawing::star(24, 25.5, 22, 9.5, 5), rgb(255, 215, 0), rgb(200, 110, 0), 2.5);
    d.add(drawing::star(24, 25.5, 11, 4.8, 5), rgb(255, 245, 140));
    return d;
}

Drawing heart() {
    Drawing d;
    d.size = {96, 96};
    d.add(drawing::heart(48, 50, 84), rgb(230, 30, 80), rgb(140, 0, 40), 4);
    d.add(ellipse(30, 32, 9, 6), rgb(255, 170, 200));
    return d;
}

Drawing flower() {
    Drawing d;
    d.size = {110, 110};
    d.background = rgb(240, 255, 240);
    d.stroke(polygon({{55, 60}, {52, 85}, {55, 108}}, false), rgb(40, 140, 40), 5);
    // Two curves between the same end points, bent to opposite sides; the second ends where the
    // first began, so the shape is closed.
    QPainterPath leaf;
    leaf.moveTo(54, 92);
    leaf.quadTo(68, 74, 86, 80);
    leaf.quadTo(72, 96, 54, 92);
    d.add(leaf, rgb(70, 180, 60), kInk, 1.5);
    // Petal centres are about 16.8 apart (2 * 22 * sin 22.5) and the radius is 13, so neighbours
    // overlap. Each petal is a layer of its own and keeps its whole outline until the next one
    // covers part of it.
    for (int i = 0; i < 8; ++i) {
        const QPointF c = onCircle(55, 42, 22, i * 45.0);
        d.add(ellipse(c.x(), c.y(), 13, 13), rgb(255, 110, 190), kInk, 1.5);
    }
    // The petals come within 22 - 13 = 9 of the centre, so a disc of radius 15 added after them
    // covers the place where they meet.
    d.add(ellipse(55, 42, 15, 15), rgb(255, 210, 0), kInk, 2);
    for (int i = 0; i < 6; ++i) {
        const QPointF c = onCircle(55, 42, 7, i * 60.0 + 15);
        d.add(ellipse(c.x(), c.y(), 1.8, 1.8), rgb(200, 120, 0));
    }
    return d;
}

Drawing boat() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(180, 225, 255);
    d.add(ellipse(82, 18, 9, 9), rgb(255, 220, 60));
    d.add(rect(47, 14, 4, 58), rgb(110, 70, 30));
    d.add(polygon({{51, 16}, {51, 64}, {84, 64}}), rgb(255, 255, 255), kInk, 2);
    d.add(polygon({{47, 24}, {47, 64}, {22, 64}}), rgb(255, 240, 120), kInk, 2);
    d.add(polygon({{51, 8}, {51, 16}, {62, 12}}), rgb(230, 30, 30));
    d.add(polygon({{12, 68}, {88, 68}, {76, 84}, {24, 84}}), rgb(170, 90, 40), kInk, 2.5);
    // The sea comes after the hull, so the waves lap over its bottom edge at y = 84. A curve with
    // its control point at 78 rises halfway to it, to 81.
    QPainterPath sea;
    sea.moveTo(0, 84);
    // Five waves of 20 units fill the width of 100; for i = 4 the curve ends at x = 100, straight
    // above the corner that follows. Another count or width has to keep that product.
    for (int i = 0; i < 5; ++i)
        sea.quadTo(10 + 20 * i, 78, 20 + 20 * i, 84);
    sea.lineTo(100, 100);
    sea.lineTo(0, 100);
    sea.closeSubpath();
    d.add(sea, rgb(20, 100, 200));
    return d;
}

Drawing catFace() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(255, 240, 210);
    const QColor fur(245, 150, 50);
    // Ears and their pink insides come before the head, which covers their lower edges.
    d.add(polygon({{16, 44}, {20, 8}, {44, 26}}), fur, kInk, 2.5);
    d.add(polygon({{84, 44}, {80, 8}, {56, 26}}), fur, kInk, 2.5);
    d.add(polygon({{22, 34}, {24, 16}, {37, 26}}), rgb(255, 170, 190));
    d.add(polygon({{78, 34}, {76, 16}, {63, 26}}), rgb(255, 170, 190));
    d.add(ellipse(50, 56, 36, 32), fur, kInk, 2.5);
    d.add(polygon({{44, 28}, {50, 38}, {56, 28}}), rgb(200, 100, 20));
    for (double x : {36.0, 64.0}) {
        d.add(ellipse(x, 52, 7, 8), rgb(120, 210, 80), kInk, 1.5);
        d.add(ellipse(x, 52, 2, 6), kInk);
    }
    d.add(polygon({{45, 64}, {55, 64}, {50, 70}}), rgb(240, 100, 130), kInk, 1);
    // Two lower half circles, 5 to either side of their centres at 45 and 55, meet at (50, 70),
    // the tip of the nose.
    d.stroke(arcLine(45, 70, 5, 5, 180, 180), kInk, 1.8);
    d.stroke(arcLine(55, 70, 5, 5, 180, 180), kInk, 1.8);
    // The whiskers on each side leave one point and fan out: the offsets -4, 2 and 8 put their
    // ends at y = 60, 69 and 78.
    for (double dy : {-4.0, 2.0, 8.0}) {
        d.stroke(line({34, 66}, {6, 66 + dy * 1.5}), kInk, 1.2);
        d.stroke(line({66, 66}, {94, 66 + dy * 1.5}), kInk, 1.2);
    }
    return d;
}

Drawing ball() {
    Drawing d;
    d.size = {90, 90};
    d.background = rgb(255, 255, 200);
    // One colour for each of the six slices below; the white ones sit in between so that no two
    // bright colours touch.
    const QColor segments[] = {rgb(230, 30, 40),   rgb(255, 255, 255), rgb(255, 210, 0),
                               rgb(255, 255, 255), rgb(40, 110, 230),  rgb(255, 255, 255)};
    const QPointF c(45, 45);
    const double r = 38;
    for (int i = 0; i < 6; ++i) {
        QPainterPath segment;
        segment.moveTo(c);
        // arcTo() joins the current point to the start of the arc, so beginning at the centre
        // makes a pie slice. Slices follow each other counter-clockwise from the top: the first
        // spans 90 to 150 degrees, the upper left.
        segment.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 + i * 60.0, 60);
        segment.closeSubpath();
        d.add(segment, segments[i]);
    }
    d.add(ellipse(c.x(), c.y(), 8, 8), rgb(255, 255, 255), kInk, 1.5);
    // An invalid colour means no fill, so this layer adds just the rim and leaves the slices
    // visible.
    d.add(ellipse(c.x(), c.y(), r, r), QColor(), kInk, 2.5);
    d.add(ellipse(30, 26, 7, 4), rgb(255, 255, 255));
    return d;
}

Drawing moon() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(20, 30, 80);
    QPainterPath crescent;
    crescent.addEllipse(QPointF(48, 50), 34, 34);
    QPainterPath bite;
    bite.addEllipse(QPointF(66, 40), 30, 30);
    // Cutting a second circle out of the disc leaves the crescent as one path, so the outline also
    // follows the inner curve and the sky shows in the cut.
    d.add(crescent.subtracted(bite), rgb(255, 240, 150), rgb(200, 180, 80), 1.5);
    d.add(ellipse(30, 58, 4, 4), rgb(230, 210, 120));
    d.add(ellipse(38, 74, 3, 3), rgb(230, 210, 120));
    for (auto [x, y, s] :
         {std::tuple{78.0, 20.0, 6.0}, {86.0, 60.0, 4.5}, {66.0, 84.0, 5.0}, {20.0, 14.0, 3.5}})
        d.add(drawing::star(x, y, s, s * 0.45, 5), rgb(255, 255, 255));
    return d;
}

Drawing umbrella() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(220, 235, 245);
    // The canopy is the upper half of a circle of radius 42 that has this point as its top, so its
    // flat edge lies at y = 14 + 42 = 56, where the handle starts.
    const QPointF top(50, 14);
    const double r = 42;
    const QColor panels[] = {rgb(150, 60, 200), rgb(255, 220, 0)};
    for (int i = 0; i < 6; ++i) {
        QPainterPath panel;
        panel.moveTo(top.x(), top.y() + r);
        // The negative span turns clockwise, so the panels run from left to right over the top:
        // the first covers 180 to 150 degrees and the last 30 to 0, six times 30 for the half
        // circle.
        panel.arcTo(QRectF(top.x() - r, top.y(), 2 * r, 2 * r), 180 - i * 30.0, -30);
        panel.closeSubpath();
        d.add(panel, panels[i % 2], kInk, 2);
    }
    QPainterPath handle;
    handle.moveTo(50, 56);
    handle.lineTo(50, 84);
    // Angle 0 of this box is (50, 85), right under the shaft, and a span of -180 passes the
    // bottom, so the hook ends on the left at (36, 85).
    handle.arcTo(QRectF(36, 78, 14, 14), 0, -180);
    d.stroke(handle, rgb(110, 60, 30), 4);
    d.add(polygon({{48, 10}, {52, 10}, {51, 15}, {49, 15}}), kInk);
    for (auto [x, y] : {std::pair{14.0, 70.0}, {24.0, 86.0}, {80.0, 74.0}, {70.0, 90.0}}) {
        // A drop is two mirrored curves from the point at y - 5 to the round end at y + 3 and
        // back.
        QPainterPath drop;
        drop.moveTo(x, y - 5);
        drop.quadTo(x + 4, y + 1, x, y + 3);
        drop.quadTo(x - 4, y + 1, x, y - 5);
        d.add(drop, rgb(60, 140, 230));
    }
    return d;
}

Drawing cup() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(255, 245, 235);
    for (double x : {38.0, 52.0, 66.0}) {
        QPainterPath steam;
        steam.moveTo(x, 30);
        // The control points lie 6 to the left and 6 to the right of the start, which bends the
        // line into an S.
        steam.cubicTo(x - 6, 24, x + 6, 18, x, 10);
        d.stroke(steam, rgb(170, 170, 190), 2.5);
    }
    d.add(ellipse(50, 82, 40, 8), rgb(120, 180, 240), kInk, 2);
    // The handle is the same ring twice: ink 7 wide, then blue 4 wide, which leaves an ink edge of
    // 1.5 on both sides. The body comes after it and hides the part inside the cup.
    d.add(ellipse(84, 52, 10, 12), QColor(), kInk, 7);
    d.add(ellipse(84, 52, 10, 12), QColor(), rgb(40, 100, 200), 4);
    QPainterPath body;
    body.moveTo(20, 36);
    body.lineTo(80, 36);
    body.cubicTo(80, 62, 72, 80, 50, 80);
    body.cubicTo(28, 80, 20, 62, 20, 36);
    body.closeSubpath();
    d.add(body, rgb(40, 100, 200), kInk, 2.5);
    // The radius of 30 spans x = 20 to 80, exactly the body's top edge, so the drink closes the
    // cup.
    d.add(ellipse(50, 36, 30, 5), rgb(140, 80, 40), kInk, 2);
    for (auto [x, y] :
         {std::pair{34.0, 50.0}, {50.0, 56.0}, {66.0, 50.0}, {42.0, 66.0}, {58.0, 66.0}})
        d.add(ellipse(x, y, 3, 3), rgb(255, 255, 255));
    return d;
}

Drawing key() {
    Drawing d;
    d.size = {32, 32};
    const QColor gold(255, 200, 0);
    const QColor dark(150, 90, 0);
    QPainterPath blade;
    blade.moveTo(13, 13);
    blade.lineTo(30, 13);
    blade.lineTo(30, 24);
    blade.lineTo(27, 24);
    blade.lineTo(27, 17.5);
    blade.lineTo(25, 17.5);
    blade.lineTo(25, 22);
    blade.lineTo(22, 22);
    blade.lineTo(22, 17.5);
    blade.lineTo(13, 17.5);
    blade.closeSubpath();
    d.add(blade, gold, dark, 1.5);
    QPainterPath ring;
    // Here the overlap must be a hole, so the rule is the reverse of the one for the tree's crown:
    // a point inside both ellipses counts as outside.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QPointF(9.5, 11), 7.5, 7.5);
    ring.addEllipse(QPointF(8.5, 10), 3, 3);
    // The ring covers the blade's blunt left end at x = 13, and its hole, which stops at 8.5 + 3 =
    // 11.5, does not uncover it.
    d.add(ring, gold, dark, 1.5);
    return d;
}

Drawing apple() {
    Drawing d;
    d.size = {100, 100};
    d.background = rgb(250, 250, 250);
    QPainterPath body;
    // The contour starts and ends in the dip at (50, 30), where the stalk is attached afterwards.
    // The short curve from 58 to 42 has its control points at 88, above its ends at 90, which
    // makes the dent underneath.
    body.moveTo(50, 30);
    body.cubicTo(60, 18, 92, 22, 88, 54);
    body.cubicTo(86, 78, 68, 94, 58, 90);
    body.cubicTo(54, 88, 46, 88, 42, 90);
    body.cubicTo(32, 94, 14, 78, 12, 54);
    body.cubicTo(8, 22, 40, 18, 50, 30);
    body.closeSubpath();
    d.add(body, rgb(220, 20, 30), kInk, 2.5);
    d.stroke(polygon({{50, 30}, {48, 18}, {52, 8}}, false), rgb(110, 60, 20), 4);
    QPainterPath leaf;
    leaf.moveTo(51, 18);
    leaf.quadTo(62, 4, 78, 10);
    leaf.quadTo(68, 24, 51, 18);
    d.add(leaf, rgb(60, 170, 40), kInk, 1.5);
    d.add(ellipse(30, 44, 6, 10), rgb(255, 130, 130));
    return d;
}

// The sky is left transparent here, as no background is set; the hills and clouds alone are drawn.
Drawing kiteScenery() {
    Drawing d;
    d.size = {160, 120};
    QPainterPath hills;
    hills.moveTo(0, 98);
    hills.cubicTo(40, 86, 70, 94, 100, 102);
    hills.cubicTo(124, 92, 146, 88, 160, 94);
    hills.lineTo(160, 120);
    hills.lineTo(0, 120);
    hills.closeSubpath();
    d.add(hills, rgb(80, 160, 60));
    // This slope is added after the hills and lies over their lower left corner. It starts at y =
    // 100, two units under the hills' edge, so a strip of the lighter green stays visible.
    QPainterPath far;
    far.moveTo(0, 100);
    far.cubicTo(30, 106, 60, 112, 90, 120);
    far.lineTo(0, 120);
    far.closeSubpath();
    d.add(far, rgb(60, 135, 45));
    QPainterPath clouds;
    clouds.setFillRule(Qt::WindingFill);
    // A cloud is three ellipses placed and sized by the one factor s, so it keeps its shape: at
    // 1.2 the first has radii 14.4 and 7.2.
    for (auto [x, y, s] : {std::tuple{20.0, 20.0, 1.0}, {134.0, 14.0, 1.2}, {128.0, 70.0, 0.7}}) {
        clouds.addEllipse(QPointF(x, y), 12 * s, 6 * s);
        clouds.addEllipse(QPointF(x + 9 * s, y - 4 * s), 9 * s, 7 * s);
        clouds.addEllipse(QPointF(x - 9 * s, y + 1 * s), 8 * s, 5 * s);
    }
    d.add(clouds.simplified(), rgb(250, 250, 255));
    return d;
}

// The size has to match that of kiteScenery(), so that both parts line up when drawn to the same
// rectangle, and there is no background that would hide the scenery.
Drawing kiteSubject() {
    Drawing d;
    d.size = {160, 120};
    // Four coloured quarters of a diamond, its string and a tail of bows.
    const QPointF top(86, 6), left(50, 42), right(122, 39), bottom(78, 88), mid(84, 40);
    const QColor stick(60, 40, 30);
    QPainterPath string;
    string.moveTo(14, 120);
    // The string runs up to the middle of the kite and is added before the quarters, which hide
    // its upper end.
    string.quadTo(44, 80, mid.x(), mid.y());
    d.stroke(string, rgb(245, 245, 245), 0.5);
    QPainterPath tail;
    tail.moveTo(bottom);
    tail.cubicTo(66, 98, 100, 104, 92, 118);
    d.stroke(tail, stick, 0.6);
    const QColor bows[] = {rgb(255, 110, 190), rgb(255, 150, 0), rgb(150, 60, 200)};
    int i = 0;
    for (QPointF p : {QPointF(76, 96.5), QPointF(86, 104), QPointF(94.5, 112.5)}) {
        // The corners are given crosswise, so the contour crosses itself at p and forms two
        // triangles, a bow. In the order of a rectangle it would be a plain box.
        d.add(polygon(
                  {p + QPointF(-5, -3), p + QPointF(5, 3), p + QPointF(5, -3), p + QPointF(-5, 3)}),
              bows[i++], stick, 0.4);
    }
    d.add(polygon({top, left, mid}), rgb(230, 30, 40));
    d.add(polygon({top, mid, right}), rgb(255, 210, 0));
    d.add(polygon({left, bottom, mid}), rgb(40, 110, 230));
    d.add(polygon({mid, bottom, right}), rgb(60, 190, 80));
    // The quarters have no outline of their own; this unfilled diamond draws the edge once, over
    // all four.
    d.add(polygon({top, right, bottom, left}), QColor(), stick, 1.0);
    d.stroke(line(top, bottom), stick, 0.8);
    d.stroke(line(left, right), stick, 0.8);
    return d;
}

} // namespace duovak::clipart
