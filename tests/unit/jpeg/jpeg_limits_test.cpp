// A JPEG's work is bounded by its file: scans beyond the limit, or more scan
// work than the bytes can justify, end the decode with a JPEG error; a
// cancelled decode stops between scans and between rows; a file of unusual
// sampling factors, whole or cut short, returns the rows a full decode gives.
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/sampling.h"
#include "support/jpeg_files.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <QImage>
#include <gtest/gtest.h>
#include <jerror.h>

using namespace duovak;

namespace {

QByteArray progressive(int width, int height) {
    writers::JpegOptions options;
    options.progressive = true;
    return writers::writeJpeg(jpegfixtures::photoLike(width, height, 3), options);
}

const std::string TooManyScans = "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION);

TEST(JpegLimits, ScanBombsEndWithAJpegError) {
    const QByteArray good = progressive(640, 480);
    const struct {
        const char* name;
        QByteArray file;
    } bombs[] = {
        {"last refinement scan repeated 1000 times", writers::withRepeatedLastScan(good, 1000)},
        {"1000 empty scans", writers::withEmptyScans(good, 1000)},
        {"just over the scan limit", writers::withEmptyScans(good, MaxJpegScans)},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        ASSERT_FALSE(bomb.file.isEmpty());
        // The header is good: the load takes it, the decode refuses it.
        EXPECT_EQ(readJpegHeader(bomb.file).stored, QSize(640, 480));
        const DecodedImage decoded = decodeJpegSampled(bomb.file, {97, 72});
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_EQ(decoded.error, TooManyScans);
    }
}

TEST(JpegLimits, FilesWithinTheLimitsDecodeAsBefore) {
    const QByteArray good = progressive(640, 480);
    const DecodedImage decoded = decodeJpegSampled(good, {97, 72});
    EXPECT_TRUE(decoded.error.empty()) << decoded.error;
    EXPECT_EQ(decoded.image, sampleImage(jpegfixtures::fullDecode(good), {97, 72}));
    // A few extra scans, more than any encoder writes, still decode.
    const DecodedImage extra = decodeJpegSampled(writers::withRepeatedLastScan(good, 40), {97, 72});
    EXPECT_TRUE(extra.error.empty()) << extra.error;
    EXPECT_FALSE(extra.image.isNull());
}

// A picture that claims many blocks in a small file gets only as much scan
// work as its bytes justify, beyond a floor every real photo stays under.
TEST(JpegLimits, ScanWorkIsBoundedByTheFileSize) {
    const QByteArray small = progressive(64, 64);
    const QByteArray claims = jpegfixtures::withFrameSize(small, 8000, 8000);
    const qint64 lumaBlocks = 1000 * 1000;
    const int scans = 40; // well under the scan limit
    ASSERT_LT(scans, MaxJpegScans);
    const QByteArray bomb = writers::withEmptyScans(claims, scans);
    ASSERT_GT(lumaBlocks * scans,
              std::max(JpegScanBlocksFloor, bomb.size() * JpegScanBlocksPerByte));
    EXPECT_EQ(readJpegHeader(bomb).stored, QSize(8000, 8000));
    EXPECT_EQ(decodeJpegSampled(bomb, {97, 97}).error, TooManyScans);
    // The same claim with the scans of a real file is drawn (what the data
    // does not cover is filled in).
    EXPECT_TRUE(decodeJpegSampled(claims, {97, 97}).error.empty());
}

QByteArray sampledAs(std::vector<std::pair<int, int>> factors, bool progressive) {
    writers::JpegOptions options;
    options.progressive = progressive;
    options.arithmetic = progressive;
    options.samplingFactors = std::move(factors);
    return writers::writeJpeg(jpegfixtures::photoLike(400, 1200, 7), options);
}

// The first bytes of `file` up to and including `bytesOfData` bytes past the
// header of its first scan: the data ends almost at once.
QByteArray cutInFirstScan(const QByteArray& file, int bytesOfData) {
    const qsizetype scan = file.indexOf("\xff\xda");
    if (scan < 0)
        return {};
    const int length = (uchar(file[scan + 2]) << 8) | uchar(file[scan + 3]);
    return file.left(scan + 2 + length + bytesOfData);
}

// What our fuzzer found: an arithmetic progressive 1490 x 2128 file, sampled
// 2x2, 1x1, 1x4, whose only scan ends seven bytes in.
const unsigned char FuzzedEndlessDecode[] = {
    0xff, 0xd8, 0xff, 0xee, 0x00, 0x00, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02,
    0x02, 0x12, 0x00, 0x63, 0x63, 0x02, 0x02, 0x03, 0x03, 0x03, 0x01, 0xff, 0xc4, 0x00, 0x1f,
    0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x84, 0x85, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x3d, 0x01, 0x01, 0x00, 0x00,
    0xf4, 0xe3, 0x90, 0xfd, 0xc6, 0x55, 0x00, 0x00, 0x63, 0x63, 0x63, 0x63, 0x63, 0x61, 0x88,
    0x63, 0x63, 0xff, 0xca, 0x00, 0x11, 0x08, 0x08, 0x50, 0x05, 0xd2, 0x03, 0x01, 0x22, 0x00,
    0x02, 0x11, 0x01, 0x03, 0x14, 0x41, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x05,
    0x00, 0x00, 0x00, 0x00, 0x23, 0x01, 0x05, 0x01,
};

// libjpeg's skip lands on the wrong rows where a vertical factor is above 2
// or every component's is 2; in a file of several scans it also runs ahead
// of the coefficients, and the next read then waited for ever for rows past
// the picture (2x2, 1x1, 1x4, progressive, arithmetic-coded, as the fuzzer
// found it).
TEST(JpegLimits, UnusualSamplingDecodesToTheFullDecodesRows) {
    const QByteArray fuzzedLayout = sampledAs({{2, 2}, {1, 1}, {1, 4}}, true);
    const struct {
        const char* name;
        QByteArray file;
        QSize size;
    } cases[] = {
        {"progressive 2x2, 1x1, 1x4", fuzzedLayout, {32, 97}},
        {"the same cut a few bytes into its first scan", cutInFirstScan(fuzzedLayout, 5), {32, 97}},
        {"the fuzzer's file",
         QByteArray(reinterpret_cast<const char*>(FuzzedEndlessDecode),
                    qsizetype(sizeof FuzzedEndlessDecode)),
         {67, 97}},
        {"baseline 1x3, 1x1, 1x1", sampledAs({{1, 3}, {1, 1}, {1, 1}}, false), {32, 97}},
        {"baseline 1x4, 1x2, 1x1", sampledAs({{1, 4}, {1, 2}, {1, 1}}, false), {20, 60}},
        {"progressive 1x2 in every component", sampledAs({{1, 2}, {1, 2}, {1, 2}}, true), {32, 97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.isEmpty());
        const DecodedImage decoded = decodeJpegSampled(c.file, c.size);
        EXPECT_TRUE(decoded.error.empty()) << decoded.error;
        EXPECT_EQ(decoded.image, sampleImage(jpegfixtures::fullDecode(c.file), c.size));
    }
}

// Bytes that set the cancel flag once a decode has read past a point.
class CancellingBytes : public ByteSource {
  public:
    CancellingBytes(QByteArray bytes, qint64 at, std::atomic<bool>& flag)
        : bytes_(std::move(bytes)), at_(at), flag_(flag) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const override {
        count = std::min<qint64>(count, 4096); // many small reads
        if (offset >= at_) {
            flag_ = true;
            ++readsAfter;
        }
        return bytes_.readAt(offset, buffer, count);
    }
    mutable int readsAfter = 0;

  private:
    MemoryBytes bytes_;
    qint64 at_;
    std::atomic<bool>& flag_;
};

TEST(JpegLimits, CancelledDecodesStopAtOnceWithoutError) {
    const QByteArray good = progressive(1200, 900);
    const QByteArray bomb = writers::withRepeatedLastScan(good, 1000);
    writers::JpegOptions baseline;
    const QByteArray sequential =
        writers::writeJpeg(jpegfixtures::photoLike(1200, 3000, 5), baseline);
    for (const QByteArray& file : {bomb, sequential}) {
        SCOPED_TRACE(file.size());
        std::atomic<bool> cancelled{false};
        // Within the photo's own scans, before any limit is reached.
        CancellingBytes bytes(file, std::min(file.size(), good.size()) / 2, cancelled);
        const DecodedImage decoded = decodeJpegSampled(bytes, {39, 97}, &cancelled);
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_TRUE(decoded.error.empty()) << decoded.error;
        // Stopped within a scan or a few rows of the flag, not at the end.
        EXPECT_LE(bytes.readsAfter, 8);
    }
}

} // namespace
