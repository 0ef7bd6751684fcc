// A JPEG's work is bounded by its file: scans beyond the limit, or more scan
// work than the bytes can justify, end the decode with a JPEG error; a
// cancelled decode stops between scans and between rows.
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
