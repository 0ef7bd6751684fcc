// Grey, RGB, CMYK and YCCK files decode to the colours that were written,
// and EXIF orientations turn the picture upright as Qt's own reader does.
#include "pictures/decoders.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace duovak;
using writers::JpegOptions;

namespace {

// Centres of the four quadrants of a w x h picture.
QPoint centre(int quadrant, QSize size) {
    // Quadrants count row by row: an odd one lies on the right, 2 and 3 lie below. In a 64 x 48
    // picture quadrant 3 gives 16 + 1 * 64 / 2 = 48 and 12 + 1 * 48 / 2 = 36.
    return {size.width() / 4 + (quadrant % 2) * size.width() / 2,
            size.height() / 4 + (quadrant / 2) * size.height() / 2};
}

// Compares each channel on its own, since JPEG is lossy; alpha is left out. `where` tells the
// calls made from a loop apart when one fails.
void expectNear(QRgb got, QRgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << where;
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << where;
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << where;
}

TEST(JpegColours, EveryModelDecodesToTheWrittenColours) {
    const QSize size(64, 48);
    const QImage source = jpegfixtures::quadrants(size.width(), size.height());
    const struct {
        const char* name;
        JpegOptions::Model model;
    } models[] = {{"YCbCr", JpegOptions::Model::YCbCr},
                  {"CMYK", JpegOptions::Model::Cmyk},
                  {"YCCK", JpegOptions::Model::Ycck},
                  {"grey", JpegOptions::Model::Grey}};
    for (const auto& m : models) {
        JpegOptions options;
        options.model = m.model;
        // Full-resolution chroma and a high quality keep the coding loss small, so the tolerance
        // of 6 tests the colour conversion rather than the compression.
        options.subsampling = JpegOptions::Subsampling::S444;
        options.quality = 95;
        const DecodedImage got = decodeJpegSampled(writers::writeJpeg(source, options), size);
        ASSERT_TRUE(got.error.empty()) << m.name << ": " << got.error;
        for (int q = 0; q < 4; ++q) {
            QRgb want = source.pixel(centre(q, size));
            // A grey file stores no colour, so all three channels are held to the grey value of
            // the source pixel.
            if (m.model == JpegOptions::Model::Grey)
                want = qRgb(qGray(want), qGray(want), qGray(want));
            expectNear(got.image.pixel(centre(q, size)), want, 6,
                       std::string(m.name) + " quadrant " + std::to_string(q));
        }
    }
}

// Gives a null image when Qt cannot read the file, for instance without its JPEG plugin. The EXIF
// turn is off by default in QImageReader, so it has to be switched on before the read.
QImage qtUpright(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.read();
}

class JpegOrientation : public ::testing::TestWithParam<int> {};

TEST_P(JpegOrientation, UprightAsQtsReaderTurnsIt) {
    const int orientation = GetParam();
    JpegOptions options;
    options.exifOrientation = orientation;
    options.subsampling = JpegOptions::Subsampling::S444;
    const QByteArray file = writers::writeJpeg(jpegfixtures::quadrants(80, 48), options);
    const auto picture = decodeJpeg(file);
    // Orientations 5 to 8 include a quarter turn, which swaps the sides: the stored 80 x 48
    // becomes 48 x 80.
    const QSize upright = orientation >= 5 ? QSize(48, 80) : QSize(80, 48);
    EXPECT_EQ(picture->naturalSize(), upright);

    const QImage reference = qtUpright(file);
    // The size check above has already run by here, so it holds even where Qt offers no reference
    // to compare with.
    if (reference.isNull())
        GTEST_SKIP() << "Qt's JPEG reader is not available";
    ASSERT_EQ(reference.size(), upright);
    const DecodedImage got = decodeJpegSampled(file, upright);
    ASSERT_TRUE(got.error.empty()) << got.error;
    for (int q = 0; q < 4; ++q)
        expectNear(got.image.pixel(centre(q, upright)), reference.pixel(centre(q, upright)), 8,
                   "quadrant " + std::to_string(q));
}

// The end of Range is exclusive, so this runs orientations 1 to 8.
INSTANTIATE_TEST_SUITE_P(Exif, JpegOrientation, ::testing::Range(1, 9), [](const auto& test) {
    return "Orientation" + std::to_string(test.param);
});

TEST(JpegOrientationParse, BadOrAbsentExifMeansUpright) {
    JpegOptions options;
    options.exifOrientation = 9; // out of range: ignored
    // The sides differ, so a quarter turn applied by mistake would show as 10 x 20.
    EXPECT_EQ(
        decodeJpeg(writers::writeJpeg(jpegfixtures::quadrants(20, 10), options))->naturalSize(),
        QSize(20, 10));
    options.exifOrientation = 0; // no EXIF at all
    EXPECT_EQ(
        decodeJpeg(writers::writeJpeg(jpegfixtures::quadrants(20, 10), options))->naturalSize(),
        QSize(20, 10));
}

} // namespace
