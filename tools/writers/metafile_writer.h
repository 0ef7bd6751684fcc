#pragma once

// Builders of valid Windows metafiles (placeable and standard WMF, EMF) for
// fixtures, the sample set and the benchmarks. Each call appends one record;
// finish() closes the file and fills in the header's totals. raw() appends a
// record of any content, so tests can also make files that lie.

#include "pictures/metafile/gdi_constants.h"
#include "pictures/metafile/record_types.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVector>
#include <cstdint>
#include <optional>
#include <set>

namespace duovak::writers {

// The GDI constants and record types, shared with the player that reads
// them.
namespace gdi = duovak::gdi;

// GDI colour (0x00BBGGRR) from a Qt colour.
std::uint32_t colorRef(QRgb rgb);

// Little-endian byte builder.
class Bytes {
  public:
    Bytes& u8(unsigned v);
    Bytes& u16(unsigned v);
    Bytes& i16(int v);
    Bytes& u32(std::uint32_t v);
    Bytes& i32(std::int32_t v);
    Bytes& f32(float v);
    Bytes& bytes(const QByteArray& b);
    Bytes& pad(int alignment); // zero bytes up to a multiple of alignment
    const QByteArray& data() const { return data_; }
    qsizetype size() const { return data_.size(); }

  private:
    QByteArray data_;
};

// A DIB (BITMAPINFOHEADER + pixels) of the image: 24-bit bottom-up.
QByteArray dib24(const QImage& image);
// Header and bits of such a DIB, apart.
QByteArray dibHeader24(QSize size);
QByteArray dibBits24(const QImage& image);

class EmfWriter {
  public:
    // bounds: the drawing's extent in reference-device pixels; frame: the
    // picture's frame in 0.01 mm. The reference device has `devicePixels`
    // on `deviceMillimeters`.
    EmfWriter(QRect bounds, QRect frame, QSize devicePixels = {1024, 768},
              QSize deviceMillimeters = {320, 240});

    // Objects get the lowest free handle (1 and up).
    std::uint32_t createPen(int style, int width, QRgb color);
    std::uint32_t createBrush(int style, QRgb color, int hatch = 0);
    std::uint32_t createFont(int height, const QString& face, int weight = 400, int escapement = 0,
                             bool italic = false);
    void selectObject(std::uint32_t handle);
    void deleteObject(std::uint32_t handle);

    void setMapMode(int mode);
    void setWindowOrg(int x, int y);
    void setWindowExt(int cx, int cy);
    void setViewportOrg(int x, int y);
    void setViewportExt(int cx, int cy);
    void setWorldTransform(const QTransform& t);
    void saveDC();
    void restoreDC(int relative);
    void intersectClipRect(QRect r);

    void setBkMode(int mode);
    void setBkColor(QRgb color);
    void setTextColor(QRgb color);
    void setTextAlign(unsigned align);
    void setPolyFillMode(int mode);

    void rectangle(QRect r); // r in logical units, right/bottom exclusive as in GDI
    void ellipse(QRect r);
    void roundRect(QRect r, QSize corner);
    void arc(QRect box, QPoint start, QPoint end);
    void pie(QRect box, QPoint start, QPoint end);
    void chord(QRect box, QPoint start, QPoint end);
    void polygon(const QVector<QPoint>& points);
    void polyline(const QVector<QPoint>& points);
    void polygon16(const QVector<QPoint>& points);
    void polyline16(const QVector<QPoint>& points);
    void polyPolygon(const QVector<QVector<QPoint>>& polygons);
    void moveTo(QPoint p);
    void lineTo(QPoint p);
    void beginPath();
    void endPath();
    void fillPath();
    void strokePath();
    void textOut(QPoint at, const QString& text, const QVector<int>& dx = {});
    void stretchDIBits(QRect dest, const QImage& image);
    // Any DIB of `size` pixels: its BITMAPINFO (header, masks, colours) and bits.
    void stretchDIBits(QRect dest, QSize size, const QByteArray& info, const QByteArray& bits);
    void comment(const QByteArray& data);

    void raw(std::uint32_t type, const QByteArray& payload); // payload after type and size
    QByteArray finish();

  private:
    std::uint32_t allocHandle();
    void poly(std::uint32_t type, const QVector<QPoint>& points, bool small);
    void boxRecord(std::uint32_t type, QRect r);
    void arcRecord(std::uint32_t type, QRect box, QPoint start, QPoint end);

    QByteArray out_;
    std::uint32_t records_ = 0;
    QVector<bool> handles_{true}; // handle 0 is the metafile itself
};

class WmfWriter {
  public:
    // With a placeable header: bbox in logical units and units per inch.
    struct Placeable {
        QRect bbox;
        int unitsPerInch = 1440;
    };
    explicit WmfWriter(std::optional<Placeable> placeable = std::nullopt);

    // Objects get the lowest free slot (0 and up).
    int createPen(int style, int width, QRgb color);
    int createBrush(int style, QRgb color, int hatch = 0);
    int createFont(int height, const QString& face, int weight = 400, int escapement = 0);
    void selectObject(int index);
    void deleteObject(int index);

    void setMapMode(int mode);
    void setWindowOrg(int x, int y);
    void setWindowExt(int cx, int cy);
    void saveDC();
    void restoreDC(int relative);

    void setBkMode(int mode);
    void setBkColor(QRgb color);
    void setTextColor(QRgb color);
    void setTextAlign(unsigned align);
    void setPolyFillMode(int mode);

    void rectangle(QRect r);
    void ellipse(QRect r);
    void roundRect(QRect r, QSize corner);
    void arc(QRect box, QPoint start, QPoint end);
    void pie(QRect box, QPoint start, QPoint end);
    void chord(QRect box, QPoint start, QPoint end);
    void polygon(const QVector<QPoint>& points);
    void polyline(const QVector<QPoint>& points);
    void polyPolygon(const QVector<QVector<QPoint>>& polygons);
    void moveTo(QPoint p);
    void lineTo(QPoint p);
    void textOut(QPoint at, const QByteArray& text);
    void extTextOut(QPoint at, const QByteArray& text, const QVector<int>& dx = {});
    void stretchDIB(QRect dest, const QImage& image);
    // Any DIB of `size` pixels, BITMAPINFO and bits in one piece.
    void stretchDIB(QRect dest, QSize size, const QByteArray& dib);

    void raw(unsigned function, const QByteArray& params); // params after size and function
    QByteArray finish();

  private:
    int allocSlot();
    void boxRecord(unsigned function, QRect r);
    void arcRecord(unsigned function, QRect box, QPoint start, QPoint end);
    void points(unsigned function, const QVector<QPoint>& pts);

    std::optional<Placeable> placeable_;
    QByteArray records_;
    std::uint32_t maxRecordWords_ = 3;
    int slotCount_ = 0;
    std::set<int> freeSlots_;
};

} // namespace duovak::writers
