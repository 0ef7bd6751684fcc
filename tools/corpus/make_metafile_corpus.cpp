// Writes the seed corpus of the metafile fuzz target (fuzz/corpus/metafile):
// small WMF and EMF files with the records the player knows.
// Usage: make_metafile_corpus [SOURCE_ROOT]
#include "drawing/generator.h"
#include "writers/metafile_writer.h"

using namespace duovak::writers;
using namespace duovak::writers::gdi;

namespace {

// Points spread over a square, the same on every run (a linear
// congruential sequence).
QVector<QPoint> scatter(int count, QRect square) {
    QVector<QPoint> points;
    points.reserve(count);
    std::uint32_t state = 12345;
    auto next = [&](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < count; ++i)
        points.append(square.topLeft() + QPoint(next(square.width()), next(square.height())));
    return points;
}

// Drawings whose records claim far more than a cell can show: a plotter's
// lines, one outline of many points under a pen twice as wide as the
// picture. Drawing them must cost what the cell shows.
void writeHeavyDrawings(const QString& dir) {
    {
        // A small drawing, so its one-pixel pen is a little wider in the cell.
        const QRect small(0, 0, 80, 80);
        EmfWriter w(small, QRect(0, 0, 2500, 2500));
        w.selectObject(w.createPen(PS_SOLID, 1, qRgb(0, 0, 0)));
        w.moveTo({0, 0});
        for (QPoint p : scatter(10000, small))
            w.lineTo(p);
        duovak::drawing::writeFile(dir + "/slow_many_lines.emf", w.finish());
    }
    {
        // The same plotter's lines drawn each on its own, MoveTo then
        // LineTo: a thin pen's flat ends the painter draws one by one; a
        // pen wide enough for round ends is outlined and filled at once.
        const QRect small(0, 0, 80, 80);
        for (const auto& [name, width] : {std::pair{"flat", 1}, std::pair{"round", 2}}) {
            EmfWriter w(small, QRect(0, 0, 2500, 2500));
            w.selectObject(w.createPen(PS_SOLID, width, qRgb(0, 0, 0)));
            const QVector<QPoint> points = scatter(10000, small);
            for (qsizetype i = 0; i + 1 < points.size(); i += 2) {
                w.moveTo(points[i]);
                w.lineTo(points[i + 1]);
            }
            duovak::drawing::writeFile(
                dir + QStringLiteral("/slow_separate_lines_%1.emf").arg(QLatin1String(name)),
                w.finish());
        }
    }
    {
        WmfWriter w(WmfWriter::Placeable{QRect(0, 0, 1440, 1440), 1440});
        w.setWindowOrg(0, 0);
        w.setWindowExt(1440, 1440);
        w.selectObject(w.createPen(PS_SOLID, 1, qRgb(0, 0, 0)));
        w.moveTo({0, 0});
        for (QPoint p : scatter(300000, QRect(0, 0, 1440, 1440)))
            w.lineTo(p);
        duovak::drawing::writeFile(dir + "/slow_many_lineto.wmf", w.finish());
    }
    {
        // The plotter's lines under pens dozens of pictures wide, whose
        // round joins' arcs cross the cell far from their points: a run of
        // LineTo records and a polyline, each of thousands of points.
        const QRect small(0, 0, 80, 80);
        EmfWriter w(small, QRect(0, 0, 2500, 2500));
        w.selectObject(w.createPen(PS_SOLID, 40 * small.width(), qRgb(0, 0, 0)));
        w.moveTo({0, 0});
        for (QPoint p : scatter(3000, small))
            w.lineTo(p);
        w.selectObject(w.createPen(PS_SOLID, 30 * small.width(), qRgb(200, 0, 0)));
        w.polyline(scatter(1500, small));
        duovak::drawing::writeFile(dir + "/slow_far_wide_pen_lines.emf", w.finish());
    }
    {
        // An outline of many points, filled, under a pen of a pixel in the
        // cell, that comes from far below the picture to a point in it and
        // goes back: far beyond the cell, it is the painter's hairline.
        const QRect quarter(0, 0, 500, 500);
        EmfWriter w(quarter, QRect(0, 0, 15625, 15625));
        w.selectObject(w.createPen(PS_SOLID, 1, qRgb(0, 0, 160)));
        w.selectObject(w.createBrush(BS_SOLID, qRgb(255, 220, 0)));
        QVector<QPoint> outline = scatter(50000, QRect(-500, 1000, 1500, 1500));
        outline[0] = QPoint(250, 250);
        w.polygon(outline);
        duovak::drawing::writeFile(dir + "/slow_far_thin_polygon.emf", w.finish());
    }
    for (int count : {50000, 100000}) {
        const QRect quarter(0, 0, 500, 500);
        EmfWriter w(quarter, QRect(0, 0, 15625, 15625));
        w.selectObject(w.createPen(PS_SOLID, 1000, qRgb(0, 0, 160)));
        w.selectObject(w.createBrush(BS_SOLID, qRgb(255, 220, 0)));
        w.polygon(scatter(count, QRect(-500, -500, 1500, 1500)));
        duovak::drawing::writeFile(
            dir + QStringLiteral("/slow_wide_polygon_%1k.emf").arg(count / 1000), w.finish());
    }
}

void generate(const QString& root) {
    const QString dir = root + "/fuzz/corpus/metafile";
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    img.setPixel(1, 1, qRgb(255, 0, 0));
    {
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        auto pen = w.createPen(PS_SOLID, 3, qRgb(0, 0, 255));
        auto br = w.createBrush(BS_SOLID, qRgb(255, 0, 0));
        w.selectObject(pen);
        w.selectObject(br);
        w.rectangle(QRect(5, 5, 40, 30));
        w.ellipse(QRect(50, 5, 40, 30));
        w.roundRect(QRect(5, 50, 40, 40), QSize(10, 10));
        w.pie(QRect(50, 50, 40, 40), QPoint(90, 70), QPoint(70, 50));
        w.polygon({{0, 0}, {50, 10}, {20, 40}});
        w.polyline16({{0, 0}, {99, 99}, {0, 99}});
        w.polyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}, {30, 30}}});
        w.moveTo({0, 50});
        w.lineTo({100, 50});
        w.deleteObject(pen);
        duovak::drawing::writeFile(dir + "/emf_shapes.emf", w.finish());
    }
    {
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        w.setMapMode(MM_ANISOTROPIC);
        w.setWindowExt(10, -10);
        w.setViewportExt(100, 100);
        w.setWindowOrg(0, 10);
        w.saveDC();
        w.setWorldTransform(QTransform(1, 0.2, -0.2, 1, 1, 1));
        w.intersectClipRect(QRect(0, 0, 8, 8));
        w.selectObject(w.createBrush(BS_HATCHED, qRgb(0, 128, 0), 3));
        w.rectangle(QRect(1, 1, 8, 8));
        w.restoreDC(-1);
        w.beginPath();
        w.moveTo({1, 1});
        w.lineTo({9, 1});
        w.lineTo({5, 9});
        w.endPath();
        w.fillPath();
        duovak::drawing::writeFile(dir + "/emf_mapping.emf", w.finish());
    }
    {
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        w.selectObject(w.createFont(-20, "Sans Serif", 700, 450));
        w.setTextColor(qRgb(0, 0, 0));
        w.setBkMode(OPAQUE);
        w.setTextAlign(TA_BASELINE | TA_CENTER);
        w.textOut({50, 50}, "Duovak", {10, 10, 10, 10, 10, 10});
        w.stretchDIBits(QRect(0, 60, 30, 30), img);
        w.comment("EMF+\x01\x40\x00\x00");
        duovak::drawing::writeFile(dir + "/emf_text_bitmap.emf", w.finish());
    }
    {
        // A run far longer than the picture is wide: only its first glyphs
        // show, and only they may cost.
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        w.selectObject(w.createFont(-12, "Sans Serif"));
        w.textOut({0, 50}, QString(1000, QChar(u'W')));
        duovak::drawing::writeFile(dir + "/emf_long_text.emf", w.finish());
    }
    {
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        w.setMapMode(MM_LOMETRIC);
        w.selectObject(w.createBrush(BS_SOLID, qRgb(0, 0, 255)));
        w.rectangle(QRect(0, -200, 200, 100));
        duovak::drawing::writeFile(dir + "/emf_lometric.emf", w.finish());
    }
    {
        WmfWriter w(WmfWriter::Placeable{QRect(0, 0, 1440, 1440), 1440});
        w.setWindowOrg(0, 0);
        w.setWindowExt(1440, 1440);
        auto pen = w.createPen(PS_DASH, 1, qRgb(0, 0, 0));
        w.selectObject(pen);
        w.selectObject(w.createBrush(BS_SOLID, qRgb(255, 255, 0)));
        w.rectangle(QRect(100, 100, 600, 600));
        w.ellipse(QRect(700, 100, 600, 600));
        w.roundRect(QRect(100, 800, 500, 500), QSize(100, 100));
        w.arc(QRect(700, 800, 500, 500), {1200, 1050}, {950, 800});
        w.chord(QRect(700, 800, 500, 500), {700, 1050}, {1200, 1050});
        w.polygon({{0, 0}, {720, 100}, {300, 700}});
        w.polyline({{0, 0}, {1440, 1440}});
        w.polyPolygon({{{0, 0}, {100, 0}, {100, 100}}, {{200, 200}, {300, 200}, {300, 300}}});
        w.moveTo({0, 720});
        w.lineTo({1440, 720});
        w.saveDC();
        w.setPolyFillMode(2);
        w.restoreDC(-1);
        w.deleteObject(pen);
        duovak::drawing::writeFile(dir + "/wmf_placeable.wmf", w.finish());
    }
    {
        WmfWriter w;
        w.setMapMode(MM_ANISOTROPIC);
        w.setWindowExt(200, 100);
        w.selectObject(w.createFont(-24, "Serif"));
        w.setTextColor(qRgb(200, 0, 0));
        w.setBkMode(TRANSPARENT);
        w.textOut({10, 10}, "Hallo");
        w.extTextOut({10, 50}, "wereld", {12, 12, 12, 12, 12, 12});
        w.stretchDIB(QRect(150, 10, 40, 40), img);
        duovak::drawing::writeFile(dir + "/wmf_standard_text.wmf", w.finish());
    }
    {
        WmfWriter w;
        w.selectObject(w.createBrush(BS_SOLID, qRgb(0, 0, 0)));
        w.rectangle(QRect(3, 4, 20, 10));
        duovak::drawing::writeFile(dir + "/wmf_no_window.wmf", w.finish());
    }
    {
        // A long run of lines of a pen a pixel wide, most of it over black
        // already and some lines beyond, then a line in another pen from
        // where the run ends.
        EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 3125, 3125));
        w.selectObject(w.createBrush(BS_SOLID, qRgb(0, 0, 0)));
        w.selectObject(NULL_PEN);
        w.rectangle(QRect(0, 0, 100, 60));
        w.selectObject(w.createPen(PS_SOLID, 1, qRgb(0, 0, 0)));
        w.moveTo({2, 2});
        for (QPoint p : scatter(2000, QRect(2, 2, 96, 54)))
            w.lineTo(p);
        for (QPoint p : scatter(20, QRect(2, 70, 96, 25)))
            w.lineTo(p);
        w.selectObject(w.createPen(PS_SOLID, 1, qRgb(255, 0, 0)));
        w.lineTo({97, 97});
        duovak::drawing::writeFile(dir + "/emf_hairline_run.emf", w.finish());
    }
    writeHeavyDrawings(dir);
}

} // namespace

int main(int argc, char** argv) {
    return duovak::drawing::runGenerator(argc, argv, "make_metafile_corpus",
                                         QStringLiteral(DUOVAK_SOURCE_ROOT), generate);
}
