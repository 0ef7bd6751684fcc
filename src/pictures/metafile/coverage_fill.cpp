#include "pictures/metafile/coverage_fill.h"

#include "pictures/metafile/flattening.h"
#include "pictures/metafile/fuzzing_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace duovak::metafile {

namespace {

// The painter's antialiasing rasteriser works on points rounded to 1/64 of
// a pixel and scaled to 1/256; each cell (pixel) collects the signed area
// the outline's edges sweep in it and the height they cross it by, and a
// row's coverage runs from left to right. Every step below keeps its
// arithmetic, so that each cell ends with the same sums and each pixel with
// the same value; only where the sums are kept differs: in a grid of the
// outline's box instead of a list a row long for each row.
using Pos = std::int64_t;
constexpr int Bits = 8;
constexpr Pos One = Pos(1) << Bits;
constexpr Pos Fraction = One - 1;

// Coordinates the painter converts as they are (beyond, it clips first).
constexpr double MaxCoordinate = 32000;
// The painter flattens curves this finely when it does not transform.
constexpr double Flatness = 0.25;

struct Quotient {
    Pos quotient, remainder; // remainder in [0, divisor)
};

Quotient divide(Pos dividend, Pos divisor) {
    Quotient q{dividend / divisor, dividend % divisor};
    if (q.remainder < 0) {
        --q.quotient;
        q.remainder += divisor;
    }
    return q;
}

// A line's way across the unit boundaries of one axis: how far along the
// other axis it has gone at each, from its start with the remainder
// carried, so that no rounding adds up. `fraction` is where it starts
// within its unit, `along` and `across` its extent on the two axes.
struct Steps {
    DUOVAK_NO_FUZZING_COVERAGE Steps(Pos fraction, Pos along, Pos across) : across_(across) {
        Pos p;
        if (along > 0) {
            p = (One - fraction) * across;
            first = One;
            step = 1;
            size_ = along;
        } else {
            p = fraction * across;
            first = 0;
            step = -1;
            size_ = -along;
        }
        const Quotient q = divide(p, size_);
        toFirst = q.quotient;
        mod_ = q.remainder;
    }
    // How far across at the next boundary after the first.
    DUOVAK_NO_FUZZING_COVERAGE Pos next() {
        if (!perUnitKnown_) {
            perUnit_ = divide(One * across_, size_);
            perUnitKnown_ = true;
        }
        Pos delta = perUnit_.quotient;
        mod_ += perUnit_.remainder;
        if (mod_ >= size_) {
            mod_ -= size_;
            ++delta;
        }
        return delta;
    }

    Pos first;   // the fraction at which it leaves its first unit: One or 0
    Pos step;    // the direction: 1 or -1
    Pos toFirst; // how far across at the first boundary

  private:
    Pos across_, size_, mod_;
    Quotient perUnit_{0, 0};
    bool perUnitKnown_ = false; // one division fewer for a line within two units
};

struct Cell {
    Pos area = 0;
    Pos cover = 0;
};

// The outline as the painter hands it to its rasteriser: contours of points
// on its grid, each closed back to its first point.
struct Outline {
    std::vector<Pos> x, y;    // 1/64 pixel
    std::vector<size_t> ends; // one past each contour's last point
    Pos minX = 0, maxX = 0, minY = 0, maxY = 0;
};

class Contours {
  public:
    Contours(const QRectF& clip, int elements) : clip_(clip) {
        points_.reserve(size_t(elements) + 16);
    }

    void moveTo(QPointF p) {
        close();
        start_ = points_.size();
        points_.push_back(p);
        starts_.push_back(start_);
    }
    void lineTo(QPointF p) { points_.push_back(p); }
    void curveTo(QPointF c1, QPointF c2, QPointF end) {
        if (points_.empty())
            return;
        // A curve whose box misses the clip becomes a line to its end: all
        // of it lies beyond one side, where only its ends count.
        const QPointF from = points_.back();
        if (!clip_.contains(end)) {
            const double xs[] = {from.x(), c1.x(), c2.x(), end.x()};
            const double ys[] = {from.y(), c1.y(), c2.y(), end.y()};
            const auto [left, right] = std::minmax_element(std::begin(xs), std::end(xs));
            const auto [top, bottom] = std::minmax_element(std::begin(ys), std::end(ys));
            if (!QRectF(*left, *top, *right - *left, *bottom - *top).intersects(clip_)) {
                lineTo(end);
                return;
            }
        }
        addFlattenedCubic(points_, from, c1, c2, end, Flatness);
    }
    // False where a point lies beyond what the painter converts unclipped.
    bool finish(Outline& out) {
        close();
        starts_.push_back(points_.size());
        const size_t count = points_.size();
        out.x.resize(count);
        out.y.resize(count);
        Pos* xs = out.x.data();
        Pos* ys = out.y.data();
        const QPointF* points = points_.data();
        for (size_t i = 0; i < count; ++i) {
            const QPointF p = points[i];
            if (!(std::abs(p.x()) <= MaxCoordinate && std::abs(p.y()) <= MaxCoordinate))
                return false;
            const Pos x = qRound(p.x() * 64), y = qRound(p.y() * 64);
            if (i == 0) {
                out.minX = out.maxX = x;
                out.minY = out.maxY = y;
            }
            out.minX = std::min(out.minX, x);
            out.maxX = std::max(out.maxX, x);
            out.minY = std::min(out.minY, y);
            out.maxY = std::max(out.maxY, y);
            xs[i] = x;
            ys[i] = y;
        }
        for (size_t i = 1; i < starts_.size(); ++i)
            if (starts_[i] > starts_[i - 1])
                out.ends.push_back(starts_[i]);
        return true;
    }

  private:
    void close() {
        if (points_.size() > start_ && points_.back() != points_[start_]) {
            const QPointF first = points_[start_];
            points_.push_back(first);
        }
    }

    QRectF clip_;
    std::vector<QPointF> points_;
    size_t start_ = 0;
    std::vector<size_t> starts_;
};

class CoverageGrid {
  public:
    // `box`: the cells that count, in pixels; left of it one column per row
    // gathers what crosses there.
    explicit CoverageGrid(QRect box)
        : minX_(box.left()), maxX_(box.right() + 1), minY_(box.top()), rows_(box.height()),
          stride_(box.width() + 1), cells_(size_t(rows_ * stride_)) {}

    // Each contour from its first point and back to it, on the rasteriser's
    // scale.
    DUOVAK_NO_FUZZING_COVERAGE void draw(const Pos* x, const Pos* y,
                                         const std::vector<size_t>& ends) {
        size_t begin = 0;
        for (const size_t end : ends) {
            moveTo(x[begin] * 4, y[begin] * 4);
            for (size_t i = begin + 1; i < end; ++i)
                lineTo(x[i] * 4, y[i] * 4);
            lineTo(x[begin] * 4, y[begin] * 4);
            begin = end;
        }
    }

    DUOVAK_NO_FUZZING_COVERAGE void moveTo(Pos x, Pos y) {
        setCell(x >> Bits, y >> Bits);
        x_ = x;
        y_ = y;
    }

    DUOVAK_NO_FUZZING_COVERAGE void lineTo(Pos toX, Pos toY) {
        const Pos ey1 = y_ >> Bits, ey2 = toY >> Bits;
        const bool above = ey1 < minY_ && ey2 < minY_;
        const bool below = ey1 >= minY_ + rows_ && ey2 >= minY_ + rows_;
        if (!above && !below)
            line(ey1, ey2, toX, toY);
        x_ = toX;
        y_ = toY;
    }

    // Blends each pixel of the box by its coverage, as the painter's solid
    // fill does with an opaque colour.
    DUOVAK_NO_FUZZING_COVERAGE void paint(QImage& image, QRgb color, bool evenOdd) const;

  private:
    DUOVAK_NO_FUZZING_COVERAGE void setCell(Pos ex, Pos ey) {
        const Pos row = ey - minY_;
        if (row < 0 || row >= rows_ || ex >= maxX_) {
            current_ = &dropped_;
            return;
        }
        current_ = &cells_[size_t(row * stride_ + (ex < minX_ ? 0 : ex - minX_ + 1))];
    }
    DUOVAK_NO_FUZZING_COVERAGE void add(Pos area, Pos cover) {
        current_->area += area;
        current_->cover += cover;
    }
    void line(Pos ey1, Pos ey2, Pos toX, Pos toY);
    void vertical(Pos ey1, Pos ey2, Pos toY);
    void scanline(Pos ey, Pos x1, Pos y1, Pos x2, Pos y2);

    Pos minX_, maxX_, minY_, rows_, stride_;
    std::vector<Cell> cells_;
    Cell dropped_;
    Cell* current_ = &dropped_;
    Pos x_ = 0, y_ = 0;
};

DUOVAK_NO_FUZZING_COVERAGE void CoverageGrid::line(Pos ey1, Pos ey2, Pos toX, Pos toY) {
    const Pos fy1 = y_ & Fraction, fy2 = toY & Fraction;
    if (ey1 == ey2) {
        scanline(ey1, x_, fy1, toX, fy2);
        return;
    }
    const Pos dx = toX - x_, dy = toY - y_;
    if (dx == 0) {
        vertical(ey1, ey2, toY);
        return;
    }
    // Row by row.
    Steps rows(fy1, dy, dx);
    Pos x = x_ + rows.toFirst;
    scanline(ey1, x_, fy1, x, rows.first);
    Pos ey = ey1 + rows.step;
    setCell(x >> Bits, ey);
    while (ey != ey2) {
        const Pos x2 = x + rows.next();
        scanline(ey, x, One - rows.first, x2, rows.first);
        x = x2;
        ey += rows.step;
        setCell(x >> Bits, ey);
    }
    scanline(ey, x, One - rows.first, toX, fy2);
}

DUOVAK_NO_FUZZING_COVERAGE void CoverageGrid::vertical(Pos ey1, Pos ey2, Pos toY) {
    // One column: each row crossed whole adds its full height, at twice the
    // column's fraction of area. Rows outside the box count for nothing and
    // are passed over.
    const Pos ex = x_ >> Bits, twoFx = (x_ & Fraction) * 2;
    const Pos fy1 = y_ & Fraction, fy2 = toY & Fraction;
    const bool down = ey2 > ey1;
    const Pos first = down ? One : 0;
    Pos delta = first - fy1;
    add(twoFx * delta, delta);
    delta = first + first - One;
    const Pos lastRow = minY_ + rows_ - 1;
    if (down) {
        for (Pos ey = std::max(ey1 + 1, minY_); ey < std::min(ey2, lastRow + 1); ++ey) {
            setCell(ex, ey);
            add(twoFx * delta, delta);
        }
    } else {
        for (Pos ey = std::min(ey1 - 1, lastRow); ey > std::max(ey2, minY_ - 1); --ey) {
            setCell(ex, ey);
            add(twoFx * delta, delta);
        }
    }
    setCell(ex, ey2);
    delta = fy2 - One + first;
    add(twoFx * delta, delta);
}

DUOVAK_NO_FUZZING_COVERAGE void CoverageGrid::scanline(Pos ey, Pos x1, Pos y1, Pos x2, Pos y2) {
    const Pos ex1 = x1 >> Bits, ex2 = x2 >> Bits;
    if (y1 == y2) {
        setCell(ex2, ey);
        return;
    }
    Pos fx1 = x1 & Fraction;
    const Pos fx2 = x2 & Fraction;
    if (ex1 != ex2) {
        // Cell by cell along the row.
        Steps cells(fx1, x2 - x1, y2 - y1);
        add((fx1 + cells.first) * cells.toFirst, cells.toFirst);
        y1 += cells.toFirst;
        Pos ex = ex1 + cells.step;
        setCell(ex, ey);
        while (ex != ex2) {
            const Pos delta = cells.next();
            add(One * delta, delta);
            y1 += delta;
            ex += cells.step;
            setCell(ex, ey);
        }
        fx1 = One - cells.first;
    }
    const Pos dy = y2 - y1;
    add((fx1 + fx2) * dy, dy);
}

// x·a/255 for each 8-bit channel of a pixel, rounded as the painter rounds.
DUOVAK_NO_FUZZING_COVERAGE QRgb scaled(QRgb x, unsigned a) {
    QRgb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned v = ((x >> shift) & 0xff) * a;
        out |= QRgb(((v + (v >> 8) + 0x80) >> 8) & 0xff) << shift;
    }
    return out;
}

DUOVAK_NO_FUZZING_COVERAGE void CoverageGrid::paint(QImage& image, QRgb color, bool evenOdd) const {
    for (Pos row = 0; row < rows_; ++row) {
        // An image a painter paints on is its own: written in place, and the
        // painter paints on over it.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(minY_ + row)));
        const Cell* cells = &cells_[size_t(row * stride_)];
        Pos cover = cells[0].cover;
        for (Pos column = 1; column < stride_; ++column) {
            cover += cells[column].cover;
            int coverage =
                static_cast<int>((cover * 2 * One - cells[column].area) >> (2 * Bits + 1 - 8));
            if (coverage < 0)
                coverage = -coverage;
            if (evenOdd) {
                coverage &= 511;
                if (coverage > 256)
                    coverage = 512 - coverage;
                else if (coverage == 256)
                    coverage = 255;
            } else if (coverage >= 256) {
                coverage = 255;
            }
            if (coverage == 0)
                continue;
            QRgb& pixel = line[minX_ + column - 1];
            pixel = coverage == 255 ? color
                                    : scaled(color, unsigned(coverage)) +
                                          scaled(pixel, 255 - unsigned(coverage));
        }
    }
}

} // namespace

bool fillByCoverage(QImage& image, const QPainterPath& area, QRgb color) {
    if ((image.format() != QImage::Format_ARGB32_Premultiplied &&
         image.format() != QImage::Format_RGB32) ||
        qAlpha(color) != 255)
        return false;
    const QRect device = image.rect();
    const int count = area.elementCount();
    Contours contours(QRectF(device), count);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = area.elementAt(i);
        if (e.isMoveTo()) {
            if (i + 1 < count)
                contours.moveTo(e);
        } else if (e.isLineTo()) {
            contours.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < count) {
            contours.curveTo(e, area.elementAt(i + 1), area.elementAt(i + 2));
            i += 2;
        }
    }
    Outline outline;
    if (!contours.finish(outline))
        return false;
    if (outline.x.empty())
        return true;
    // The outline's box in whole pixels, within the image.
    const Pos left = std::max<Pos>(outline.minX >> 6, 0),
              right = std::min<Pos>((outline.maxX + 63) >> 6, device.width());
    const Pos top = std::max<Pos>(outline.minY >> 6, 0),
              bottom = std::min<Pos>((outline.maxY + 63) >> 6, device.height());
    if (left >= right || top >= bottom)
        return true;
    if ((right - left + 1) * (bottom - top) > MaxCoverageCells)
        return false;
    CoverageGrid grid(QRect(int(left), int(top), int(right - left), int(bottom - top)));
    grid.draw(outline.x.data(), outline.y.data(), outline.ends);
    grid.paint(image, color, area.fillRule() == Qt::OddEvenFill);
    return true;
}

} // namespace duovak::metafile
