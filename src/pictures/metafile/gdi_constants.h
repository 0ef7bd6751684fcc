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
