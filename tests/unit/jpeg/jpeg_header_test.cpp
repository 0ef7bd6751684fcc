// Loading a JPEG file reads its header only; a header libjpeg refuses raises
// "JPEG error #%d" with the library's message code.
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_picture.h"
#include "support/jpeg_files.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <gtest/gtest.h>
#include <jerror.h>

using namespace duovak;
using writers::JpegOptions;

namespace {

std::string messageOf(const QByteArray& bytes) {
    try {
        decodeJpeg(bytes);
    } catch (const Error& error) {
        return error.what();
    }
    return "(loaded)";
}

std::string code(int c) {
    return "JPEG error #" + std::to_string(c);
}

struct HeaderCase {
    const char* name;
    QSize size;
    JpegOptions::Model model;
    JpegOptions::Subsampling subsampling;
    bool progressive;
    int components;
    int colorSpace;
};

class JpegHeaderSizes : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JpegHeaderSizes, GivesSizeAndColourSpace) {
    const HeaderCase& c = GetParam();
    JpegOptions options;
    options.model = c.model;
    options.subsampling = c.subsampling;
    options.progressive = c.progressive;
    const auto picture = decodeJpeg(
        writers::writeJpeg(jpegfixtures::photoLike(c.size.width(), c.size.height()), options));
    EXPECT_EQ(picture->kind(), Picture::Kind::Jpeg);
    EXPECT_EQ(picture->naturalSize(), c.size);
    const auto& header = static_cast<const JpegPicture&>(*picture).header();
    EXPECT_EQ(header.components, c.components);
    EXPECT_EQ(header.colorSpace, c.colorSpace);
    EXPECT_EQ(header.orientation, 1);
}

using M = JpegOptions::Model;
using S = JpegOptions::Subsampling;
const HeaderCase HeaderCases[] = {
    {"rgb_975x695", {975, 695}, M::YCbCr, S::S444, false, 3, JCS_YCbCr},
    {"rgb_1x1", {1, 1}, M::YCbCr, S::S420, false, 3, JCS_YCbCr},
    {"wide_4000x3", {4000, 3}, M::YCbCr, S::S422, false, 3, JCS_YCbCr},
    {"progressive", {123, 457}, M::YCbCr, S::S420, true, 3, JCS_YCbCr},
    {"grey", {50, 40}, M::Grey, S::S444, false, 1, JCS_GRAYSCALE},
    {"cmyk", {33, 17}, M::Cmyk, S::S444, false, 4, JCS_CMYK},
    {"ycck", {33, 17}, M::Ycck, S::S420, false, 4, JCS_YCCK},
};
INSTANTIATE_TEST_SUITE_P(Files, JpegHeaderSizes, ::testing::ValuesIn(HeaderCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A file that ends early is read as libjpeg reads a file: the missing part
// is an end-of-image marker (a warning), so the message is the code of what
// the header then lacks.
TEST(JpegHeaderErrors, CarryTheLibrarysMessageCode) {
    const QByteArray good = writers::writeJpeg(jpegfixtures::photoLike(40, 30));
    const qsizetype sof = jpegfixtures::findMarker(good, 0xC0);
    const qsizetype sos = jpegfixtures::findMarker(good, 0xDA);
    ASSERT_GT(sof, 0);
    ASSERT_GT(sos, sof);
    const struct {
        const char* name;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {"empty file", QByteArray(), JERR_INPUT_EMPTY},
        {"not a JPEG", QByteArray("BM this is a bitmap"), JERR_NO_SOI},
        {"only the start marker", good.left(2), JERR_NO_IMAGE},
        {"ends before the scan", good.left(sos), JERR_SOF_NO_SOS},
        {"ends inside the frame header", good.left(sof + 6), JERR_BAD_LENGTH},
        {"absurd size for its bytes", jpegfixtures::withFrameSize(good, 60000, 60000),
         JERR_IMAGE_TOO_BIG},
        {"zero width", jpegfixtures::withFrameSize(good, 0, 30), JERR_EMPTY_IMAGE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.bytes), code(c.expected)) << c.name;
}

TEST(JpegHeaderErrors, LargeClaimWithBytesToMatchLoads) {
    // 9000 x 8000 is past the size that needs no backing, but 72 MB of data
    // would hold it; a real file that size is not refused.
    const QByteArray small = writers::writeJpeg(jpegfixtures::photoLike(16, 16));
    QByteArray padded = jpegfixtures::withFrameSize(small, 9000, 8000);
    padded.append(QByteArray(9000 * 8000 / 1024 + 1, '\0'));
    EXPECT_EQ(messageOf(padded), "(loaded)");
}

TEST(JpegHeaderErrors, DataIsNotReadAtLoad) {
    // Everything after the header is missing or corrupt: loading succeeds.
    const QByteArray good = writers::writeJpeg(jpegfixtures::photoLike(64, 48));
    const qsizetype sos = jpegfixtures::findMarker(good, 0xDA);
    const QByteArray cut = good.left(sos + 20);
    const auto picture = decodeJpeg(cut);
    EXPECT_EQ(picture->naturalSize(), QSize(64, 48));
}

} // namespace
