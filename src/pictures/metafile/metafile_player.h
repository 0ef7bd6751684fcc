#pragma once

#include "pictures/metafile/bad_record.h"
#include "pictures/metafile/gdi_state.h"
#include "pictures/metafile/line_extent.h"
#include "pictures/metafile/line_run.h"
#include "pictures/metafile/metafile_layout.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <optional>

namespace duovak::metafile {

// Plays the records of a metafile. With a painter it draws, mapping the
// reference device onto the painter through `deviceToTarget`; without one it
// only measures where the drawing lies (in reference-device pixels) and,
// since every record is read the same way, proves that all records are
// readable. Work is bounded by what the file's bytes admit: past the budget
// the rest of the file is left out.
class Player {
  public:
    // A draw is given the long runs of lines that measuring found.
    Player(const QByteArray& bytes, const Layout& layout, QPainter* painter,
           const QTransform& deviceToTarget, const DcState& initial,
           const LineRuns* lineRuns = nullptr);

    // Raises BadRecord on a record whose content does not hold what it claims.
    void play();

    QRectF bounds() const { return bounds_; }
    // What measuring found of the long runs of lines.
    LineRuns takeLineRuns() { return std::move(foundRuns_); }

  private:
    // emf_player.cpp / wmf_player.cpp: a record goes to the handler of its
    // group, which returns false for a record not of its group.
    void emfRecord(std::uint32_t type, const ByteReader& r);
    bool emfShapes(std::uint32_t type, const ByteReader& r);
    bool emfTextAndBitmaps(std::uint32_t type, const ByteReader& r);
    bool emfPaths(std::uint32_t type, const ByteReader& r);
    bool emfObjects(std::uint32_t type, const ByteReader& r);
    bool emfState(std::uint32_t type, const ByteReader& r);
    bool emfClipping(std::uint32_t type, const ByteReader& r);
    void wmfRecord(unsigned function, const ByteReader& r);
    bool wmfShapes(unsigned function, const ByteReader& r);
    bool wmfTextAndBitmaps(unsigned function, const ByteReader& r);
    bool wmfObjects(unsigned function, const ByteReader& r);
    bool wmfState(unsigned function, const ByteReader& r);
    bool wmfClipping(unsigned function, const ByteReader& r);
    void emfPoly(std::uint32_t type, const ByteReader& r, bool small);
    void emfPolyPoly(std::uint32_t type, const ByteReader& r, bool small);
    void emfText(const ByteReader& r, bool wide);
    void emfSmallText(const ByteReader& r);
    void emfBlt(std::uint32_t type, const ByteReader& r);
    void emfStretchDIBits(const ByteReader& r);
    void emfClipRegion(const ByteReader& r);
    void emfGradient(const ByteReader& r);
    void wmfText(const ByteReader& r, bool ext);
    void wmfBlt(unsigned function, const ByteReader& r);
    Font wmfFont(const ByteReader& r);
    Brush wmfPatternBrush(const ByteReader& r);

    // metafile_player.cpp: shapes in logical units
    bool spend(std::uint64_t units);
    void shape(const QPainterPath& logical, bool fill, bool stroke);
    void rectangle(QRectF box, bool roundCorners, QSizeF corner);
    void ellipse(const QRectF& box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(QRectF box, QPointF start, QPointF end, ArcKind kind);
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void flushLines();
    // Plays a run of lines from the LineTo record at `offset` whole, as the
    // painter's hairline a part at a time, passing over what can change no
    // pixel (line_run.h); the offset after it, or none where its records are
    // played one by one.
    std::optional<std::uint64_t> playLineRun(const ByteReader& file, std::uint64_t offset);
    void intersectClip(const QPainterPath& device, bool exclude);
    void setClip(const QPainterPath& device, int mode);
    void limitClip();
    // The bitmap of a record: decoded when drawing, only measured (its
    // image null) when measuring; the size is empty for what is not drawn.
    struct RecordBitmap {
        QImage image;
        QSize size;
    };
    RecordBitmap recordBitmap(const ByteReader& info, const ByteReader& bits, bool paletteIndices);
    void image(const RecordBitmap& source, const QRectF& sourceRect, const QRectF& destLogical,
               std::uint32_t rop);
    void fillDeviceRect(const QRectF& logical, const QColor& color);

    // metafile_text.cpp: a run of text is laid out, then measured or drawn.
    struct TextRun;
    void text(QPointF at, const QString& s, const std::vector<double>& dx, unsigned options,
              const QRectF* rect);
    void measureText(const TextRun& run);
    void drawText(TextRun& run, const QTransform& toTarget, const QRectF* clipRect);
    // The outlines of the glyphs of a run placed glyph by glyph; of a long
    // run only those that can show in the target.
    QPainterPath runGlyphs(TextRun& run, const QTransform& toTarget, const QRectF* clipRect);

    // Output in reference-device pixels.
    // Pays for an output of `elements` path elements and settles whether it
    // fills and strokes; false when it draws nothing.
    bool admitOutput(std::uint64_t elements, bool& fill, bool& stroke, const QBrush* overrideBrush);
    // Adds to the bounds what an output whose points span `r` covers.
    void measureOutput(QRectF r, bool stroke);
    void outputPath(const QPainterPath& device, bool fill, bool stroke,
                    const QBrush* overrideBrush = nullptr);
    // `color` as the current binary raster operation draws it.
    QColor ropColor(const QColor& color) const;
    QPen qpen(double deviceScale) const;
    // What each row of the target that an outline's edges span costs the
    // rasteriser, filled in `brush` or stroked with `pen`; less where the
    // painter could fill a long outline in one pass (one_pass_fill.h), and
    // less again where such a fill is by our sums of coverage
    // (coverage_fill.h).
    double fillRowCost(const QBrush& brush, bool onePass) const;
    double strokeRowCost(const QPen& pen, bool onePass) const;
    // Whether an outline whose edges span `edgeRows` rows of the target is
    // filled in one pass.
    bool inOnePass(double edgeRows) const;
    QBrush qbrush() const;
    void applyClip();
    // A path in target pixels, cut to a margin around the target when it
    // reaches beyond it.
    QPainterPath nearTarget(const QPainterPath& target) const;
    QRectF deviceRect() const;
    QRectF reach() const;
    bool withinReach(const QRectF& target) const;
    // The painter's clip was changed behind applyClip's back.
    void clipChanged() { clipShown_ = ClipShown::Unknown; }
    void account(const QRectF& targetRect);

    const QByteArray& bytes_;
    const Layout& layout_;
    QPainter* painter_;
    QTransform deviceToTarget_;
    double targetScale_;
    GdiContext gdi_;

    bool inPath_ = false;
    QPainterPath path_;         // path bracket, reference-device pixels
    QPainterPath pendingLines_; // consecutive LineTo, drawn as one stroke
    LineExtent measuredLines_;  // the same when only measuring
    // What a run of lines keeps for all its lines: logical to device, and
    // what each target row its stroke spans costs the rasteriser.
    struct Run {
        QTransform mapping;
        double rowCost;
    };
    std::optional<Run> run_;
    std::uint64_t record_ = 0; // the offset of the record being played
    LineRunTracker tracker_;   // when measuring
    LineRuns foundRuns_;
    const LineRuns* knownRuns_; // when drawing
    double pendingRows_ = 0;    // of the rasteriser's walk for that stroke
    // The clip the painter holds, so an unchanged clip is not set again.
    enum class ClipShown { Unknown, Exact };
    ClipShown clipShown_ = ClipShown::Unknown;
    bool shownClipped_ = false;
    QPainterPath shownClip_;
    QRectF bounds_;
    std::uint64_t workLeft_;
    std::uint64_t pixelsLeft_;
    double rowsLeft_ = 0; // of the rasteriser's walk, see RasterRowsPerTargetRow
};

// Maps a Windows-1252 (or Symbol font) byte string to text.
QString decodeAnsi(const uchar* data, std::uint64_t length, int charset);

} // namespace duovak::metafile
