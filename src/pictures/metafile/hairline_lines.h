#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <optional>
#include <vector>

namespace duovak::metafile {

// The rows of `target` that an edge from height `from` to `to` spans.
double rowsSpanned(double from, double to, const QRectF& target);

// Whether the painter draws lines of `pen` as its antialiased hairline: a
// solid pen a pixel wide or less with flat ends, without a transform. Each
// such line's pixels depend on its two ends alone, so lines drawn a part at
// a time, each part going on from where the last ended, have the pixels of
// one stroke.
bool drawsHairline(const QPainter& painter, const QPen& pen);

// Lines of a pen that drawsHairline accepts, drawn a part at a time, told
// which lines still to come can change no pixel: all that such a line can
// reach holds the pen's colour already, and the painter's blend keeps that
// colour wherever a line covers it. What holds it is looked at after each
// part, tile by tile of the image; on a large image, not at all.
class HairlineParts {
  public:
    HairlineParts(QPainter& painter, const QPen& pen);

    void draw(const QPainterPath& part);
    // Whether a line from `a` to `b` (the painter's pixels) may change a pixel.
    bool changes(QPointF a, QPointF b) const;
    // Whether no line that lies in `rest` can change a pixel.
    bool settled(const QRectF& rest) const;

  private:
    bool holds(QRect tile) const;

    QPainter& painter_;
    QPen pen_;
    // The pixel that stays, the image it is looked for in, and the tiles of
    // the part of it that lines can reach at all, clipped to that part, that
    // do not hold it everywhere yet.
    std::optional<QRgb> kept_;
    const QImage* image_ = nullptr;
    std::vector<QRect> open_;
};

// Strokes `lines`, moves and straight lines in the painter's pixels, with a
// pen that drawsHairline accepts, a part at a time, and leaves out the rest
// where it is settled (HairlineParts). Each line pays `rowCost` for each row
// of `target` it spans out of `rowsLeft`; false when what is left runs out
// before the last line, which ends the stroke there.
bool strokeHairlines(QPainter& painter, const QPainterPath& lines, const QPen& pen,
                     const QRectF& target, double rowCost, double& rowsLeft);

} // namespace duovak::metafile
