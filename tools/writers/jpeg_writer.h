#pragma once

#include <QByteArray>
#include <QImage>
#include <utility>
#include <vector>

namespace duovak::writers {

// How a JPEG file is written. The defaults give a baseline YCbCr file at
// quality 90 with 4:2:0 chroma, as phone cameras write them.
struct JpegOptions {
    enum class Subsampling { S444, S422, S420 };
    // Colour model of the file. Cmyk and Ycck carry an Adobe marker and store
    // inverted ink values, as Photoshop writes them.
    enum class Model { YCbCr, Grey, Cmyk, Ycck };

    int quality = 90;
    Subsampling subsampling = Subsampling::S420;
    Model model = Model::YCbCr;
    bool progressive = false;
    bool arithmetic = false; // arithmetic coding instead of Huffman's
    // Each component's sampling factors (h, v), overriding `subsampling`;
    // libjpeg takes factors from 1 to 4.
    std::vector<std::pair<int, int>> samplingFactors;
    // A progressive file's own scan script instead of libjpeg's simple
    // progression: each scan's components (indices), spectral band Ss..Se
    // (zigzag order) and successive approximation bits Ah, Al.
    struct Scan {
        std::vector<int> components;
        int ss = 0, se = 0, ah = 0, al = 0;
    };
    std::vector<Scan> scans;
    int restartInterval = 0; // in MCUs; 0 writes no restart markers
    int exifOrientation = 0; // 1 to 8 writes an EXIF APP1 segment with it
};

// `image` compressed through libjpeg. Alpha is dropped.
QByteArray writeJpeg(const QImage& image, const JpegOptions& options = {});

// The ink values (inverted, as stored with an Adobe marker) that decode back
// to `rgb` through R = C·K/255 and its like.
void invertedCmykFromRgb(QRgb rgb, unsigned char cmyk[4]);

} // namespace duovak::writers

namespace duovak::writers {

// Files made to hurt a decoder, from a progressive file of writeJpeg: its
// last scan (a refinement over every block) repeated `times` times more,
// or `count` scans that carry no data at all put before its end. Each extra
// scan costs a decoder a pass over every block of the picture.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int times);
QByteArray withEmptyScans(const QByteArray& progressive, int count);
// `file` with its frame header claiming `width` × `height` pixels: what its
// scans hold covers only the top of such a frame.
QByteArray withClaimedSize(const QByteArray& file, int width, int height);

} // namespace duovak::writers
