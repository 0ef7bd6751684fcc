/*
 * Checks the pixels of a DIB and decodes them to an image of the requested size, taking one source
 * pixel for each destination pixel. Uncompressed rows go through RowDecoder, which converts only
 * the sampled columns; a run-length stream is walked from its start, and RleRows keeps just the
 * sampled rows. Bad indices, runs and depths raise DibInvalid, and missing bytes raise BytesEnded.
 * Where a pixel could name a missing palette entry, the checks also look at pixels that sampling
 * would skip, so the result holds for other sizes too.
 */
#include "pictures/dib/dib_pixels.h"

#include "pictures/sampling.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace duovak {

namespace {

// One channel of a masked pixel, scaled to 0..255 with rounding, as the
// platform's own drawing expands 5- and 6-bit channels: full white stays
// white and middle values land on the nearest step.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m) : mask(m) {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int operator()(quint32 pixel, int absent) const {
        // A zero mask means the pixel has no such channel. Callers pass 0 for colours and 255 for
        // alpha, so a picture without alpha comes out opaque.
        if (!mask)
            return absent;
        const quint32 value = (pixel & mask) >> shift;
        if (max == 255)
            return int(value);
        // For a 5-bit channel max is 31: 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes
        // 255. The product is 64-bit because a wide mask could overflow 32 bits.
        return int((quint64(value) * 255 + max / 2) / max);
    }
};

class PaletteLookup {
  public:
    explicit PaletteLookup(const std::vector<QRgb>& palette) : palette_(palette) {}
    QRgb operator()(unsigned index) const {
        // A pixel that names no palette entry is not a picture we can show.
        if (index >= palette_.size())
            throw DibInvalid{};
        return palette_[index];
    }

  private:
    // Held by reference, so the palette must outlive this lookup and the RowDecoder that contains
    // it.
    const std::vector<QRgb>& palette_;
};

// Opaque pictures go straight to RGB32, so drawing them needs no conversion.
QImage allocate(QSize size, QRgb fill, bool keepAlpha) {
    QImage image(size, keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw DibInvalid{};
    image.fill(fill);
    return image;
}

// For each of `destination` pixels, the source pixel it takes.
std::vector<int> sampled(int destination, int source) {
    // A default QSize is -1 by -1; without the clamp its width would turn into a huge unsigned
    // length.
    std::vector<int> indices(size_t(std::max(destination, 0)));
    for (int d = 0; d < destination; ++d)
        indices[size_t(d)] = sampleIndex(d, destination, source);
    return indices;
}

// Decodes the pixels `columns` names of one uncompressed row.
class RowDecoder {
  public:
    // Without keepAlpha the alpha mask is replaced by 0, so masked pixels get alpha 255 whatever
    // their own bits say.
    RowDecoder(const DibHeader& header, const std::vector<QRgb>& palette, bool keepAlpha)
        : bits_(header.bitsPerPixel), lookup_(palette), red_(header.masks[0]),
          green_(header.masks[1]), blue_(header.masks[2]),
          alpha_(keepAlpha ? header.masks[3] : 0u) {}

    void operator()(const uchar* in, const std::vector<int>& columns, QRgb* out) const {
        const size_t n = columns.size();
        switch (bits_) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / bits_;
            const unsigned valueMask = (1u << bits_) - 1;
            for (size_t i = 0; i < n; ++i) {
                const int x = columns[i];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and
                // x = 1 gives shift 0; at 1 bit, x = 10 is in byte 1 with shift 8 - 3 = 5.
                const int shift = 8 - bits_ * (x % perByte + 1);
                out[i] = lookup_((in[x / perByte] >> shift) & valueMask);
            }
            break;
        }
        case 8:
            for (size_t i = 0; i < n; ++i)
                out[i] = lookup_(in[columns[i]]);
            break;
        case 24:
            for (size_t i = 0; i < n; ++i) {
                const uchar* p = in + 3 * qint64(columns[i]);
                // The bytes are stored blue, green, red.
                out[i] = qRgb(p[2], p[1], p[0]);
            }
            break;
        case 16:
        case 32: {
            const int bytes = bits_ / 8;
            for (size_t i = 0; i < n; ++i) {
                const uchar* p = in + bytes * qint64(columns[i]);
                const quint32 value = bytes == 2 ? quint32(p[0] | p[1] << 8)
                                                 : quint32(p[0]) | quint32(p[1]) << 8 |
                                                       quint32(p[2]) << 16 | quint32(p[3]) << 24;
                out[i] =
                    qRgba(red_(value, 0), green_(value, 0), blue_(value, 0), alpha_(value, 255));
            }
            break;
        }
        default:
            throw DibInvalid{};
        }
    }

  private:
    int bits_;
    PaletteLookup lookup_;
    Channel red_, green_, blue_, alpha_;
};

// The file row (in the order of the bytes) that holds image row `row`.
int fileRow(const DibHeader& header, int row) {
    // In a bottom-up file of 10 rows, image row 0 is file row 9.
    return header.topDown ? row : header.height - 1 - row;
}

void needRows(const DibHeader& header, DibPixels pixels) {
    if (header.stride() * header.height > pixels.size)
        throw BytesEnded{};
}

QImage decodeUncompressed(const DibHeader& header, const std::vector<QRgb>& palette,
                          const DibRows& fileRows, bool keepAlpha, QSize size) {
    QImage image = allocate(size, 0xFF000000u, keepAlpha);
    const RowDecoder decodeRow(header, palette, keepAlpha);
    const std::vector<int> columns = sampled(size.width(), header.width);
    const std::vector<int> rows = sampled(size.height(), header.height);
    for (int y = 0; y < size.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Enlarging repeats source rows. A repeat is copied from the line above, which saves
        // decoding it again and, when the callback reads from a file, a second read.
        if (y > 0 && rows[size_t(y)] == rows[size_t(y) - 1]) {
            std::memcpy(out, image.constScanLine(y - 1), size_t(size.width()) * sizeof(QRgb));
            continue;
        }
        // The callback may return the same buffer for each row, so a row must be fully converted
        // before the next one is asked for.
        decodeRow(fileRows(fileRow(header, rows[size_t(y)])), columns, out);
    }
    return image;
}

void checkUncompressed(const DibHeader& header, const std::vector<QRgb>& palette,
                       DibPixels pixels) {
    needRows(header, pixels);
    const int bits = header.bitsPerPixel;
    // Only an index beyond a short palette can fail.
    if (!header.indexed() || palette.size() >= (size_t(1) << bits))
        return;
    const int perByte = 8 / bits;
    const unsigned valueMask = (1u << bits) - 1;
    // Goes by the header's width and not the stride, so padding at the end of a row is never taken
    // for a pixel.
    for (int row = 0; row < header.height; ++row) {
        const uchar* in = pixels.data + header.stride() * row;
        for (int x = 0; x < header.width; ++x) {
            const unsigned index =
                bits == 8 ? in[x] : (in[x / perByte] >> (8 - bits * (x % perByte + 1))) & valueMask;
            if (index >= palette.size())
                throw DibInvalid{};
        }
    }
}

// Where the rows of a run-length stream go: the stream runs bottom row
// first, and of each row kept only its sampled columns are stored, through
// one full-width row.
class RleRows {
  public:
    RleRows(const DibHeader& header, QRgb fill, QSize size)
        : height_(header.height), fill_(fill), columns_(sampled(size.width(), header.width)),
          rows_(sampled(size.height(), header.height)), next_(size.height() - 1) {
        // An empty size leaves image_ null, so enter() returns null for each row and a check
        // stores no pixels.
        if (!size.isEmpty()) {
            image_ = allocate(size, fill, false);
            scratch_.resize(size_t(header.width));
        }
    }

    // The row being written, or null when it is not kept.
    QRgb* enter(int fileRow) {
        kept_ = false;
        if (image_.isNull() || fileRow >= height_)
            return nullptr;
        const int row = height_ - 1 - fileRow;
        // Relies on rows_ never decreasing. Destination rows whose source row the stream has
        // jumped over are passed by here and keep the fill colour. With height 4 and rows_ {0, 2},
        // file row 0 is image row 3 and is not kept, while file row 1 is image row 2 and goes to
        // destination row 1.
        while (next_ >= 0 && rows_[size_t(next_)] > row)
            --next_;
        kept_ = next_ >= 0 && rows_[size_t(next_)] == row;
        if (!kept_)
            return nullptr;
        std::fill(scratch_.begin(), scratch_.end(), fill_);
        return scratch_.data();
    }

    // Copies the finished row to each destination row that samples it, so an enlarged picture gets
    // its repeats here. Must follow enter() with the same row, before the next enter() clears the
    // shared scratch row.
    void leave(int fileRow) {
        if (!kept_)
            return;
        kept_ = false;
        const int row = height_ - 1 - fileRow;
        for (; next_ >= 0 && rows_[size_t(next_)] == row; --next_) {
            auto* out = reinterpret_cast<QRgb*>(image_.scanLine(next_));
            for (size_t x = 0; x < columns_.size(); ++x)
                out[x] = scratch_[size_t(columns_[x])];
        }
    }

    QImage take() { return std::move(image_); }

  private:
    int height_;
    QRgb fill_;
    std::vector<int> columns_;
    std::vector<int> rows_; // image row for each destination row
    int next_;              // the lowest destination row not yet written
    QImage image_;
    std::vector<QRgb> scratch_;
    bool kept_ = false;
};

// Run-length encoded 4 and 8 bits. Every step consumes input and no write
// leaves the picture: the work is bounded by both sizes. With an empty
// `size` the stream is only checked.
QImage decodeRle(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                 QSize size) {
    const PaletteLookup lookup(palette);
    if (palette.empty())
        throw DibInvalid{};
    // Pixels the stream never writes, such as those a delta jumps over, show palette entry 0.
    RleRows rows(header, palette[0], size);
    const bool four = header.compression == DibHeader::Rle4;
    const int width = header.width;
    const int height = header.height;
    ByteReader in(pixels.data, pixels.size);
    int x = 0;
    int y = 0; // in file order, bottom row first
    QRgb* row = rows.enter(0);
    // The position may reach the right edge, and the line just past the last row only at x = 0,
    // which is how an end of line on the last row finishes the picture. The old row is left before
    // the new one is entered because both use the same scratch row.
    auto moveTo = [&](int newX, int newY) {
        if (newX > width || newY > height || (newY == height && newX > 0))
            throw DibInvalid{};
        x = newX;
        if (newY != y) {
            rows.leave(y);
            y = newY;
            row = rows.enter(y);
        }
    };
    while (y < height) {
        // Each pass takes at least these two bytes, so a stream that stops before the last row is
        // finished ends in BytesEnded and cannot loop forever.
        const int count = in.u8();
        const int value = in.u8();
        if (count > 0) {
            if (x + count > width)
                throw DibInvalid{};
            if (four) {
                // The two halves of the byte alternate: count 5 with value 0x12 writes entries 1,
                // 2, 1, 2, 1. The lookups come before the test of row, so a check also catches bad
                // indices in rows that are not kept.
                const QRgb even = lookup(unsigned(value) >> 4);
                const QRgb odd = lookup(unsigned(value) & 0xF);
                if (row)
                    for (int i = 0; i < count; ++i)
                        row[x + i] = i % 2 ? odd : even;
            } else {
                const QRgb colour = lookup(unsigned(value));
                if (row)
                    std::fill_n(row + x, count, colour);
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            moveTo(0, y + 1);
            break;
        case 1: // end of bitmap
            // The current row is still only in the scratch row; without this call it would be
            // missing from the image.
            rows.leave(y);
            return rows.take();
        case 2: { // delta
            const int dx = in.u8();
            const int dy = in.u8();
            // Both distances are unsigned bytes, so a delta moves only right and up the picture,
            // never back to a row already left.
            moveTo(x + dx, y + dy);
            break;
        }
        default: { // absolute run of `value` pixels, padded to 16 bits
            const int n = value;
            if (x + n > width)
                throw DibInvalid{};
            const int bytes = four ? (n + 1) / 2 : n;
            // The loop below reads through a raw pointer, so the whole run must be known to be
            // there first.
            in.need(bytes);
            const uchar* data = in.here();
            for (int i = 0; i < n; ++i) {
                const unsigned index =
                    four ? (i % 2 ? data[i / 2] & 0xFu : unsigned(data[i / 2]) >> 4) : data[i];
                const QRgb colour = lookup(index);
                if (row)
                    row[x + i] = colour;
            }
            x += n;
            // Five 4-bit pixels take 3 bytes and one of padding, so the cursor moves on by 4.
            in.skip(bytes + (bytes & 1));
            break;
        }
        }
    }
    return rows.take();
}

} // namespace

// Tells a caller whether it has to load the pixels for checkDibPixels() or can settle for
// checkDibRows(). The palette test must stay the opposite of the early return in
// checkUncompressed().
bool checkReadsPixels(const DibHeader& header, const std::vector<QRgb>& palette) {
    return header.rle() ||
           (header.indexed() && palette.size() < (size_t(1) << header.bitsPerPixel));
}

void checkDibRows(const DibHeader& header, qint64 available) {
    // Only the size is compared, so no pixel data is needed.
    needRows(header, {nullptr, available});
}

void checkDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels) {
    if (header.rle())
        decodeRle(header, palette, pixels, QSize());
    else
        checkUncompressed(header, palette, pixels);
}

QImage decodeDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                       bool keepAlpha, QSize size) {
    if (size.isEmpty())
        return {};
    // Run-length pictures have no alpha, so keepAlpha plays no part here.
    if (header.rle())
        return decodeRle(header, palette, pixels, size);
    needRows(header, pixels);
    const qint64 stride = header.stride();
    return decodeUncompressed(
        header, palette, [&](int row) { return pixels.data + stride * row; }, keepAlpha, size);
}

// For uncompressed pictures only. No total size is checked here: the callback gets a row number in
// file order and must return a full row or throw.
QImage decodeDibRows(const DibHeader& header, const std::vector<QRgb>& palette, const DibRows& rows,
                     bool keepAlpha, QSize size) {
    if (size.isEmpty())
        return {};
    return decodeUncompressed(header, palette, rows, keepAlpha, size);
}

} // namespace duovak
