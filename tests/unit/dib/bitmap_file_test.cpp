// A bitmap read from a file reads its headers at load, its pixels only where
// their check needs them, and of uncompressed rows only those it draws; it
// gives what the same bytes give in memory.
#include "support/counted_file.h"
#include "support/raster_test_support.h"
#include "writers/bmp_writer.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace duovak {
namespace {

using testing::CountedFile;

QList<QRgb> greys(int count) {
    QList<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette << qRgb(i * 17, i * 17, i * 17);
    return palette;
}

// Bands of the palette's colours, or of many colours without one.
QImage bands(QSize size, const QList<QRgb>& palette = {}) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int band = x / 7 + y / 5;
            image.setPixel(x, y,
                           palette.isEmpty() ? qRgb(band % 256, 255 - x % 256, y % 256)
                                             : palette[band % palette.size()]);
        }
    return image;
}

// The same bitmap with `gap` more bytes between its palette and its pixels.
QByteArray pixelsFurther(QByteArray file, int gap) {
    const quint32 offset = qFromLittleEndian<quint32>(file.constData() + 10);
    file.insert(qsizetype(offset), QByteArray(gap, '\0'));
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 2);
    qToLittleEndian<quint32>(offset + quint32(gap), file.data() + 10);
    return file;
}

// The same 24-bit bitmap carrying a palette of `entries` (which it does not
// use) before its pixels.
QByteArray withPalette(const QByteArray& file, int entries) {
    QByteArray bytes = pixelsFurther(file, entries * 4);
    qToLittleEndian<quint32>(quint32(entries), bytes.data() + 14 + 32);
    return bytes;
}

struct Outcome {
    std::string failure;
    QImage natural, cell;
};

Outcome decodedBy(const std::function<std::unique_ptr<Picture>()>& decode) {
    Outcome o;
    try {
        const std::unique_ptr<Picture> picture = decode();
        const auto& bitmap = dynamic_cast<const BitmapPicture&>(*picture);
        o.cell = bitmap.imageAt(QSize(97, 61));
        o.natural = bitmap.imageAt(bitmap.naturalSize());
    } catch (const Error& error) {
        o.failure = error.what();
    }
    return o;
}

TEST(BitmapFile, GivesWhatItsBytesGiveReadingOnlyWhatItNeeds) {
    using writers::BmpCompression;
    using writers::BmpOptions;
    using writers::writeBmp;
    const QSize size(1000, 630);
    BmpOptions shortPalette;
    shortPalette.bitsPerPixel = 8;
    shortPalette.palette = greys(16);
    BmpOptions badIndex = shortPalette;
    badIndex.pixelData = QByteArray(size.width() * size.height(), '\x03');
    (*badIndex.pixelData)[123456] = '\x10'; // one past the palette
    BmpOptions rle = shortPalette;
    rle.compression = BmpCompression::Rle8;
    const QByteArray plain = writeBmp(bands(size));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool pixelsReadAtLoad;
        bool rowsRead = true; // else the whole stream, to draw
    };
    const Case cases[] = {
        {"24 bits", plain, false},
        {"24 bits, pixels past the first block", pixelsFurther(plain, 70000), false},
        {"24 bits, a palette past the first block", withPalette(plain, 20000), false},
        {"8 bits, a short palette", writeBmp(bands(size, greys(16)), shortPalette), true},
        {"8 bits, an index past the palette", writeBmp(bands(size, greys(16)), badIndex), true},
        {"run-length", writeBmp(bands(size, greys(16)), rle), true, false},
        {"cut in its rows", plain.left(plain.size() - 5000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 1 << 16);
        const Outcome inMemory = decodedBy([&] { return decodeBitmap(c.bytes); });
        auto file = std::make_shared<CountedFile>(c.bytes);
        qint64 atLoad = 0;
        const Outcome fromFile = decodedBy([&] {
            auto picture = decodeBitmapFile(file);
            atLoad = file->read();
            const auto& bitmap = dynamic_cast<const BitmapPicture&>(*picture);
            const QImage cell = bitmap.imageAt(QSize(97, 61));
            // The cell's rows and no more, beside what the load read.
            if (c.rowsRead) {
                EXPECT_LE(file->read() - atLoad, 61 * (qint64(size.width()) * 3 + 3));
            }
            EXPECT_FALSE(cell.isNull());
            return picture;
        });
        EXPECT_EQ(fromFile.failure, inMemory.failure);
        EXPECT_EQ(fromFile.cell, inMemory.cell);
        EXPECT_EQ(fromFile.natural, inMemory.natural);
        if (!c.pixelsReadAtLoad && inMemory.failure.empty()) {
            EXPECT_LT(atLoad, c.bytes.size() / 10);
        }
    }
}

} // namespace
} // namespace duovak
