#pragma once

// Byte surgery on JPEG files written by our writer, for the error cases.

#include <QByteArray>

namespace duovak::jpegfixtures {

// Offset of the first marker `code` (0xFFxx) at or after `from`, or -1.
// Entropy-coded data never holds an 0xFF followed by a marker code other
// than RSTn, so the search is exact for SOS, SOF and EOI.
inline qsizetype findMarker(const QByteArray& file, unsigned char code, qsizetype from = 2) {
    for (qsizetype i = from; i + 1 < file.size(); ++i)
        if (static_cast<unsigned char>(file[i]) == 0xFF &&
            static_cast<unsigned char>(file[i + 1]) == code)
            return i;
    return -1;
}

// The marker segment at `at` (marker, length and payload).
inline QByteArray segmentAt(const QByteArray& file, qsizetype at) {
    const int length =
        (static_cast<unsigned char>(file[at + 2]) << 8) | static_cast<unsigned char>(file[at + 3]);
    return file.mid(at, 2 + length);
}

// A progressive file with a second frame header before its second scan:
// the header reads fine, the error comes only when the scans are decoded.
inline QByteArray withSecondFrameHeader(const QByteArray& progressive) {
    const qsizetype sof = findMarker(progressive, 0xC2);
    const qsizetype firstScan = findMarker(progressive, 0xDA);
    const qsizetype secondScan = findMarker(progressive, 0xDA, firstScan + 2);
    if (sof < 0 || secondScan < 0)
        return {};
    QByteArray file = progressive;
    file.insert(secondScan, segmentAt(progressive, sof));
    return file;
}

// The file with the frame header's height and width replaced.
inline QByteArray withFrameSize(const QByteArray& file, int width, int height) {
    QByteArray patched = file;
    qsizetype sof = findMarker(file, 0xC0);
    if (sof < 0)
        sof = findMarker(file, 0xC2);
    patched[sof + 5] = char(height >> 8);
    patched[sof + 6] = char(height & 0xFF);
    patched[sof + 7] = char(width >> 8);
    patched[sof + 8] = char(width & 0xFF);
    return patched;
}

} // namespace duovak::jpegfixtures
