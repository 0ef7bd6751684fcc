#pragma once

#include "pictures/metafile/gdi_constants.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

namespace duovak::metafile {

// The player acts on the GDI constants by their own names.
using namespace gdi;

QColor colorFromRef(std::uint32_t ref);

struct Pen {
    int style = PS_SOLID;
    double width = 0; // logical units; 0 is one device pixel
    QColor color = Qt::black;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct Brush {
    int style = BS_SOLID;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern; // for pattern brushes
};

struct Font {
    int height = 0;     // logical units; < 0 character height, > 0 cell height
    int width = 0;      // average character width, logical units; 0 for the font's own
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0;
    QString face;
};

struct Palette {};
struct Region {
    QPainterPath path; // reference-device pixels
};

using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;

// The device context state that SaveDC keeps.
struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    unsigned textAlign = 0;
    int arcDirection = AD_COUNTERCLOCKWISE;

    int mapMode = MM_TEXT;
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world;

    bool clipped = false;
    QPainterPath clip; // reference-device pixels
    QPointF position;  // current position, logical
};

// A pen of a PS_ style with its end cap and join bits.
Pen makePen(int style, double width, std::uint32_t color);

// The records of both formats that set one mode or colour of the DC, named
// by their EMF type: sets it to what `value` reads from the record and
// returns true, or returns false, reading nothing, for a record of another
// kind.
bool setDcValue(DcState& state, std::uint32_t emfType, const std::function<std::uint32_t()>& value);

// Objects, the current state and the SaveDC stack.
class GdiContext {
  public:
    GdiContext(double pxPerMmX, double pxPerMmY, bool wmf)
        : pxPerMmX_(pxPerMmX), pxPerMmY_(pxPerMmY), wmfSlots_(wmf) {}

    DcState state;

    // Logical to reference-device pixels.
    QTransform pageTransform() const;
    QTransform logicalToDevice() const { return state.world * pageTransform(); }

    void save();
    void restore(int relative);

    // EMF: objects live at the index the record names.
    bool putObject(std::uint32_t index, GdiObject object);
    // WMF: an object takes the lowest free slot.
    void addObject(GdiObject object);
    const GdiObject* object(std::uint32_t index) const;
    void deleteObject(std::uint32_t index);
    // Makes the object current; stock objects have the high bit set.
    void select(std::uint32_t index);

    double pxPerMmX() const { return pxPerMmX_; }
    double pxPerMmY() const { return pxPerMmY_; }

  private:
    double pxPerMmX_;
    double pxPerMmY_;
    bool wmfSlots_;
    std::vector<DcState> saved_;
    int unsavedLevels_ = 0; // SaveDC beyond the depth bound, so RestoreDC still pairs up
    std::unordered_map<std::uint32_t, GdiObject> objects_;
    std::vector<GdiObject> slots_; // WMF
    std::set<std::uint32_t> freeSlots_;
};

} // namespace duovak::metafile
