/*
 * Keeps the drawing state that metafile records change, with the objects they create and the saved
 * copies they return to. Objects live in one of two tables, chosen by wmfSlots_: a map under
 * indices named by the file, or slots handed out in turn. select copies an object into the state,
 * so deleting or replacing it later leaves the pen, brush or font in use untouched. The page
 * transform is worked out from the state at each call, so a restored state brings its mapping back
 * with it.
 */
#include "pictures/metafile/gdi_state.h"

#include "pictures/metafile/record_types.h"

#include "pictures/metafile/metafile_limits.h"

#include <cmath>

namespace duovak::metafile {

// Red is in the lowest byte, so 0x0000FF is pure red; the top byte is ignored.
QColor colorFromRef(std::uint32_t ref) {
    return QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF));
}

Pen makePen(int style, double width, std::uint32_t color) {
    // PS_ENDCAP_ROUND, _SQUARE, _FLAT and PS_JOIN_ROUND, _BEVEL, _MITER; other
    // values are round.
    static constexpr Qt::PenCapStyle Caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static constexpr Qt::PenJoinStyle Joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    // Cap and join are packed into the style above the line pattern: 0x1200 gives cap 2, flat, and
    // join 1, bevel. The style is stored with these bits still in it.
    const int cap = (style & 0xF00) >> 8;
    const int join = (style & 0xF000) >> 12;
    Pen p;
    p.style = style;
    p.width = width;
    p.color = colorFromRef(color);
    p.cap = cap < 3 ? Caps[cap] : Qt::RoundCap;
    p.join = join < 3 ? Joins[join] : Qt::RoundJoin;
    return p;
}

// Calls value only once the type is known to be one of these, so for any other type nothing is
// read and false tells the caller to look elsewhere.
bool setDcValue(DcState& state, std::uint32_t emfType,
                const std::function<std::uint32_t()>& value) {
    switch (emfType) {
    case EMR_SETBKMODE:
        state.bkMode = int(value());
        break;
    case EMR_SETPOLYFILLMODE:
        state.polyFillMode = int(value());
        break;
    case EMR_SETTEXTALIGN:
        state.textAlign = value();
        break;
    case EMR_SETROP2:
        state.rop2 = int(value());
        break;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        (emfType == EMR_SETTEXTCOLOR ? state.textColor : state.bkColor) = colorFromRef(value());
        break;
    case EMR_SETARCDIRECTION:
        state.arcDirection = int(value());
        break;
    default:
        return false;
    }
    return true;
}

QTransform GdiContext::pageTransform() const {
    // Millimetres per logical unit of the metric and English modes, by mode.
    static constexpr double Millimetres[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    // A scale of 1 stands for MM_TEXT, which the switch leaves to its default.
    double sx = 1, sy = 1;
    switch (state.mapMode) {
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    case MM_TWIPS:
        // y grows upwards.
        sx = Millimetres[state.mapMode] * pxPerMmX_;
        sy = -Millimetres[state.mapMode] * pxPerMmY_;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // Extents of 0 are refused when set, so these divisions are safe.
        sx = state.viewportExt.x() / state.windowExt.x();
        sy = state.viewportExt.y() / state.windowExt.y();
        if (state.mapMode == MM_ISOTROPIC) {
            // Both axes take the smaller scale, each keeping its direction: 2 and -1 become 1 and
            // -1.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    // The shift puts the window origin on the viewport origin. With scale 2, window origin 10 and
    // viewport origin 5 it is 5 - 20 = -15, and x = 10 lands on 5.
    return QTransform(sx, 0, 0, sy, state.viewportOrg.x() - state.windowOrg.x() * sx,
                      state.viewportOrg.y() - state.windowOrg.y() * sy);
}

void GdiContext::save() {
    // Levels beyond the bound are only counted. They lie above all the saved ones, so restore
    // takes them off first and the two stay in step.
    if (int(saved_.size()) >= MaxSaveDepth || unsavedLevels_ > 0) {
        ++unsavedLevels_;
        return;
    }
    saved_.push_back(state);
}

void GdiContext::restore(int relative) {
    const std::int64_t depth = std::int64_t(saved_.size()) + unsavedLevels_;
    // Negative: that many levels back; positive: back to that level.
    const std::int64_t levels = relative < 0 ? -std::int64_t(relative) : depth - relative + 1;
    if (relative == 0 || levels <= 0 || levels > depth)
        return;
    std::int64_t left = levels;
    const std::int64_t fromUnsaved = std::min<std::int64_t>(left, unsavedLevels_);
    unsavedLevels_ -= int(fromUnsaved);
    left -= fromUnsaved;
    if (left == 0)
        return; // the levels beyond the bound kept no state
    // Levels passed over are dropped unread; the one then on top is the state to return to.
    saved_.resize(saved_.size() - std::size_t(left - 1));
    state = saved_.back();
    saved_.pop_back();
}

bool GdiContext::putObject(std::uint32_t index, GdiObject object) {
    // Index 0 and indices with the top bit, which select keeps for stock objects, cannot be given
    // to a file's object.
    if (index == 0 || index & 0x80000000u)
        return false;
    auto it = objects_.find(index);
    // The bound applies to new indices only; replacing an object does not make the table grow.
    if (it == objects_.end() && objects_.size() >= std::size_t(MaxObjects))
        return false;
    objects_[index] = std::move(object);
    return true;
}

void GdiContext::addObject(GdiObject object) {
    if (!freeSlots_.empty()) {
        slots_[*freeSlots_.begin()] = std::move(object);
        freeSlots_.erase(freeSlots_.begin());
        return;
    }
    if (slots_.size() < std::size_t(MaxObjects))
        slots_.push_back(std::move(object));
}

// A freed slot gives a pointer to an empty object, not null, and select then matches no type and
// changes nothing.
const GdiObject* GdiContext::object(std::uint32_t index) const {
    if (wmfSlots_) {
        if (index < slots_.size())
            return &slots_[index];
        return nullptr;
    }
    auto it = objects_.find(index);
    return it == objects_.end() ? nullptr : &it->second;
}

void GdiContext::deleteObject(std::uint32_t index) {
    if (wmfSlots_) {
        // The slot is emptied, not removed, because removing it would shift the numbers of those
        // after it.
        if (index < slots_.size() && !std::holds_alternative<std::monostate>(slots_[index])) {
            slots_[index] = std::monostate{};
            freeSlots_.insert(index);
        }
        return;
    }
    objects_.erase(index);
}

void GdiContext::select(std::uint32_t index) {
    if (index & 0x80000000u) {
        switch (index & 0x7FFFFFFFu) {
        case 0: // white brush
            state.brush = Brush{BS_SOLID, Qt::white, 0, {}};
            break;
        case 1:
            state.brush = Brush{BS_SOLID, QColor(192, 192, 192), 0, {}};
            break;
        case 2:
            state.brush = Brush{BS_SOLID, QColor(128, 128, 128), 0, {}};
            break;
        case 3:
            state.brush = Brush{BS_SOLID, QColor(64, 64, 64), 0, {}};
            break;
        case 4:
            state.brush = Brush{BS_SOLID, Qt::black, 0, {}};
            break;
        case 5:
            state.brush = Brush{BS_NULL, Qt::white, 0, {}};
            break;
        case 6:
            state.pen = Pen{PS_SOLID, 0, Qt::white};
            break;
        case 7:
            state.pen = Pen{PS_SOLID, 0, Qt::black};
            break;
        case 8:
            state.pen = Pen{PS_NULL, 0, Qt::black};
            break;
        // These stock fonts all select the same default Font.
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            state.font = Font{};
            break;
        default:
            break;
        }
        return;
    }
    const GdiObject* o = object(index);
    if (!o)
        return;
    if (auto pen = std::get_if<Pen>(o))
        state.pen = *pen;
    else if (auto brush = std::get_if<Brush>(o))
        state.brush = *brush;
    else if (auto font = std::get_if<Font>(o))
        state.font = *font;
}

} // namespace duovak::metafile
