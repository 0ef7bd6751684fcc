#pragma once

// Honest clip art for the listed-start benchmarks: ellipses and triangles,
// each with a brush of its own (1000 shapes come to about 100 KB). `seed`
// moves and colours them, so that each file of a set is a file of its own.
#include "writers/metafile_writer.h"

#include <QByteArray>

namespace duovak::bench {

inline QByteArray clipArt(int shapes, int seed) {
    writers::EmfWriter w(QRect(0, 0, 1000, 1000), QRect(0, 0, 31250, 31250));
    for (int i = 0; i < shapes; ++i) {
        const auto brush =
            w.createBrush(0, qRgb((i + seed) * 37 % 256, i * 91 % 256, i * 53 % 256));
        w.selectObject(brush);
        const int x = (i * 97 + seed) % 900, y = i * 61 % 900;
        if (i % 2)
            w.ellipse(QRect(x, y, 100, 80));
        else
            w.polygon({{x, y}, {x + 100, y + 20}, {x + 40, y + 90}});
        w.deleteObject(brush);
    }
    return w.finish();
}

} // namespace duovak::bench
