// Our own metafiles, made by the writer: sizes, mapping, shapes at known
// places, text, bitmaps, and files that lie about what they hold.
#include "support/metafile_test_support.h"
#include "writers/metafile_writer.h"

#include <QPainterPath>
#include <QtEndian>
#include <gtest/gtest.h>

namespace duovak {
namespace {

using namespace writers;
using namespace writers::gdi;

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);

// The reference device of the EMF fixtures has 3.2 pixels per millimetre, so
// a frame of 3125 hundredths of a millimetre is 100 device pixels.
constexpr int Frame100 = 3125;

EmfWriter emf100() {
    return EmfWriter(QRect(0, 0, 100, 100), QRect(0, 0, Frame100, Frame100));
}

std::unique_ptr<Picture> load(const QByteArray& bytes) {
    std::string error;
    auto picture = test::decodeOrFail(bytes, &error);
    EXPECT_TRUE(picture) << error;
    return picture;
}

// What an antialiasing painter strokes of `path` with `pen` on a picture
// of 100 pixels, the size the tests draw them at.
QImage paintersStroke(const QPainterPath& path, const QPen& pen) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, pen);
    return image;
}

std::string errorOf(const QByteArray& bytes) {
    std::string error;
    const auto picture = test::decodeOrFail(bytes, &error);
    return picture ? std::string("loaded") : error;
}

bool near(QRgb pixel, QRgb expected) {
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - qRed(expected)) < 8 &&
           std::abs(qGreen(pixel) - qGreen(expected)) < 8 &&
           std::abs(qBlue(pixel) - qBlue(expected)) < 8;
}

bool empty(QRgb pixel) {
    return qAlpha(pixel) == 0;
}

// A filled shape without outline in the current brush.
void redFill(EmfWriter& w) {
    w.selectObject(w.createBrush(BS_SOLID, Red));
    w.selectObject(NULL_PEN);
}
void redFill(WmfWriter& w) {
    w.selectObject(w.createBrush(BS_SOLID, Red));
    w.selectObject(w.createPen(PS_NULL, 0, 0));
}

// ------------------------------------------------------------ natural size

struct SizeCase {
    const char* name;
    QByteArray file;
    QSize expected;
};

QByteArray placeable(QRect bbox, int inch) {
    WmfWriter w(WmfWriter::Placeable{bbox, inch});
    w.setWindowOrg(bbox.left(), bbox.top());
    w.setWindowExt(bbox.width(), bbox.height());
    redFill(w);
    w.rectangle(bbox);
    return w.finish();
}

QByteArray standardWithExtent(int cx, int cy) {
    WmfWriter w;
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(cx, cy);
    redFill(w);
    w.rectangle(QRect(0, 0, 10, 10));
    return w.finish();
}

QByteArray standardWithoutExtent() {
    WmfWriter w;
    redFill(w);
    w.rectangle(QRect(10, 20, 50, 30));
    return w.finish();
}

// A run of LineTo records in a pen 10 wide, whose half width widens the
// drawing's extent, and which a clip rectangle may cut.
QByteArray standardLineRun(bool clipped) {
    WmfWriter w;
    w.selectObject(w.createPen(PS_SOLID, 10, Blue));
    if (clipped) // left 0, top 0, right 40, bottom 100
        w.raw(META_INTERSECTCLIPRECT, Bytes().i16(100).i16(40).i16(0).i16(0).data());
    w.moveTo(QPoint(10, 20));
    w.lineTo(QPoint(60, 20));
    w.lineTo(QPoint(60, 50));
    return w.finish();
}

// Two runs of the same lines, the second moved 100 units right by the
// window's origin.
QByteArray standardLineRunsMoved() {
    WmfWriter w;
    w.selectObject(w.createPen(PS_SOLID, 10, Blue));
    for (int origin : {0, -100}) {
        w.setWindowOrg(origin, 0);
        w.moveTo(QPoint(10, 20));
        w.lineTo(QPoint(60, 20));
    }
    return w.finish();
}

QByteArray emfFrame(QRect frame) {
    EmfWriter w(QRect(0, 0, 10, 10), frame);
    redFill(w);
    w.rectangle(QRect(0, 0, 10, 10));
    return w.finish();
}

TEST(MetafileNaturalSize, FollowsHeaderWindowOrFrameAt96Dpi) {
    const SizeCase cases[] = {
        {"placeable, twips", placeable(QRect(0, 0, 1440, 720), 1440), QSize(96, 48)},
        {"placeable, 1000 per inch, rounded", placeable(QRect(-500, 0, 1000, 333), 1000),
         QSize(96, 32)},
        {"placeable, 96 per inch, offset", placeable(QRect(-100, -50, 200, 100), 96),
         QSize(200, 100)},
        {"placeable, upside-down box", placeable(QRect(0, 100, 300, -100), 96), QSize(300, 100)},
        {"standard, window extent", standardWithExtent(200, 100), QSize(200, 100)},
        {"standard, flipped window extent", standardWithExtent(300, -150), QSize(300, 150)},
        {"standard, no window: the drawing's extent", standardWithoutExtent(), QSize(50, 30)},
        {"standard, no window: lines and their pen", standardLineRun(false), QSize(60, 40)},
        {"standard, no window: lines cut by the clip", standardLineRun(true), QSize(35, 40)},
        {"standard, no window: each run of lines where its mapping puts it",
         standardLineRunsMoved(), QSize(160, 10)},
        {"emf frame 1 by 0.5 inch", emfFrame(QRect(0, 0, 2540, 1270)), QSize(96, 48)},
        {"emf frame with offset", emfFrame(QRect(-1270, 500, 5080, 2540)), QSize(192, 96)},
        {"emf frame, fractions rounded", emfFrame(QRect(0, 0, 1000, 1000)), QSize(38, 38)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = load(c.file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->naturalSize(), c.expected);
        EXPECT_EQ(picture->kind(), Picture::Kind::Metafile);
    }
}

TEST(MetafileNaturalSize, HugeFrameIsBoundedKeepingItsProportions) {
    const auto picture = load(emfFrame(QRect(0, 0, 2540 * 200, 2540 * 100)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->naturalSize(), QSize(4096, 2048));
}

// ------------------------------------------------------------ mapping

struct MappingCase {
    const char* name;
    QByteArray file;
    QPoint inside; // in a 100 x 100 drawing
    QPoint outside;
};

QByteArray emfMapping(int mode, QRect rect, QPoint windowExt = {}, QPoint viewportExt = {},
                      QPoint windowOrg = {}) {
    EmfWriter w = emf100();
    w.setMapMode(mode);
    if (!windowExt.isNull())
        w.setWindowExt(windowExt.x(), windowExt.y());
    if (!viewportExt.isNull())
        w.setViewportExt(viewportExt.x(), viewportExt.y());
    if (!windowOrg.isNull())
        w.setWindowOrg(windowOrg.x(), windowOrg.y());
    redFill(w);
    w.rectangle(rect);
    return w.finish();
}

TEST(MetafileMapping, ModesPlaceShapesWhereGdiWould) {
    // 3.2 device pixels per mm: MM_LOMETRIC's 0.1 mm is 0.32 pixels, y up.
    const MappingCase cases[] = {
        {"MM_TEXT: logical is device",
         emfMapping(MM_TEXT, QRect(0, 0, 50, 100)),
         {25, 50},
         {75, 50}},
        {"MM_TEXT with window origin",
         emfMapping(MM_TEXT, QRect(50, 0, 50, 100), {}, {}, {50, 0}),
         {25, 50},
         {75, 50}},
        {"MM_ANISOTROPIC: window 10 x 10 onto 100 x 100",
         emfMapping(MM_ANISOTROPIC, QRect(5, 5, 5, 5), {10, 10}, {100, 100}),
         {75, 75},
         {25, 25}},
        {"MM_ANISOTROPIC: flipped y",
         emfMapping(MM_ANISOTROPIC, QRect(0, -5, 10, 5), {10, -10}, {100, 100}),
         {50, 25},
         {50, 75}},
        {"MM_ISOTROPIC keeps the aspect ratio",
         emfMapping(MM_ISOTROPIC, QRect(0, 0, 10, 10), {10, 10}, {100, 50}),
         {25, 25},
         {75, 25}},
        {"MM_LOMETRIC: y up from the origin",
         emfMapping(MM_LOMETRIC, QRect(0, -156, 156, 156)),
         {25, 25},
         {75, 75}},
        {"MM_HIMETRIC",
         emfMapping(MM_HIMETRIC, QRect(1562, -3125, 1563, 3125)),
         {75, 50},
         {25, 50}},
        {"MM_LOENGLISH", emfMapping(MM_LOENGLISH, QRect(0, -61, 123, 61)), {25, 25}, {25, 75}},
        {"MM_TWIPS", emfMapping(MM_TWIPS, QRect(0, -886, 886, 886)), {25, 25}, {75, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = load(c.file);
        ASSERT_TRUE(picture);
        const QImage image = test::drawInto(*picture, QSize(100, 100));
        EXPECT_TRUE(near(image.pixel(c.inside), Red)) << std::hex << image.pixel(c.inside);
        EXPECT_TRUE(empty(image.pixel(c.outside))) << std::hex << image.pixel(c.outside);
    }
}

TEST(MetafileMapping, WorldTransformAndSaveRestore) {
    EmfWriter w = emf100();
    redFill(w);
    w.saveDC();
    w.setWorldTransform(QTransform::fromTranslate(50, 50));
    w.rectangle(QRect(0, 0, 50, 50)); // bottom right
    w.restoreDC(-1);
    w.rectangle(QRect(0, 0, 10, 10)); // top left, untransformed again
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_TRUE(near(image.pixel(75, 75), Red));
    EXPECT_TRUE(near(image.pixel(5, 5), Red));
    EXPECT_TRUE(empty(image.pixel(30, 30)));
}

TEST(MetafileMapping, EachRunOfLinesIsDrawnUnderItsOwnMapping) {
    EmfWriter w = emf100();
    w.selectObject(w.createPen(PS_SOLID, 6, Blue));
    w.moveTo(QPoint(0, 10));
    w.lineTo(QPoint(100, 10));
    w.setWorldTransform(QTransform::fromTranslate(0, 50));
    w.moveTo(QPoint(0, 10));
    w.lineTo(QPoint(100, 10)); // at y 60
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_TRUE(near(image.pixel(50, 10), Blue));
    EXPECT_TRUE(near(image.pixel(50, 60), Blue));
    EXPECT_TRUE(empty(image.pixel(50, 35)));
}

TEST(MetafileMapping, PlayedIntoAnyTargetRectangle) {
    // Placeable WMF: the box maps onto the target whatever its size.
    WmfWriter w(WmfWriter::Placeable{QRect(1000, 1000, 2000, 1000), 1440});
    w.setWindowOrg(1000, 1000);
    w.setWindowExt(2000, 1000);
    redFill(w);
    w.rectangle(QRect(2000, 1000, 1000, 1000)); // right half
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    for (QSize size : {QSize(97, 48), QSize(200, 100), QSize(40, 40)}) {
        SCOPED_TRACE(size.width());
        const QImage image = test::drawInto(*picture, size);
        EXPECT_TRUE(near(image.pixel(size.width() * 3 / 4, size.height() / 2), Red));
        EXPECT_TRUE(empty(image.pixel(size.width() / 4, size.height() / 2)));
    }
}

// ------------------------------------------------------------ shapes

struct ShapeCase {
    const char* name;
    std::function<void(EmfWriter&)> emf;
    std::function<void(WmfWriter&)> wmf;
    QPoint inside;
    QPoint outside;
};

TEST(MetafileShapes, DrawnAtTheirPlaceInBothKinds) {
    const QVector<QPoint> triangle{{0, 0}, {100, 0}, {0, 100}};
    const QVector<QVector<QPoint>> two{{{0, 0}, {40, 0}, {40, 40}, {0, 40}},
                                       {{60, 60}, {100, 60}, {100, 100}, {60, 100}}};
    const ShapeCase cases[] = {
        {"rectangle",
         [](auto& w) { w.rectangle(QRect(10, 10, 30, 30)); },
         [](auto& w) { w.rectangle(QRect(10, 10, 30, 30)); },
         {25, 25},
         {50, 50}},
        {"ellipse",
         [](auto& w) { w.ellipse(QRect(0, 0, 100, 100)); },
         [](auto& w) { w.ellipse(QRect(0, 0, 100, 100)); },
         {50, 50},
         {5, 5}},
        {"round rect",
         [](auto& w) { w.roundRect(QRect(0, 0, 100, 100), QSize(60, 60)); },
         [](auto& w) { w.roundRect(QRect(0, 0, 100, 100), QSize(60, 60)); },
         {50, 3},
         {2, 2}},
        {"polygon",
         [&](auto& w) { w.polygon(triangle); },
         [&](auto& w) { w.polygon(triangle); },
         {20, 20},
         {80, 80}},
        {"polygon16",
         [&](auto& w) { w.polygon16(triangle); },
         [&](auto& w) { w.polygon(triangle); },
         {20, 20},
         {80, 80}},
        {"poly-polygon",
         [&](auto& w) { w.polyPolygon(two); },
         [&](auto& w) { w.polyPolygon(two); },
         {80, 80},
         {50, 50}},
        // Counter-clockwise from 3 o'clock to 12 o'clock: the top right quarter.
        {"pie",
         [](auto& w) { w.pie(QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0)); },
         [](auto& w) { w.pie(QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0)); },
         {70, 30},
         {30, 70}},
        {"chord",
         [](auto& w) { w.chord(QRect(0, 0, 100, 100), QPoint(0, 50), QPoint(100, 50)); },
         [](auto& w) { w.chord(QRect(0, 0, 100, 100), QPoint(0, 50), QPoint(100, 50)); },
         {50, 80},
         {50, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter e = emf100();
        redFill(e);
        c.emf(e);
        WmfWriter m(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
        m.setWindowExt(100, 100);
        redFill(m);
        c.wmf(m);
        for (const QByteArray& file : {e.finish(), m.finish()}) {
            const auto picture = load(file);
            ASSERT_TRUE(picture);
            const QImage image = test::drawInto(*picture, QSize(100, 100));
            EXPECT_TRUE(near(image.pixel(c.inside), Red)) << std::hex << image.pixel(c.inside);
            EXPECT_TRUE(empty(image.pixel(c.outside))) << std::hex << image.pixel(c.outside);
        }
    }
}

TEST(MetafileShapes, LinesUseThePenAndPathsFill) {
    EmfWriter w = emf100();
    w.selectObject(w.createPen(PS_SOLID, 6, Blue));
    w.moveTo(QPoint(0, 10));
    w.lineTo(QPoint(100, 10));
    w.lineTo(QPoint(100, 100));
    w.selectObject(w.createBrush(BS_SOLID, Red));
    w.beginPath();
    w.moveTo(QPoint(20, 40));
    w.lineTo(QPoint(60, 40));
    w.lineTo(QPoint(60, 80));
    w.lineTo(QPoint(20, 80));
    w.endPath();
    w.fillPath();
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_TRUE(near(image.pixel(50, 10), Blue));
    EXPECT_TRUE(near(image.pixel(98, 50), Blue));
    EXPECT_TRUE(near(image.pixel(40, 60), Red));
    EXPECT_TRUE(empty(image.pixel(10, 60)));
    EXPECT_TRUE(empty(image.pixel(50, 30)));
}

TEST(MetafileShapes, ClipRectangleLimitsDrawing) {
    EmfWriter w = emf100();
    redFill(w);
    w.intersectClipRect(QRect(0, 0, 50, 100));
    w.rectangle(QRect(0, 0, 100, 100));
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_TRUE(near(image.pixel(25, 50), Red));
    EXPECT_TRUE(empty(image.pixel(75, 50)));
}

TEST(MetafileShapes, EmfPlusCommentsAreSkipped) {
    EmfWriter w = emf100();
    w.comment(QByteArray("EMF+") + QByteArray(64, '\xFF'));
    redFill(w);
    w.rectangle(QRect(0, 0, 100, 100));
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(test::drawInto(*picture, QSize(100, 100)).pixel(50, 50), Red));
}

// ------------------------------------------------------------ text and bitmaps

int darkPixelsIn(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

TEST(MetafileText, DrawnAtTheReferencePointInTheTextColour) {
    EmfWriter e = emf100();
    e.selectObject(e.createFont(-30, QStringLiteral("Sans Serif")));
    e.setBkMode(TRANSPARENT);
    e.setTextColor(qRgb(0, 0, 0));
    e.setTextAlign(TA_TOP);
    e.textOut(QPoint(5, 5), QStringLiteral("Wm"));

    WmfWriter m(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    m.setWindowExt(100, 100);
    m.selectObject(m.createFont(-30, QStringLiteral("Sans Serif")));
    m.setBkMode(TRANSPARENT);
    m.setTextAlign(TA_TOP);
    m.textOut(QPoint(5, 5), "Wm");

    WmfWriter x(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    x.setWindowExt(100, 100);
    x.selectObject(x.createFont(-30, QStringLiteral("Sans Serif")));
    x.setBkMode(TRANSPARENT);
    x.setTextAlign(TA_TOP);
    x.extTextOut(QPoint(5, 5), "Wm", {25, 25});

    for (const QByteArray& file : {e.finish(), m.finish(), x.finish()}) {
        const auto picture = load(file);
        ASSERT_TRUE(picture);
        const QImage image = test::drawInto(*picture, QSize(100, 100));
        EXPECT_GT(darkPixelsIn(image, QRect(5, 5, 50, 30)), 40);
        EXPECT_EQ(test::paintedPixels(image.copy(QRect(0, 50, 100, 50))), 0);
        EXPECT_EQ(test::paintedPixels(image.copy(QRect(70, 0, 30, 100))), 0);
    }
}

TEST(MetafileText, ExtremeScalesAreDrawnOrLeftOutSafely) {
    // Glyphs stretched ten thousand times one way and squeezed the other, and
    // a font far larger than the picture: drawn as outlines, clipped.
    const QTransform transforms[] = {QTransform(1e-4, 0, 0, 1e4, 0, 0),
                                     QTransform(1e4, 0, 0, 1e-4, 0, 0),
                                     QTransform(300, 0, 0, 300, 0, 0)};
    for (const QTransform& t : transforms) {
        SCOPED_TRACE(t.m11());
        EmfWriter w = emf100();
        w.setWorldTransform(t);
        w.selectObject(w.createFont(-100, QStringLiteral("Sans Serif")));
        w.textOut(QPoint(0, 0), QStringLiteral("WWWW"));
        w.setWorldTransform(QTransform());
        redFill(w);
        w.rectangle(QRect(90, 90, 10, 10));
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(near(test::drawInto(*picture, QSize(100, 100)).pixel(95, 95), Red));
    }
}

TEST(MetafileText, ALongRunDrawsWhatItsVisibleGlyphsDraw) {
    // A hundred thousand letters whose first twenty already run past the
    // picture's right edge: the rest cannot show, so they must not change a
    // pixel (nor cost what drawing them would).
    auto run = [](int count, bool advances) {
        EmfWriter w = emf100();
        w.selectObject(w.createFont(-20, QStringLiteral("Sans Serif")));
        w.setBkMode(TRANSPARENT);
        w.setTextColor(qRgb(0, 0, 0));
        w.textOut(QPoint(2, 60), QString(count, QChar(u'W')),
                  advances ? QVector<int>(count, 15) : QVector<int>());
        return w.finish();
    };
    for (const QSize size : {QSize(97, 97), QSize(300, 300)}) {
        SCOPED_TRACE(size.width());
        const auto all = load(run(100000, true));
        const auto few = load(run(20, true));
        ASSERT_TRUE(all && few);
        const QImage image = test::drawInto(*all, size);
        EXPECT_EQ(image, test::drawInto(*few, size));
        EXPECT_GT(darkPixelsIn(image, QRect(QPoint(0, 0), size)), size.width());
        // Without advances of its own the run is placed by its letters'.
        const auto plain = load(run(100000, false));
        ASSERT_TRUE(plain);
        const QImage left =
            test::drawInto(*plain, size).copy(0, 0, size.width() / 2, size.height());
        EXPECT_GT(darkPixelsIn(left, left.rect()), size.width() / 4);
    }
}

TEST(MetafileBitmaps, StretchedOntoTheDestinationRightSideUp) {
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, Red);
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, Blue);
    source.setPixel(1, 1, qRgb(255, 255, 255));

    EmfWriter e = emf100();
    e.stretchDIBits(QRect(0, 0, 100, 100), source);
    WmfWriter m(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    m.setWindowExt(100, 100);
    m.stretchDIB(QRect(0, 0, 100, 100), source);
    for (const QByteArray& file : {e.finish(), m.finish()}) {
        const auto picture = load(file);
        ASSERT_TRUE(picture);
        const QImage image = test::drawInto(*picture, QSize(100, 100));
        EXPECT_TRUE(near(image.pixel(10, 10), Red));
        EXPECT_TRUE(near(image.pixel(90, 10), qRgb(0, 255, 0)));
        EXPECT_TRUE(near(image.pixel(10, 90), Blue));
        EXPECT_TRUE(near(image.pixel(90, 90), qRgb(255, 255, 255)));
    }
}

// ------------------------------------------------------------ errors and bounds

QByteArray withU32(QByteArray bytes, qsizetype at, quint32 value) {
    qToLittleEndian<quint32>(value, bytes.data() + at);
    return bytes;
}

QByteArray rectangleEmf() {
    EmfWriter w = emf100();
    redFill(w);
    w.rectangle(QRect(0, 0, 10, 10));
    return w.finish();
}

QByteArray emfRecord(quint32 type, const QByteArray& payload) {
    EmfWriter w = emf100();
    w.raw(type, payload);
    return w.finish();
}

QByteArray wmfRecord(unsigned function, const QByteArray& params) {
    WmfWriter w(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    w.raw(function, params);
    return w.finish();
}

TEST(MetafileErrors, EachFaultGivesItsMessage) {
    const QByteArray good = rectangleEmf();
    const QByteArray goodWmf = placeable(QRect(0, 0, 100, 100), 96);
    const qsizetype lastRecord = good.size() - 20; // the EOF record
    struct Case {
        const char* name;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"empty file", QByteArray(), "Stream read error"},
        {"not a metafile", QByteArray("GIF89a, not a metafile at all"), "Metafile is not valid"},
        {"EMF header cut short", good.left(60), "Stream read error"},
        {"EMF without its signature", withU32(good, 40, 0x12345678), "Metafile is not valid"},
        {"EMF ends before its EOF record", good.left(lastRecord), "Stream read error"},
        {"EMF record runs past the end", good.left(lastRecord + 10), "Stream read error"},
        {"EMF record of size 0", withU32(good, 108 + 4, 0), "Metafile is not valid"},
        {"EMF record size not a multiple of 4", withU32(good, 108 + 4, 13),
         "Metafile is not valid"},
        {"EMF second header", emfRecord(EMR_HEADER, QByteArray(100, '\0')),
         "Metafile is not valid"},
        {"placeable header cut short", goodWmf.left(10), "Stream read error"},
        {"WMF header cut short", goodWmf.left(30), "Stream read error"},
        {"WMF header of the wrong size", withU32(goodWmf, 22, 0x000A0001), "Metafile is not valid"},
        {"WMF record of size 0", withU32(goodWmf, 40, 0), "Metafile is not valid"},
        {"WMF ends before its EOF record", goodWmf.left(goodWmf.size() - 6), "Stream read error"},
        // Counts that claim far more than the record holds.
        {"polyline of 0x20000000 points",
         emfRecord(EMR_POLYLINE,
                   Bytes().i32(0).i32(0).i32(1).i32(1).u32(0x20000000).i32(1).i32(1).data()),
         "Metafile is not valid"},
        {"polyline16 of 0xFFFFFFFF points",
         emfRecord(EMR_POLYLINE16,
                   Bytes().i32(0).i32(0).i32(1).i32(1).u32(0xFFFFFFFF).i16(1).i16(1).data()),
         "Metafile is not valid"},
        {"poly-polygon whose counts exceed its points",
         emfRecord(EMR_POLYPOLYGON, Bytes()
                                        .i32(0)
                                        .i32(0)
                                        .i32(1)
                                        .i32(1)
                                        .u32(1)
                                        .u32(2)
                                        .u32(0x40000000)
                                        .i32(0)
                                        .i32(0)
                                        .i32(1)
                                        .i32(1)
                                        .data()),
         "Metafile is not valid"},
        {"poly-polygon of 0x40000001 polygons",
         emfRecord(EMR_POLYPOLYGON,
                   Bytes().i32(0).i32(0).i32(1).i32(1).u32(0x40000001).u32(0).data()),
         "Metafile is not valid"},
        {"text longer than its record",
         emfRecord(EMR_EXTTEXTOUTW, Bytes()
                                        .i32(0)
                                        .i32(0)
                                        .i32(1)
                                        .i32(1)
                                        .u32(1)
                                        .f32(0)
                                        .f32(0)
                                        .i32(0)
                                        .i32(0)
                                        .u32(0x7FFFFFFF)
                                        .u32(76)
                                        .u32(0)
                                        .i32(0)
                                        .i32(0)
                                        .i32(1)
                                        .i32(1)
                                        .u32(0)
                                        .data()),
         "Metafile is not valid"},
        {"bitmap larger than its bits",
         emfRecord(EMR_STRETCHDIBITS, Bytes()
                                          .i32(0)
                                          .i32(0)
                                          .i32(9)
                                          .i32(9)
                                          .i32(0)
                                          .i32(0)
                                          .i32(0)
                                          .i32(0)
                                          .i32(1000)
                                          .i32(1000)
                                          .u32(80)
                                          .u32(40)
                                          .u32(120)
                                          .u32(4)
                                          .u32(0)
                                          .u32(0x00CC0020)
                                          .i32(10)
                                          .i32(10)
                                          .bytes(dibHeader24(QSize(1000, 1000)))
                                          .u32(0)
                                          .data()),
         "Metafile is not valid"},
        {"WMF polyline of 32767 points",
         wmfRecord(META_POLYLINE, Bytes().i16(32767).i16(1).i16(1).data()),
         "Metafile is not valid"},
        {"WMF poly-polygon counts beyond the record",
         wmfRecord(META_POLYPOLYGON, Bytes().u16(2).u16(65535).u16(65535).i16(0).i16(0).data()),
         "Metafile is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.file), c.message);
    }
}

TEST(MetafileBounds, HugeObjectTablesAreNotAllocated) {
    // The header claims 65535 handles; objects sit at handles far apart.
    EmfWriter e = emf100();
    e.raw(EMR_CREATEBRUSHINDIRECT,
          Bytes().u32(0x7FFFFFFF).u32(BS_SOLID).u32(colorRef(Red)).u32(0).data());
    e.raw(EMR_CREATEBRUSHINDIRECT,
          Bytes().u32(0x12345).u32(BS_SOLID).u32(colorRef(Blue)).u32(0).data());
    e.selectObject(0x7FFFFFFF);
    e.selectObject(NULL_PEN);
    e.rectangle(QRect(0, 0, 100, 100));
    QByteArray file = e.finish();
    qToLittleEndian<quint16>(0xFFFF, file.data() + 56);
    auto picture = load(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(test::drawInto(*picture, QSize(20, 20)).pixel(10, 10), Red));

    // WMF: a table of 65535 objects and more creations than that.
    WmfWriter m(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    m.setWindowExt(100, 100);
    m.selectObject(m.createPen(PS_NULL, 0, 0));
    for (int i = 0; i < 70000; ++i)
        m.createBrush(BS_SOLID, Blue);
    m.deleteObject(5);
    m.selectObject(m.createBrush(BS_SOLID, Red)); // takes the freed slot 5
    m.rectangle(QRect(0, 0, 100, 100));
    picture = load(m.finish());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(test::drawInto(*picture, QSize(20, 20)).pixel(10, 10), Red));
}

// A line within what the rasteriser may walk is drawn whole, however many
// points it has (far beyond the picture, what its outline near the picture
// spans counts); one beyond it, or whose outline we would cut ourselves
// point by point beyond the file's share of work, is left out, and the
// records after it are drawn. A run of LineTo records is one stroke that
// ends the drawing where it is left out, so the records after it are not
// read. The painter's hairline is drawn as far as the walk goes.
TEST(MetafileBounds, LinesTooCostlyToRasteriseAreLeftOut) {
    struct Case {
        const char* name;
        int points;
        QPoint (*at)(int i);
        bool lineDrawn;
        bool restDrawn;
        bool lineTo = false; // a run of LineTo records, not one polyline
        int penWidth = 2;    // 1: the painter's hairline
        QRgb color = Blue;
        bool clipped = false; // the painter fills: no sums of coverage of ours
    };
    auto steep = [](int i) { return QPoint(i % 97, i % 2 ? 100 : 0); };
    auto farAcross = [](int i) { return QPoint(i % 2 ? 1100 : -1000, 20 + i % 60); };
    // Each line crosses the picture from far above to far below it.
    auto farUpAndDown = [](int i) { return QPoint(i * 37 % 97, i % 2 ? 1100 : -1000); };
    // Lines far to the left across the picture's rows, then one across it:
    // the lines' rows are many, their outline near the picture one line's.
    auto farLeftThenAcross = [](int i) {
        return i < 4000 ? QPoint(-1000 + i % 7, i % 2 ? 150 : -50) : QPoint(1100, -50);
    };
    const Case cases[] = {
        {"steep, few", 1000, steep, true, true},
        {"steep, many", 3500, steep, true, true},
        // An opaque colour without a clip is filled by our own sums of
        // coverage, which cost far less of the walk than the painter's.
        {"steep, many more", 10000, steep, true, true},
        {"steep, too many", 40000, steep, false, true},
        {"steep under a clip, too many", 10000, steep, false, true, false, 2, Blue, true},
        {"far across, few", 1000, farAcross, true, true},
        {"far across, too many", 20000, farAcross, false, true},
        {"far up and down, many", 2500, farUpAndDown, true, true},
        {"far up and down, too many", 12500, farUpAndDown, false, true},
        {"far to the left, then across", 4001, farLeftThenAcross, true, true},
        {"steep LineTo run, many", 3500, steep, true, true, true},
        {"steep LineTo run, too many", 40000, steep, false, false, true},
        // A hairline's lines are drawn as far as the walk goes, and where
        // they come to cover all they reach in a colour that stays there,
        // what is left of them is passed over: they are drawn whole.
        {"steep hairline, too many", 10000, steep, true, true, false, 1},
        {"steep hairline LineTo run, too many", 10000, steep, true, true, true, 1},
        {"steep hairline LineTo run in a colour that can change, too many", 10000, steep, true,
         false, true, 1, qRgb(152, 169, 173)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w = emf100();
        w.selectObject(w.createPen(PS_SOLID, c.penWidth, c.color));
        if (c.clipped)
            w.intersectClipRect(QRect(0, 0, 100, 99));
        QVector<QPoint> line;
        for (int i = 0; i < c.points; ++i)
            line << c.at(i);
        if (c.lineTo) {
            w.moveTo(line[0]);
            for (QPoint p : line.mid(1))
                w.lineTo(p);
        } else {
            w.polyline(line);
        }
        redFill(w);
        w.rectangle(QRect(0, 90, 100, 10));
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);
        const QImage image = test::drawInto(*picture, QSize(100, 100));
        EXPECT_EQ(test::paintedPixels(image.copy(0, 0, 100, 90)) > 0, c.lineDrawn);
        EXPECT_EQ(image.pixel(50, 95) == qRgb(255, 0, 0), c.restDrawn);
    }
}

// Lines of many points have the pixels the painter's own stroke gives: one
// polyline, whose outline is filled in one pass, and many separate lines of
// a flat-capped pen, which the painter draws one by one.
TEST(MetafileBounds, ManyLinesHaveThePaintersPixels) {
    struct Case {
        const char* name;
        int capStyle;
        Qt::PenCapStyle cap;
        bool separate;
    };
    const Case cases[] = {
        {"one polyline", 0x000 /* PS_ENDCAP_ROUND */, Qt::RoundCap, false},
        {"separate lines", 0x200 /* PS_ENDCAP_FLAT */, Qt::FlatCap, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPainterPath path;
        EmfWriter w = emf100();
        w.selectObject(w.createPen(PS_SOLID | c.capStyle, 3, Blue));
        for (int i = 0; i < 3500; ++i) {
            const QPoint p(i * 37 % 97, i * 61 % 101);
            if (i == 0 || (c.separate && i % 2 == 0)) {
                w.moveTo(p);
                path.moveTo(p);
            } else {
                w.lineTo(p);
                path.lineTo(p);
            }
        }
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);
        const QImage expected =
            paintersStroke(path, QPen(QColor(Blue), 3, Qt::SolidLine, c.cap, Qt::RoundJoin));
        EXPECT_EQ(test::drawInto(*picture, QSize(100, 100)), expected);
    }
}

// A long run of LineTo records of a pen a pixel wide has the pixels of the
// painter's one stroke, whether its lines over what is black already are
// passed over or all drawn, and the drawing goes on from where it ends.
TEST(MetafileBounds, ALongRunOfHairlinesHasThePaintersPixels) {
    struct Case {
        const char* name;
        QRgb color;
        bool blackFirst; // a black area under most of the run
    };
    const Case cases[] = {
        {"black over black", qRgb(0, 0, 0), true},
        {"a colour that can change", qRgb(152, 169, 173), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage expected(100, 100, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        EmfWriter w = emf100();
        if (c.blackFirst) {
            w.selectObject(w.createBrush(BS_SOLID, qRgb(0, 0, 0)));
            w.selectObject(NULL_PEN);
            w.rectangle(QRect(0, 0, 100, 60));
            p.fillRect(QRect(0, 0, 100, 60), Qt::black);
        }
        w.selectObject(w.createPen(PS_SOLID, 1, c.color));
        QPainterPath run(QPointF(2, 2));
        w.moveTo(QPoint(2, 2));
        for (int i = 0; i < 3000; ++i) {
            // Most within the black area, the last ones below it.
            const QPoint to = i < 2980 ? QPoint(2 + i * 37 % 96, 2 + i * 61 % 54)
                                       : QPoint(2 + i * 37 % 96, 70 + i * 13 % 25);
            w.lineTo(to);
            run.lineTo(to);
        }
        w.selectObject(w.createPen(PS_SOLID, 1, Red));
        w.lineTo(QPoint(97, 97));
        const QPen flat(QColor(c.color), 1, Qt::SolidLine, Qt::FlatCap);
        p.strokePath(run, flat);
        QPainterPath after(run.currentPosition());
        after.lineTo(97, 97);
        p.strokePath(after, QPen(QColor(Red), 1, Qt::SolidLine, Qt::FlatCap));
        p.end();
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);
        EXPECT_EQ(test::drawInto(*picture, QSize(100, 100)), expected);
    }
}

TEST(MetafileBounds, DeepSaveDcNestingStillPairsWithRestore) {
    EmfWriter w = emf100();
    w.selectObject(NULL_PEN);
    const auto red = w.createBrush(BS_SOLID, Red);
    const auto blue = w.createBrush(BS_SOLID, Blue);
    const auto green = w.createBrush(BS_SOLID, qRgb(0, 255, 0));
    w.selectObject(red);
    w.saveDC();
    w.selectObject(blue);
    for (int i = 0; i < 4999; ++i)
        w.saveDC();
    w.selectObject(green);
    w.setWorldTransform(QTransform::fromScale(0.01, 0.01));
    // Back to the state the second SaveDC kept, far beyond the kept depth.
    w.restoreDC(-4999);
    w.rectangle(QRect(0, 0, 50, 100));
    w.restoreDC(1); // the state before the first SaveDC
    w.rectangle(QRect(50, 0, 50, 100));
    const auto picture = load(w.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_TRUE(near(image.pixel(25, 50), Blue));
    EXPECT_TRUE(near(image.pixel(75, 50), Red));
}

TEST(MetafileBounds, WorkIsCutShortNotUnbounded) {
    // More points than one draw may handle, in the top half; a rectangle in
    // the bottom half after them. It loads, and drawing stops at the budget.
    WmfWriter m(WmfWriter::Placeable{QRect(0, 0, 100, 100), 96});
    m.setWindowExt(100, 100);
    QVector<QPoint> zigzag;
    for (int i = 0; i < 32767; ++i)
        zigzag << QPoint(i % 100, (i / 100) % 40);
    for (int i = 0; i < 80; ++i)
        m.polyline(zigzag);
    redFill(m);
    m.rectangle(QRect(0, 60, 100, 40));
    const auto picture = load(m.finish());
    ASSERT_TRUE(picture);
    const QImage image = test::drawInto(*picture, QSize(100, 100));
    EXPECT_GT(test::paintedPixels(image.copy(0, 0, 100, 40)), 0);
    EXPECT_EQ(test::paintedPixels(image.copy(0, 60, 100, 40)), 0);
}

// Drawing that reaches millions of pixels beyond the picture draws what the
// same drawing ending just beyond it draws: what lies far outside shows
// nothing, and the painter is never asked to rasterise it. Turned a little,
// so that rectangles become paths. (A dashed line is left out: where its
// dashes fall depends on where it starts.)
TEST(MetafileReach, FarBeyondThePictureDrawsAsEndingJustBeyond) {
    using Draw = void (*)(EmfWriter&, int reach);
    struct Case {
        const char* name;
        Draw draw;
    };
    const Case cases[] = {
        {"clip",
         [](EmfWriter& w, int reach) {
             w.intersectClipRect(QRect(10, -reach, 40, 2 * reach));
             redFill(w);
             w.rectangle(QRect(0, 0, 100, 100));
         }},
        {"fill",
         [](EmfWriter& w, int reach) {
             redFill(w);
             w.rectangle(QRect(10, -reach, 40, 2 * reach));
         }},
        {"stroke",
         [](EmfWriter& w, int reach) {
             w.selectObject(w.createPen(PS_SOLID, 3, Blue));
             w.polyline({{20 - reach, 50 - 2 * reach}, {20 + reach, 50 + 2 * reach}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = [&](int reach) {
            EmfWriter w = emf100();
            w.setWorldTransform(QTransform().rotate(5));
            c.draw(w, reach);
            return load(w.finish());
        };
        const auto far = picture(1000000);
        const auto near = picture(400);
        ASSERT_TRUE(far && near);
        const QImage a = test::drawInto(*far, QSize(97, 97));
        const QImage b = test::drawInto(*near, QSize(97, 97));
        EXPECT_GT(test::paintedPixels(a), 100);
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                    std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

// Strokes far beyond the picture have exactly the pixels of the painter's own
// stroke of the whole lines: a pen dozens of pictures wide, whose round
// joins' arcs cross the picture, and the painter's hairline, solid or dashed,
// which it clips line by line.
TEST(MetafileReach, FarStrokesHaveThePaintersPixels) {
    struct Case {
        const char* name;
        int style;
        int width;
        QPoint (*at)(int i);
        QPen pen;
    };
    auto scattered = [](int i) { return QPoint(i * 37 % 97, i * 61 % 101); };
    auto farAcross = [](int i) { return QPoint(i % 2 ? 1100 : -1000, i * 61 % 101); };
    const Case cases[] = {
        {"pen dozens of pictures wide", PS_SOLID, 4000, scattered,
         QPen(QColor(Blue), 4000, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
        {"hairline", PS_SOLID, 1, farAcross,
         QPen(QColor(Blue), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin)},
        {"dashed hairline", PS_DASH, 1, farAcross,
         QPen(QColor(Blue), 1, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w = emf100();
        w.selectObject(w.createPen(c.style, c.width, Blue));
        QVector<QPoint> line;
        QPainterPath path;
        for (int i = 0; i < 300; ++i) {
            line << c.at(i);
            if (i == 0)
                path.moveTo(line.back());
            else
                path.lineTo(line.back());
        }
        w.polyline(line);
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);
        const QImage expected = paintersStroke(path, c.pen);
        const QImage drawn = test::drawInto(*picture, QSize(100, 100));
        EXPECT_GT(test::paintedPixels(drawn), 100);
        EXPECT_EQ(drawn, expected);
    }
}

// What is left out of a drawing within three pictures of the target could
// never show: the picture is exactly what the painter draws of it all. (Far
// beyond, the cut is that of MetafileReach.FarBeyondThePicture....)
TEST(MetafileReach, WhatIsCutOffChangesNoPixel) {
    struct Case {
        const char* name;
        QVector<QPoint> points;
        bool closed;
        int penWidth; // 0: no pen
    };
    const Case cases[] = {
        {"wide outline within three pictures",
         {{-90, 30}, {50, 80}, {190, 20}, {60, -90}, {30, 40}},
         true,
         9},
        {"wide line beyond", {{-95, 10}, {40, 60}, {70, 20}, {190, 90}, {-20, 180}}, false, 5},
        {"closed outline starting beyond", {{-60, -60}, {50, 20}, {80, 70}, {20, 90}}, true, 7},
        {"area beyond", {{-90, -90}, {190, 10}, {50, 190}, {-50, 60}, {150, 150}}, true, 0},
        {"pen wider than the picture", {{-200, 40}, {300, 60}, {20, 300}}, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w = emf100();
        redFill(w);
        if (c.penWidth)
            w.selectObject(w.createPen(PS_SOLID, c.penWidth, Blue));
        if (c.closed)
            w.polygon(c.points);
        else
            w.polyline(c.points);
        const auto picture = load(w.finish());
        ASSERT_TRUE(picture);

        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.moveTo(c.points[0]);
        for (QPoint p : c.points.mid(1))
            path.lineTo(p);
        if (c.closed)
            path.closeSubpath();
        QImage expected(100, 100, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        if (c.closed)
            painter.fillPath(path, QColor(Red));
        if (c.penWidth)
            painter.strokePath(
                path, QPen(QColor(Blue), c.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.end();
        const QImage drawn = test::drawInto(*picture, QSize(100, 100));
        EXPECT_GT(test::paintedPixels(drawn), 100);
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
} // namespace duovak
