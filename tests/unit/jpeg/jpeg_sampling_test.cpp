// The decode straight to the drawn size gives exactly what a full decode,
// turned upright and then shrunk or grown by dropping rows and columns, gives.
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/sampling.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <gtest/gtest.h>

using namespace duovak;
using duovak::writers::JpegOptions;
using Sub = JpegOptions::Subsampling;
using Model = JpegOptions::Model;

namespace {

// Each row of the table below becomes one named test that encodes a picture in memory, decodes it
// along two paths and compares them pixel by pixel. The reference path decodes the whole file and
// samples the result last; the other hands the same bytes and the target size to
// decodeJpegSampled. Since both read one encoded file, the loss of JPEG encoding cannot appear as
// a difference. A separate test covers a decode whose cancel flag is already set.
struct SampledCase {
    const char* name;
    // Width and height as encoded, before any turning. Orientations 5 to 8 swap the axes: in
    // orient6 a stored 301x203 stands 203x301, hence its target of 65x97.
    QSize stored;
    JpegOptions options;
    QSize target; // in upright axes
};

JpegOptions opts(Sub sub, bool progressive = false, int restart = 0, Model model = Model::YCbCr,
                 int orientation = 0) {
    JpegOptions o;
    o.subsampling = sub;
    o.progressive = progressive;
    o.restartInterval = restart;
    o.model = model;
    o.exifOrientation = orientation;
    return o;
}

class JpegSampled : public ::testing::TestWithParam<SampledCase> {};

TEST_P(JpegSampled, EqualsFullDecodeThenDropping) {
    const SampledCase& c = GetParam();
    const QByteArray file =
        writers::writeJpeg(jpegfixtures::photoLike(c.stored.width(), c.stored.height()), c.options);
    // 0 in the options stands for no orientation and is compared as 1, the EXIF value for a
    // picture already upright.
    const int orientation = c.options.exifOrientation ? c.options.exifOrientation : 1;
    // Turning must come before sampling, because the target is in upright axes and the rows and
    // columns to keep are chosen there.
    const QImage expected = sampleImage(
        jpegfixtures::asRgb32(jpegfixtures::upright(jpegfixtures::fullDecode(file), orientation)),
        c.target);
    const DecodedImage got = decodeJpegSampled(file, c.target);
    ASSERT_TRUE(got.error.empty()) << got.error;
    // The size must match before the loop below, which reads both images at each position of the
    // target.
    ASSERT_EQ(got.image.size(), c.target);
    ASSERT_EQ(got.image.format(), QImage::Format_RGB32);
    // The assertion ends the test at the first differing pixel, so a wrong 97x65 picture gives one
    // message and not up to 6305.
    for (int y = 0; y < c.target.height(); ++y)
        for (int x = 0; x < c.target.width(); ++x)
            ASSERT_EQ(got.image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// Sizes that are no multiple of the MCU, both shrinking and growing, every
// subsampling, progressive and restart-marker files, every orientation.
const SampledCase Cases[] = {
    {"s444_odd", {301, 203}, opts(Sub::S444), {97, 65}},
    {"s422_odd", {301, 203}, opts(Sub::S422), {97, 65}},
    {"s420_odd", {301, 203}, opts(Sub::S420), {97, 65}},
    {"s420_tall", {77, 413}, opts(Sub::S420), {18, 97}},
    {"s420_natural", {61, 45}, opts(Sub::S420), {61, 45}},
    {"s420_grown", {21, 13}, opts(Sub::S420), {42, 26}},
    {"s420_one_row", {250, 3}, opts(Sub::S420), {97, 1}},
    {"s420_large_drop", {1237, 997}, opts(Sub::S420), {97, 78}},
    {"progressive_444", {301, 203}, opts(Sub::S444, true), {97, 65}},
    {"progressive_420", {333, 250}, opts(Sub::S420, true), {97, 72}},
    {"progressive_422", {255, 257}, opts(Sub::S422, true), {96, 97}},
    {"restart_420", {301, 203}, opts(Sub::S420, false, 3), {97, 65}},
    {"restart_progressive", {301, 203}, opts(Sub::S422, true, 1), {97, 65}},
    {"grey", {299, 201}, opts(Sub::S444, false, 0, Model::Grey), {97, 65}},
    {"cmyk", {299, 201}, opts(Sub::S444, false, 0, Model::Cmyk), {97, 65}},
    {"ycck_420", {299, 201}, opts(Sub::S420, false, 0, Model::Ycck), {97, 65}},
    {"orient2", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 2), {97, 65}},
    {"orient3", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 3), {97, 65}},
    {"orient4", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 4), {97, 65}},
    {"orient5", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 5), {65, 97}},
    {"orient6", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 6), {65, 97}},
    {"orient7", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 7), {65, 97}},
    {"orient8", {301, 203}, opts(Sub::S420, false, 0, Model::YCbCr, 8), {65, 97}},
    {"orient6_progressive", {203, 301}, opts(Sub::S420, true, 0, Model::YCbCr, 6), {97, 65}},
    {"orient8_grown", {13, 21}, opts(Sub::S422, false, 0, Model::YCbCr, 8), {42, 26}},
};

// The name becomes the test's suffix, so it must be unique in the table and hold just letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Files, JpegSampled, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(JpegSampledDecode, CancelledDecodeStopsWithoutPicture) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(64, 64));
    // Set before the call, so the outcome depends on no timing or second thread.
    const std::atomic<bool> cancelled{true};
    const DecodedImage got = decodeJpegSampled(file, {16, 16}, &cancelled);
    // A cancelled decode differs from a failed one by its empty error: a null image alone does not
    // mean bad data.
    EXPECT_TRUE(got.image.isNull());
    EXPECT_TRUE(got.error.empty());
}

} // namespace
