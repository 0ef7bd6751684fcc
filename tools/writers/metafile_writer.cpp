/*
 * Serialises drawing calls into the bytes of Windows metafiles, EMF and WMF, and builds the 24-bit
 * DIBs they can embed. A drawing method lays out its parameters in a Bytes builder and passes them
 * to its writer's raw(), which adds the record's size and type and updates the totals. The create
 * methods also track which object numbers are in use, so the numbers they return match the table a
 * player builds while reading the records. Call finish() after the last drawing call: it adds the
 * closing record and supplies the header totals, which EMF patches into a header written by the
 * constructor and WMF writes in front of the collected records.
 */
#include "metafile_writer.h"

#include <QtEndian>
#include <cstring>

namespace duovak::writers {

// Red goes in the low byte, the reverse of QRgb's order, and alpha is dropped: qRgb(0x12, 0x34,
// 0x56) becomes 0x00563412.
std::uint32_t colorRef(QRgb rgb) {
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 |
           std::uint32_t(qBlue(rgb)) << 16;
}

// Higher bits are dropped without notice; u16() relies on this to write its low byte without
// masking.
Bytes& Bytes::u8(unsigned v) {
    data_.append(char(v & 0xFF));
    return *this;
}
Bytes& Bytes::u16(unsigned v) {
    return u8(v).u8(v >> 8);
}
// Keeps the low 16 bits in two's complement: -1 becomes FF FF, while 40000 wraps and reads back as
// -25536. WMF coordinates pass through here, so they must fit in -32768..32767.
Bytes& Bytes::i16(int v) {
    return u16(unsigned(v) & 0xFFFF);
}
Bytes& Bytes::u32(std::uint32_t v) {
    return u16(v & 0xFFFF).u16(v >> 16);
}
Bytes& Bytes::i32(std::int32_t v) {
    return u32(std::uint32_t(v));
}
Bytes& Bytes::f32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000 and is
    // stored as 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
}
Bytes& Bytes::bytes(const QByteArray& b) {
    data_.append(b);
    return *this;
}
// Alignment counts from the start of this builder, not of the file or record, so it carries over
// to the record only when the bytes put in front of it are themselves a multiple of the alignment.
// The alignment must not be zero.
Bytes& Bytes::pad(int alignment) {
    while (data_.size() % alignment)
        data_.append('\0');
    return *this;
}

QByteArray dibHeader24(QSize size) {
    Bytes b;
    // Rows are rounded up to four bytes, as dibBits24() pads them: a width of 5 takes 15 bytes of
    // pixels and a stride of 16.
    const std::uint32_t stride = std::uint32_t((size.width() * 3 + 3) / 4 * 4);
    // The positive height tells readers that the rows run bottom-up, so it must stay in step with
    // the row order in dibBits24().
    b.u32(40).i32(size.width()).i32(size.height()).u16(1).u16(24).u32(0);
    b.u32(stride * std::uint32_t(size.height())).i32(3780).i32(3780).u32(0).u32(0);
    return b.data();
}

QByteArray dibBits24(const QImage& image) {
    // RGB32 stores one QRgb per pixel, which makes the scan line cast below valid for whatever
    // format the image came in. A null image has no rows and gives an empty array.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bytes b;
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            b.u8(qBlue(line[x])).u8(qGreen(line[x])).u8(qRed(line[x]));
        // Padding the whole buffer pads this row, because the earlier rows already ended on a
        // multiple of four.
        b.pad(4);
    }
    return b.data();
}

QByteArray dib24(const QImage& image) {
    return dibHeader24(image.size()) + dibBits24(image);
}

namespace {

// The far edges are left + width and top + height because QRect::right() and bottom() lie one unit
// less: QRect(10, 20, 30, 40) gives 10, 20, 40, 60. Returns the builder so that callers can append
// further fields.
Bytes& rectl(Bytes& b, QRect r) {
    return b.i32(r.left()).i32(r.top()).i32(r.left() + r.width()).i32(r.top() + r.height());
}

// A WMF rectangle: its parameters come in reverse, bottom right first.
Bytes& reversedBox(Bytes& b, QRect r) {
    // QRect(10, 20, 30, 40) gives 60, 40, 20, 10. Parameters that come before the box in the
    // record must already be in the builder.
    return b.i16(r.top() + r.height()).i16(r.left() + r.width()).i16(r.top()).i16(r.left());
}

// Writes UTF-16 code units without a terminator; a character outside the BMP takes two units and
// counts as two in the text length as well.
QByteArray utf16(const QString& s) {
    Bytes b;
    for (QChar c : s)
        b.u16(c.unicode());
    return b.data();
}

} // namespace

// ---------------------------------------------------------------- EMF

EmfWriter::EmfWriter(QRect bounds, QRect frame, QSize devicePixels, QSize deviceMillimeters) {
    Bytes h;
    h.u32(gdi::EMR_HEADER).u32(108); // and its size
    // The bounds are written with inclusive right and bottom edges, unlike the frame below, whose
    // far edges are left + width and top + height.
    h.i32(bounds.left()).i32(bounds.top()).i32(bounds.right()).i32(bounds.bottom());
    h.i32(frame.left()).i32(frame.top()).i32(frame.left() + frame.width());
    h.i32(frame.top() + frame.height());
    h.u32(0x464D4520).u32(0x10000); // " EMF", version
    // These fields sit at byte offsets 48 and 52, and the handle count at 56. finish() patches
    // them by those fixed offsets, so the layout before them must not shift.
    h.u32(0).u32(0);                // bytes and records, filled in by finish()
    h.u16(0).u16(0);                // handles, reserved
    h.u32(0).u32(0).u32(0);         // description, palette
    h.i32(devicePixels.width()).i32(devicePixels.height());
    h.i32(deviceMillimeters.width()).i32(deviceMillimeters.height());
    h.u32(0).u32(0).u32(0); // pixel format, OpenGL
    // The device size again, in micrometres: the default 320 mm becomes 320000.
    h.i32(deviceMillimeters.width() * 1000).i32(deviceMillimeters.height() * 1000);
    out_ = h.data();
    // The header counts as a record but did not pass through raw(), so it is counted here.
    records_ = 1;
}

// The stored size includes the eight bytes of type and size, so an empty payload gives 8. The
// payload is not padded here; callers whose data can end off a four-byte boundary pad it
// themselves.
void EmfWriter::raw(std::uint32_t type, const QByteArray& payload) {
    Bytes b;
    b.u32(type).u32(std::uint32_t(8 + payload.size())).bytes(payload);
    out_.append(b.data());
    ++records_;
}

// Entry i of handles_ is true while handle i is in use. The search starts at 1 since handle 0 is
// reserved: after creating 1, 2 and 3 and deleting 2, the next object gets 2. The table never
// shrinks, so its size remains the highest handle ever given plus one, which finish() stores in
// the header.
std::uint32_t EmfWriter::allocHandle() {
    for (int i = 1; i < handles_.size(); ++i)
        if (!handles_[i]) {
            handles_[i] = true;
            return std::uint32_t(i);
        }
    handles_.append(true);
    return std::uint32_t(handles_.size() - 1);
}

std::uint32_t EmfWriter::createPen(int style, int width, QRgb color) {
    const std::uint32_t h = allocHandle();
    raw(gdi::EMR_CREATEPEN,
        Bytes().u32(h).u32(std::uint32_t(style)).i32(width).i32(0).u32(colorRef(color)).data());
    return h;
}

std::uint32_t EmfWriter::createBrush(int style, QRgb color, int hatch) {
    const std::uint32_t h = allocHandle();
    raw(gdi::EMR_CREATEBRUSHINDIRECT, Bytes()
                                          .u32(h)
                                          .u32(std::uint32_t(style))
                                          .u32(colorRef(color))
                                          .u32(std::uint32_t(hatch))
                                          .data());
    return h;
}

std::uint32_t EmfWriter::createFont(int height, const QString& face, int weight, int escapement,
                                    bool italic) {
    const std::uint32_t h = allocHandle();
    Bytes b;
    // The escapement is written twice, for the text line and for the characters' orientation, so
    // that the glyphs turn with the line.
    b.u32(h).i32(height).i32(0).i32(escapement).i32(escapement).i32(weight);
    b.u8(italic ? 1 : 0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(4).u8(0);
    // At most 31 units of the name are kept, so the fixed 64-byte field ends in at least one zero
    // unit. "Arial" takes 10 bytes and is followed by 54 zeros.
    QByteArray name = utf16(face.left(31));
    name.resize(64, '\0');
    b.bytes(name);
    raw(gdi::EMR_EXTCREATEFONTINDIRECTW, b.data());
    return h;
}

void EmfWriter::selectObject(std::uint32_t handle) {
    raw(gdi::EMR_SELECTOBJECT, Bytes().u32(handle).data());
}
void EmfWriter::deleteObject(std::uint32_t handle) {
    // The record is written whatever the handle; a handle beyond the table, such as a stock
    // object's, changes no entry.
    raw(gdi::EMR_DELETEOBJECT, Bytes().u32(handle).data());
    if (handle < std::uint32_t(handles_.size()))
        handles_[int(handle)] = false;
}

void EmfWriter::setMapMode(int mode) {
    raw(gdi::EMR_SETMAPMODE, Bytes().u32(std::uint32_t(mode)).data());
}
void EmfWriter::setWindowExt(int cx, int cy) {
    raw(gdi::EMR_SETWINDOWEXTEX, Bytes().i32(cx).i32(cy).data());
}
void EmfWriter::setWindowOrg(int x, int y) {
    raw(gdi::EMR_SETWINDOWORGEX, Bytes().i32(x).i32(y).data());
}
void EmfWriter::setViewportExt(int cx, int cy) {
    raw(gdi::EMR_SETVIEWPORTEXTEX, Bytes().i32(cx).i32(cy).data());
}
void EmfWriter::setViewportOrg(int x, int y) {
    raw(gdi::EMR_SETVIEWPORTORGEX, Bytes().i32(x).i32(y).data());
}
// Writes the affine part of the transform in single precision; the projective elements m13, m23
// and m33 are not stored.
void EmfWriter::setWorldTransform(const QTransform& t) {
    raw(gdi::EMR_SETWORLDTRANSFORM, Bytes()
                                        .f32(float(t.m11()))
                                        .f32(float(t.m12()))
                                        .f32(float(t.m21()))
                                        .f32(float(t.m22()))
                                        .f32(float(t.dx()))
                                        .f32(float(t.dy()))
                                        .data());
}
void EmfWriter::saveDC() {
    raw(gdi::EMR_SAVEDC, {});
}
void EmfWriter::restoreDC(int relative) {
    raw(gdi::EMR_RESTOREDC, Bytes().i32(relative).data());
}
void EmfWriter::intersectClipRect(QRect r) {
    Bytes b;
    raw(gdi::EMR_INTERSECTCLIPRECT, rectl(b, r).data());
}

void EmfWriter::setBkMode(int mode) {
    raw(gdi::EMR_SETBKMODE, Bytes().u32(std::uint32_t(mode)).data());
}
void EmfWriter::setBkColor(QRgb color) {
    raw(gdi::EMR_SETBKCOLOR, Bytes().u32(colorRef(color)).data());
}
void EmfWriter::setTextColor(QRgb color) {
    raw(gdi::EMR_SETTEXTCOLOR, Bytes().u32(colorRef(color)).data());
}
void EmfWriter::setTextAlign(unsigned align) {
    raw(gdi::EMR_SETTEXTALIGN, Bytes().u32(align).data());
}
void EmfWriter::setPolyFillMode(int mode) {
    raw(gdi::EMR_SETPOLYFILLMODE, Bytes().u32(std::uint32_t(mode)).data());
}

void EmfWriter::boxRecord(std::uint32_t type, QRect r) {
    Bytes b;
    raw(type, rectl(b, r).data());
}
void EmfWriter::rectangle(QRect r) {
    boxRecord(gdi::EMR_RECTANGLE, r);
}
void EmfWriter::ellipse(QRect r) {
    boxRecord(gdi::EMR_ELLIPSE, r);
}
void EmfWriter::roundRect(QRect r, QSize corner) {
    Bytes b;
    rectl(b, r).i32(corner.width()).i32(corner.height());
    raw(gdi::EMR_ROUNDRECT, b.data());
}
// Shared by arc, chord and pie, whose records differ in type alone: the box, then the start point,
// then the end point.
void EmfWriter::arcRecord(std::uint32_t type, QRect box, QPoint start, QPoint end) {
    Bytes b;
    rectl(b, box).i32(start.x()).i32(start.y()).i32(end.x()).i32(end.y());
    raw(type, b.data());
}
void EmfWriter::arc(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::EMR_ARC, box, start, end);
}
void EmfWriter::chord(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::EMR_CHORD, box, start, end);
}
void EmfWriter::pie(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::EMR_PIE, box, start, end);
}

// The bounding box has inclusive edges, so its right and bottom are the largest coordinates
// themselves; with no points it becomes 0, 0, -1, -1. With small set, points are stored in 16 bits
// and wrap outside that range, while the box and the count stay 32-bit.
void EmfWriter::poly(std::uint32_t type, const QVector<QPoint>& points, bool small) {
    Bytes b;
    const QRect bounds = QPolygon(points).boundingRect();
    b.i32(bounds.left()).i32(bounds.top()).i32(bounds.right()).i32(bounds.bottom());
    b.u32(std::uint32_t(points.size()));
    for (QPoint p : points) {
        if (small)
            b.i16(p.x()).i16(p.y());
        else
            b.i32(p.x()).i32(p.y());
    }
    b.pad(4);
    raw(type, b.data());
}
void EmfWriter::polygon(const QVector<QPoint>& points) {
    poly(gdi::EMR_POLYGON, points, false);
}
void EmfWriter::polyline(const QVector<QPoint>& points) {
    poly(gdi::EMR_POLYLINE, points, false);
}
void EmfWriter::polygon16(const QVector<QPoint>& points) {
    poly(gdi::EMR_POLYGON16, points, true);
}
void EmfWriter::polyline16(const QVector<QPoint>& points) {
    poly(gdi::EMR_POLYLINE16, points, true);
}
void EmfWriter::polyPolygon(const QVector<QVector<QPoint>>& polygons) {
    Bytes b;
    QPolygon all;
    for (const auto& p : polygons)
        all += QPolygon(p);
    const QRect bounds = all.boundingRect();
    b.i32(bounds.left()).i32(bounds.top()).i32(bounds.right()).i32(bounds.bottom());
    // The polygon count and the total point count come first, then the size of each polygon, then
    // the points in one run that a reader splits by those sizes. A triangle and a square give 2,
    // 7, 3, 4 and seven points.
    b.u32(std::uint32_t(polygons.size())).u32(std::uint32_t(all.size()));
    for (const auto& p : polygons)
        b.u32(std::uint32_t(p.size()));
    for (QPoint p : all)
        b.i32(p.x()).i32(p.y());
    raw(gdi::EMR_POLYPOLYGON, b.data());
}
void EmfWriter::moveTo(QPoint p) {
    raw(gdi::EMR_MOVETOEX, Bytes().i32(p.x()).i32(p.y()).data());
}
void EmfWriter::lineTo(QPoint p) {
    raw(gdi::EMR_LINETO, Bytes().i32(p.x()).i32(p.y()).data());
}
void EmfWriter::beginPath() {
    raw(gdi::EMR_BEGINPATH, {});
}
void EmfWriter::endPath() {
    raw(gdi::EMR_ENDPATH, {});
}
void EmfWriter::fillPath() {
    // A right edge below the left marks the bounds as empty; the path's extent is not tracked
    // here.
    raw(gdi::EMR_FILLPATH, Bytes().i32(0).i32(0).i32(-1).i32(-1).data());
}
void EmfWriter::strokePath() {
    raw(gdi::EMR_STROKEPATH, Bytes().i32(0).i32(0).i32(-1).i32(-1).data());
}

void EmfWriter::textOut(QPoint at, const QString& text, const QVector<int>& dx) {
    // EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the EMRTEXT.
    const std::uint32_t chars = std::uint32_t(text.size());
    // Offsets count from the start of the record: 8 bytes of type and size plus the 68 bytes of
    // fixed fields written below. Adding or removing a field means changing this number.
    const std::uint32_t stringOffset = 76;
    // The string's size rounded up to four bytes, which must agree with the pad(4) below: 3
    // characters take 6 bytes, padded to 8, so the advances start at 76 + 8 = 84.
    const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
    // Offset 0 stands for no advances. When dx is given, it should hold one entry per UTF-16 unit,
    // since the record stores no separate count for it.
    const std::uint32_t dxOffset = dx.isEmpty() ? 0 : stringOffset + stringBytes;
    Bytes b;
    b.i32(0).i32(0).i32(-1).i32(-1).u32(1).f32(0).f32(0);
    b.i32(at.x()).i32(at.y()).u32(chars).u32(stringOffset).u32(0);
    b.i32(0).i32(0).i32(-1).i32(-1).u32(dxOffset);
    b.bytes(utf16(text)).pad(4);
    for (int d : dx)
        b.i32(d);
    raw(gdi::EMR_EXTTEXTOUTW, b.data());
}

void EmfWriter::stretchDIBits(QRect dest, const QImage& image) {
    stretchDIBits(dest, image.size(), dibHeader24(image.size()), dibBits24(image));
}

// The size, header and bits are written as given, without being checked against one another.
void EmfWriter::stretchDIBits(QRect dest, QSize size, const QByteArray& header,
                              const QByteArray& bits) {
    Bytes b;
    b.i32(dest.left()).i32(dest.top()).i32(dest.right()).i32(dest.bottom());
    b.i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(size.width()).i32(size.height());
    // The header starts at 80, after type, size and the fixed fields, and the bits follow it
    // directly: a 40-byte header puts them at 120. Both offsets count from the start of the
    // record.
    b.u32(80).u32(std::uint32_t(header.size()));
    b.u32(std::uint32_t(80 + header.size())).u32(std::uint32_t(bits.size()));
    b.u32(0).u32(0x00CC0020).i32(dest.width()).i32(dest.height());
    b.bytes(header).bytes(bits);
    raw(gdi::EMR_STRETCHDIBITS, b.data());
}

void EmfWriter::comment(const QByteArray& data) {
    Bytes b;
    // The length is that of the data without padding, so readers can drop the zeros: 5 bytes store
    // a length of 5, then 3 zeros, in a record of 20 bytes.
    b.u32(std::uint32_t(data.size())).bytes(data).pad(4);
    raw(gdi::EMR_GDICOMMENT, b.data());
}

QByteArray EmfWriter::finish() {
    // The closing record must go in before the totals are taken, as they include it. Its last
    // field repeats its own size, 8 + 12 = 20. Since it is appended to out_ itself, call finish()
    // once.
    raw(gdi::EMR_EOF, Bytes().u32(0).u32(16).u32(20).data()); // no palette
    QByteArray result = out_;
    // The totals are patched into the copy; an EMF with no drawing calls has 108 + 20 = 128 bytes,
    // two records and a handle count of 1.
    qToLittleEndian<quint32>(quint32(result.size()), result.data() + 48);
    qToLittleEndian<quint32>(records_, result.data() + 52);
    qToLittleEndian<quint16>(quint16(handles_.size()), result.data() + 56);
    return result;
}

// ---------------------------------------------------------------- WMF

WmfWriter::WmfWriter(std::optional<Placeable> placeable) : placeable_(placeable) {}

// Sizes are in 16-bit words and include three for the size and function fields. Five parameter
// bytes give 3 + 3 = 6 words, and pad(2) adds the twelfth byte to match. The largest size is kept
// for the file header.
void WmfWriter::raw(unsigned function, const QByteArray& params) {
    Bytes b;
    const std::uint32_t words = std::uint32_t(3 + (params.size() + 1) / 2);
    b.u32(words).u16(function).bytes(params).pad(2);
    records_.append(b.data());
    maxRecordWords_ = std::max(maxRecordWords_, words);
}

// WMF create records carry no index: the player gives each new object the lowest free slot, and
// this must arrive at the same number. The set is ordered, so its first element is the lowest;
// after deleting 2 and 0, the next object gets 0. A create record appended directly through raw()
// takes no slot here and puts later indices out of step.
int WmfWriter::allocSlot() {
    if (!freeSlots_.empty()) {
        const int slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
        return slot;
    }
    // Grows only when no slot is free, so it ends as the largest number of slots in use at once,
    // the object count in the header.
    return slotCount_++;
}

int WmfWriter::createPen(int style, int width, QRgb color) {
    raw(gdi::META_CREATEPENINDIRECT,
        Bytes().u16(unsigned(style)).i16(width).i16(0).u32(colorRef(color)).data());
    return allocSlot();
}
int WmfWriter::createBrush(int style, QRgb color, int hatch) {
    raw(gdi::META_CREATEBRUSHINDIRECT,
        Bytes().u16(unsigned(style)).u32(colorRef(color)).u16(unsigned(hatch)).data());
    return allocSlot();
}
int WmfWriter::createFont(int height, const QString& face, int weight, int escapement) {
    Bytes b;
    b.i16(height).i16(0).i16(escapement).i16(escapement).i16(weight);
    b.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(4).u8(0);
    // WMF font names are single-byte, so characters outside Latin-1 are not preserved. Keeping 31
    // leaves at least one zero in the 32-byte field.
    QByteArray name = face.left(31).toLatin1();
    name.resize(32, '\0');
    b.bytes(name);
    raw(gdi::META_CREATEFONTINDIRECT, b.data());
    return allocSlot();
}
void WmfWriter::selectObject(int index) {
    raw(gdi::META_SELECTOBJECT, Bytes().u16(unsigned(index)).data());
}
void WmfWriter::deleteObject(int index) {
    raw(gdi::META_DELETEOBJECT, Bytes().u16(unsigned(index)).data());
    // Indices that were never given out are not freed, and since this is a set, deleting a slot
    // twice does not make it available twice.
    if (index >= 0 && index < slotCount_)
        freeSlots_.insert(index);
}

void WmfWriter::setMapMode(int mode) {
    raw(gdi::META_SETMAPMODE, Bytes().u16(unsigned(mode)).data());
}
void WmfWriter::setWindowOrg(int x, int y) {
    // WMF parameters run in reverse, so y precedes x here, as the height precedes the width in
    // setWindowExt().
    raw(gdi::META_SETWINDOWORG, Bytes().i16(y).i16(x).data());
}
void WmfWriter::setWindowExt(int cx, int cy) {
    raw(gdi::META_SETWINDOWEXT, Bytes().i16(cy).i16(cx).data());
}
void WmfWriter::saveDC() {
    raw(gdi::META_SAVEDC, {});
}
void WmfWriter::restoreDC(int relative) {
    raw(gdi::META_RESTOREDC, Bytes().i16(relative).data());
}

void WmfWriter::setBkMode(int mode) {
    raw(gdi::META_SETBKMODE, Bytes().u16(unsigned(mode)).data());
}
void WmfWriter::setBkColor(QRgb color) {
    raw(gdi::META_SETBKCOLOR, Bytes().u32(colorRef(color)).data());
}
void WmfWriter::setTextColor(QRgb color) {
    raw(gdi::META_SETTEXTCOLOR, Bytes().u32(colorRef(color)).data());
}
void WmfWriter::setTextAlign(unsigned align) {
    raw(gdi::META_SETTEXTALIGN, Bytes().u16(align).data());
}
void WmfWriter::setPolyFillMode(int mode) {
    raw(gdi::META_SETPOLYFILLMODE, Bytes().u16(unsigned(mode)).data());
}

void WmfWriter::boxRecord(unsigned function, QRect r) {
    Bytes b;
    raw(function, reversedBox(b, r).data());
}
void WmfWriter::rectangle(QRect r) {
    boxRecord(gdi::META_RECTANGLE, r);
}
void WmfWriter::ellipse(QRect r) {
    boxRecord(gdi::META_ELLIPSE, r);
}
void WmfWriter::roundRect(QRect r, QSize corner) {
    Bytes b;
    // The corner size comes before the box, the opposite of the EMF record, because the whole
    // parameter list is reversed.
    b.i16(corner.height()).i16(corner.width());
    raw(gdi::META_ROUNDRECT, reversedBox(b, r).data());
}
void WmfWriter::arcRecord(unsigned function, QRect box, QPoint start, QPoint end) {
    Bytes b;
    // The full reversed order is end point, start point, box, with y before x in each pair.
    b.i16(end.y()).i16(end.x()).i16(start.y()).i16(start.x());
    raw(function, reversedBox(b, box).data());
}
void WmfWriter::arc(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::META_ARC, box, start, end);
}
void WmfWriter::pie(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::META_PIE, box, start, end);
}
void WmfWriter::chord(QRect box, QPoint start, QPoint end) {
    arcRecord(gdi::META_CHORD, box, start, end);
}

// Points in an array keep x before y, unlike the single coordinates of other WMF records. Count
// and coordinates are 16-bit, and no bounding box is stored.
void WmfWriter::points(unsigned function, const QVector<QPoint>& pts) {
    Bytes b;
    b.i16(int(pts.size()));
    for (QPoint p : pts)
        b.i16(p.x()).i16(p.y());
    raw(function, b.data());
}
void WmfWriter::polygon(const QVector<QPoint>& pts) {
    points(gdi::META_POLYGON, pts);
}
void WmfWriter::polyline(const QVector<QPoint>& pts) {
    points(gdi::META_POLYLINE, pts);
}
void WmfWriter::polyPolygon(const QVector<QVector<QPoint>>& polygons) {
    Bytes b;
    b.u16(unsigned(polygons.size()));
    for (const auto& p : polygons)
        b.u16(unsigned(p.size()));
    // The points follow only after the sizes of all the polygons; unlike the EMF record, this one
    // has no total count.
    for (const auto& p : polygons)
        for (QPoint q : p)
            b.i16(q.x()).i16(q.y());
    raw(gdi::META_POLYPOLYGON, b.data());
}
void WmfWriter::moveTo(QPoint p) {
    raw(gdi::META_MOVETO, Bytes().i16(p.y()).i16(p.x()).data());
}
void WmfWriter::lineTo(QPoint p) {
    raw(gdi::META_LINETO, Bytes().i16(p.y()).i16(p.x()).data());
}

void WmfWriter::textOut(QPoint at, const QByteArray& text) {
    Bytes b;
    // The position follows the string, so the string must be padded to a whole word: 3 characters
    // take 2 + 3 + 1 bytes and y starts at offset 6. The count leaves the padding out.
    b.i16(int(text.size())).bytes(text).pad(2).i16(at.y()).i16(at.x());
    raw(gdi::META_TEXTOUT, b.data());
}
void WmfWriter::extTextOut(QPoint at, const QByteArray& text, const QVector<int>& dx) {
    Bytes b;
    // Here the position comes before the string. The zero options field means no rectangle follows
    // it, so the text starts right after.
    b.i16(at.y()).i16(at.x()).i16(int(text.size())).u16(0).bytes(text).pad(2);
    for (int d : dx)
        b.i16(d);
    raw(gdi::META_EXTTEXTOUT, b.data());
}
void WmfWriter::stretchDIB(QRect dest, const QImage& image) {
    stretchDIB(dest, image.size(), dib24(image));
}

void WmfWriter::stretchDIB(QRect dest, QSize size, const QByteArray& dib) {
    Bytes b;
    // Source and destination are both written as height, width, y, x, and the DIB follows the 22
    // bytes of fixed parameters.
    b.u32(0x00CC0020).u16(0).i16(size.height()).i16(size.width()).i16(0).i16(0);
    b.i16(dest.height()).i16(dest.width()).i16(dest.top()).i16(dest.left());
    b.bytes(dib);
    raw(gdi::META_STRETCHDIB, b.data());
}

QByteArray WmfWriter::finish() {
    // The closing record goes into a copy, so records_ stays unchanged and calling finish() again
    // gives the same bytes.
    QByteArray body = records_;
    {
        Bytes eof;
        eof.u32(3).u16(gdi::META_EOF);
        body.append(eof.data());
    }
    Bytes out;
    if (placeable_) {
        Bytes p;
        const QRect& r = placeable_->bbox;
        p.u32(0x9AC6CDD7).u16(0).i16(r.left()).i16(r.top()).i16(r.left() + r.width());
        p.i16(r.top() + r.height()).u16(unsigned(placeable_->unitsPerInch)).u32(0);
        unsigned sum = 0;
        // The checksum is the XOR of the ten 16-bit words written so far. The quint8 casts keep
        // bytes of 0x80 and up from being sign-extended into the higher bits. For a box of 1440 by
        // 1440 at the origin and 1440 units per inch it is 0x52B1.
        for (int i = 0; i < 20; i += 2)
            sum ^= unsigned(quint8(p.data()[i])) | unsigned(quint8(p.data()[i + 1])) << 8;
        p.u16(sum);
        out.bytes(p.data());
    }
    // The file size in words covers the 9-word header and the records but not the 22-byte
    // placeable header. Halving is exact because raw() pads records to whole words; with no
    // drawing calls it is 9 + 3 = 12.
    const std::uint32_t words = std::uint32_t(9 + body.size() / 2);
    // The object count is capped at 0xFFFF because its field has 16 bits and a larger number would
    // wrap. The largest record size is at least 3, its initial value, which covers the closing
    // record that did not pass through raw().
    out.u16(1)
        .u16(9)
        .u16(0x300)
        .u32(words)
        .u16(unsigned(std::min(slotCount_, 0xFFFF)))
        .u32(maxRecordWords_)
        .u16(0);
    out.bytes(body);
    return out.data();
}

} // namespace duovak::writers
