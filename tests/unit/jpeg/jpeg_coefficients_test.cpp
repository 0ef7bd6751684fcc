// A file of several scans keeps its coefficients in full only under the
// drawn pixels, skips what a scan cannot fill, and decodes the rows past its
// data once: what it draws is still exactly what a full decode gives, for
// whole files, files cut anywhere (where libjpeg smooths the missing
// coefficients), frames far larger than their data, and the fuzz seeds.
#include "pictures/fitting.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/sampling.h"
#include "support/jpeg_files.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <jpeglib.h>

using namespace duovak;
using duovak::writers::JpegOptions;

namespace {

QImage expectedPixels(const QByteArray& file, QSize size) {
    const int orientation = readJpegHeader(file).orientation;
    return sampleImage(
        jpegfixtures::asRgb32(jpegfixtures::upright(jpegfixtures::fullDecode(file), orientation)),
        size);
}

JpegOptions progressive(std::vector<std::pair<int, int>> factors, bool arithmetic = false,
                        int restart = 0) {
    JpegOptions o;
    o.progressive = true;
    o.arithmetic = arithmetic;
    o.samplingFactors = std::move(factors);
    o.restartInterval = restart;
    return o;
}

// Scans of one to three luma coefficients besides wide ones, each band
// first coded coarse and then refined: scans that change a few coefficients
// of every block, or of none.
JpegOptions thinScans() {
    JpegOptions o = progressive({{2, 2}, {1, 1}, {1, 1}});
    o.scans = {
        {{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 1, 0, 1},  {{0}, 2, 2, 0, 1}, {{0}, 3, 5, 0, 1},
        {{0}, 6, 63, 0, 1},      {{1}, 1, 63, 0, 0}, {{2}, 1, 2, 0, 0}, {{2}, 3, 63, 0, 0},
        {{0, 1, 2}, 0, 0, 1, 0}, {{0}, 1, 1, 1, 0},  {{0}, 2, 5, 1, 0}, {{0}, 6, 63, 1, 0},
    };
    return o;
}

JpegOptions baseline(std::vector<std::pair<int, int>> factors, int restart = 0) {
    JpegOptions o = progressive(std::move(factors), false, restart);
    o.progressive = false;
    return o;
}

TEST(JpegCoefficients, ProgressiveFilesWholeOrCutDrawTheFullDecodesPixels) {
    const struct {
        const char* name;
        QSize stored;
        JpegOptions options;
        QSize target;
    } files[] = {
        {"4:2:0", {733, 541}, progressive({{2, 2}, {1, 1}, {1, 1}}), {97, 72}},
        {"4:2:2 tall", {301, 907}, progressive({{2, 1}, {1, 1}, {1, 1}}), {32, 97}},
        {"4:4:4 grown", {45, 37}, progressive({{1, 1}, {1, 1}, {1, 1}}), {90, 74}},
        {"4:2:0 arithmetic", {640, 480}, progressive({{2, 2}, {1, 1}, {1, 1}}, true), {97, 73}},
        {"4:2:0 with restarts",
         {500, 377},
         progressive({{2, 2}, {1, 1}, {1, 1}}, false, 7),
         {97, 73}},
        {"1x2 luma, 2x1 chroma", {411, 300}, progressive({{1, 2}, {2, 1}, {1, 1}}), {97, 71}},
        {"thin and refined scans", {520, 390}, thinScans(), {97, 73}},
    };
    for (const auto& f : files) {
        const QByteArray whole = writers::writeJpeg(
            jpegfixtures::photoLike(f.stored.width(), f.stored.height(), 11), f.options);
        // Cut halfway through each scan's data (where libjpeg smooths the
        // coefficients still missing), and whole.
        std::vector<qsizetype> cuts;
        for (qsizetype scan = whole.indexOf("\xff\xda"); scan >= 0;
             scan = whole.indexOf("\xff\xda", scan + 2)) {
            const qsizetype data =
                scan + 2 + ((uchar(whole[scan + 2]) << 8) | uchar(whole[scan + 3]));
            qsizetype end = data;
            while (end + 1 < whole.size() &&
                   !(uchar(whole[end]) == 0xFF && uchar(whole[end + 1]) != 0 &&
                     (uchar(whole[end + 1]) & 0xF8) != 0xD0))
                ++end;
            if (end - data > 2)
                cuts.push_back((data + end) / 2);
        }
        cuts.push_back(whole.size());
        ASSERT_GE(cuts.size(), 3u);
        for (const qsizetype cut : cuts) {
            SCOPED_TRACE(std::string(f.name) + ", cut at " + std::to_string(cut) + " of " +
                         std::to_string(whole.size()));
            const QByteArray file = whole.left(cut);
            const DecodedImage got = decodeJpegSampled(file, f.target);
            ASSERT_TRUE(got.error.empty()) << got.error;
            EXPECT_EQ(got.image, expectedPixels(file, f.target));
        }
    }
}

TEST(JpegCoefficients, FramesFarLargerThanTheirDataDrawTheFullDecodesPixels) {
    const struct {
        const char* name;
        JpegOptions options;
        QSize claimed;
    } files[] = {
        {"4:2:0", progressive({{2, 2}, {1, 1}, {1, 1}}), {2400, 1800}},
        {"4:2:0 with restarts", progressive({{2, 2}, {1, 1}, {1, 1}}, false, 2), {1800, 2400}},
        // Within what its bytes justify of decoding on zeros past its data.
        {"4:4:4 arithmetic", progressive({{1, 1}, {1, 1}, {1, 1}}, true), {400, 300}},
        {"4:2:2", progressive({{2, 1}, {1, 1}, {1, 1}}), {3000, 700}},
        {"baseline 4:2:0", baseline({{2, 2}, {1, 1}, {1, 1}}), {2000, 2600}},
        {"baseline 2x2, 1x1, 1x4 with restarts",
         baseline({{2, 2}, {1, 1}, {1, 4}}, 3),
         {900, 3000}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QByteArray small = writers::writeJpeg(jpegfixtures::photoLike(48, 40, 3), f.options);
        const QByteArray file =
            writers::withClaimedSize(small, f.claimed.width(), f.claimed.height());
        ASSERT_LT(file.size(), 4096);
        const QSize cell = fitPicture(f.claimed, {97, 97});
        const DecodedImage got = decodeJpegSampled(file, cell);
        ASSERT_TRUE(got.error.empty()) << got.error;
        EXPECT_EQ(got.image, expectedPixels(file, cell));
    }
}

// An arithmetic decoder goes on past its data on zeros; beyond what the
// bytes justify, the blocks stay as the scans before left them (libjpeg
// would spend seconds on such tails, filling the frame with noise): the
// decode ends without error, and the rows below the data are all alike.
TEST(JpegCoefficients, ArithmeticTailsBeyondTheirBytesAreLeftUndecoded) {
    const QByteArray small = writers::writeJpeg(jpegfixtures::photoLike(64, 48, 5),
                                                progressive({{2, 2}, {1, 1}, {1, 4}}, true));
    const QSize claimed(4000, 2128);
    const QByteArray file = writers::withClaimedSize(small, claimed.width(), claimed.height());
    const qint64 tail = qint64(claimed.width() / 8) * (claimed.height() / 8) * 3;
    ASSERT_GT(tail, std::max(JpegTailBlocksFloor, JpegTailBlocksPerByte * file.size()));
    const QSize cell = fitPicture(claimed, {97, 97});
    const DecodedImage got = decodeJpegSampled(file, cell);
    ASSERT_TRUE(got.error.empty()) << got.error;
    ASSERT_EQ(got.image.size(), cell);
    const QRgb below = got.image.pixel(0, cell.height() - 1);
    for (int y = cell.height() / 2; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            ASSERT_EQ(got.image.pixel(x, y), below) << "at " << x << "," << y;
    // The plain decode fills them with what the zeros decode to.
    const QImage noise = expectedPixels(file, cell);
    EXPECT_NE(noise.copy(0, cell.height() / 2, cell.width(), cell.height() / 2),
              got.image.copy(0, cell.height() / 2, cell.width(), cell.height() / 2));
}

// What the decode queue admits a progressive photo with: the coefficients
// under a cell and ten bytes for every other block, not libjpeg's 128; a
// file of one scan holds none.
TEST(JpegCoefficients, DecodeMemoryIsFarBelowTheWholeCoefficientBuffer) {
    const QByteArray small = writers::writeJpeg(jpegfixtures::photoLike(64, 48, 2),
                                                progressive({{2, 2}, {1, 1}, {1, 1}}));
    const JpegHeader photo = readJpegHeader(writers::withClaimedSize(small, 8000, 6000));
    ASSERT_TRUE(photo.multipleScans);
    const std::size_t whole = (1000 * 750 + 2 * 500 * 375) * sizeof(JBLOCK);
    const std::size_t cell = photo.decodeMemory({97, 73});
    EXPECT_LT(cell, whole / 5);
    EXPECT_GT(cell, (1000 * 750 + 2 * 500 * 375) * std::size_t(10));
    EXPECT_GT(photo.decodeMemory({800, 600}), cell);
    EXPECT_LE(photo.decodeMemory({8000, 6000}), whole + whole / 4);
    const JpegHeader baseline = readJpegHeader(writers::writeJpeg(jpegfixtures::photoLike(64, 48)));
    EXPECT_EQ(baseline.decodeMemory({97, 73}), 0u);
}

// Whether the first frame header is of an arithmetic-coded kind (SOF9 to
// SOF15 but DAC and the JPEG extension).
bool arithmeticCoded(const QByteArray& file) {
    for (qsizetype i = 0; i + 1 < file.size(); ++i) {
        const auto m = uchar(file[i + 1]);
        if (uchar(file[i]) == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
            return m >= 0xC9;
    }
    return false;
}

TEST(JpegCoefficients, FuzzSeedsDrawTheFullDecodesPixels) {
    const QDir corpus(QStringLiteral(DUOVAK_SOURCE_DIR "/fuzz/corpus/jpeg"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    int compared = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile in(corpus.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray file = in.readAll();
        JpegHeader header;
        try {
            header = readJpegHeader(file);
        } catch (const std::exception&) {
            continue;
        }
        // An arithmetic-coded seed may end in a tail left undecoded (above);
        // the plain decode of a frame of many megapixels takes seconds.
        if (arithmeticCoded(file) ||
            qint64(header.stored.width()) * header.stored.height() > 1 << 22)
            continue;
        const QSize cell = fitPicture(header.oriented(), {97, 97});
        const DecodedImage got = decodeJpegSampled(file, cell);
        // Refused by the scan limits, which the plain decode does not have.
        if (!got.error.empty())
            continue;
        QImage expected;
        try {
            expected = expectedPixels(file, cell);
        } catch (const std::exception&) {
            continue; // the plain decode ends in an error at its finish
        }
        EXPECT_EQ(got.image, expected);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

} // namespace
