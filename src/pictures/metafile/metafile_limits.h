#pragma once

#include <cstdint>

namespace duovak::metafile {

// Bounds on what one file may make us do. Real clip art stays far below all
// of them; a file beyond them is cut short (work) or refused (structure).
inline constexpr std::uint64_t MaxRecords = std::uint64_t(1) << 22;
inline constexpr std::uint64_t MaxWork = std::uint64_t(1) << 20; // points, glyphs, records
// Within it, what a file's bytes admit: a few records of any file, and so
// much per byte as real clip art spends at most (text, whose glyphs have
// many points for each character, spends the most).
inline constexpr std::uint64_t BaseWork = std::uint64_t(1) << 16;
inline constexpr std::uint64_t WorkPerByte = 256;
inline constexpr std::uint64_t WorkPerOutput = 16;       // each fill, stroke, text or bitmap
inline constexpr std::uint64_t WorkPerOutlinePoint = 64; // each point of a line we outline
inline constexpr std::uint64_t MaxBitmapPixels = std::uint64_t(1) << 24; // one bitmap
inline constexpr std::uint64_t MaxTotalPixels = std::uint64_t(1) << 26;  // all bitmaps of a draw
// What the rasteriser may walk in one draw: each edge of each outline on
// each row of the target it spans (twice over for a stroke, whose outline
// has two sides), up to this many times the target's height. Clip art
// spans a few thousand; an outline beyond what is left is not drawn.
inline constexpr double RasterRowsPerTargetRow = 4096;
// An outline whose edges span more than this many times the target's rows
// is filled in one pass of the rasteriser, whose walk costs less than half
// of the painter's own: each row it spans counts that much less.
inline constexpr double OnePassRowsPerTargetRow = 64;
inline constexpr double OnePassSaving = 2;
// Our sums of coverage, which fill such an outline in an opaque colour
// without a clip, cost a twentieth of the painter's one pass on the
// plotter's drawing: counted as an eighth.
inline constexpr double CoverageSaving = 8;
// Clip regions: rectangles merged exactly, and elements a clip path may keep.
inline constexpr std::uint64_t MaxRegionRects = 1024;
inline constexpr int MaxClipElements = 4096;
inline constexpr int MaxSaveDepth = 1024;
inline constexpr int MaxObjects = 65536;
inline constexpr int MaxNaturalSide = 4096;
// Coordinates beyond this many pixels of the target are not drawn: nothing
// sensible lies there and the rasteriser's fixed point would overflow.
inline constexpr double MaxCoordinate = 1.0e7;

} // namespace duovak::metafile
