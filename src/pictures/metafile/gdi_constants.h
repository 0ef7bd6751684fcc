#pragma once

// The GDI constants of Windows metafiles, as the player reads them and as
// our fixture writers (tools/writers) put them in files: one list for both.
#include <cstdint>

namespace duovak::gdi {

enum MapMode {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8
};
enum PenStyle {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5
};
enum BrushStyle {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HATCHED = 2,
    BS_PATTERN = 3,
    BS_DIBPATTERN = 5,
    BS_DIBPATTERNPT = 6
};
enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode { ALTERNATE = 1, WINDING = 2 };
enum BinaryRasterOp { R2_BLACK = 1, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16 };
// Text alignment: bits of a horizontal and a vertical field, and a flag,
// combined with |.
inline constexpr unsigned TA_TOP = 0, TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8,
                          TA_BASELINE = 24;
// Options of a text-out record, combined with |. With ETO_GLYPH_INDEX the
// record holds glyph indices, not characters; ETO_PDY doubles the spacing
// array into x, y pairs; ETO_NO_RECT and ETO_SMALL_CHARS shape the small
// text record (no rectangle; 8-bit characters).
inline constexpr unsigned ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10,
                          ETO_NO_RECT = 0x100, ETO_SMALL_CHARS = 0x200, ETO_PDY = 0x2000;
// The options under which a record's rectangle counts: filled or clipped to.
inline constexpr unsigned ETO_RECT_USED = ETO_OPAQUE | ETO_CLIPPED;
enum ArcDirection { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum StockObject : std::uint32_t {
    WHITE_BRUSH = 0x80000000u,
    BLACK_BRUSH = 0x80000004u,
    NULL_BRUSH = 0x80000005u,
    WHITE_PEN = 0x80000006u,
    BLACK_PEN = 0x80000007u,
    NULL_PEN = 0x80000008u
};

} // namespace duovak::gdi
