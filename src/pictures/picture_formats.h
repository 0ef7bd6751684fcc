#pragma once

#include "pictures/loading/picture_file.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace duovak {

// Decodes all bytes of a file.
using Decoder = std::unique_ptr<Picture> (*)(const QByteArray& bytes);
// Reads from an open file only what loading needs (a header), and leaves the
// rest to the picture, which keeps the file.
using FileDecoder = std::unique_ptr<Picture> (*)(std::shared_ptr<const ByteSource> file);
// Decodes all bytes of a file into the picture that suits a control of
// `target` pixels.
using SizedDecoder = std::unique_ptr<Picture> (*)(const QByteArray& bytes, QSize target);

struct PictureFormat {
    QByteArray extension; // lower case
    QString description;
    Decoder decode = nullptr;
    FileDecoder decodeFile = nullptr; // when set, used for files instead of `decode`
    // The most that a file of this format can need, read from anything that
    // is not a regular file (a pipe, a device).
    qint64 maxStreamBytes = qint64(32) << 20;
    // Whether `decode` walks the whole file: loads with workers then read
    // and decode it on a thread of their own, so the user-interface thread
    // only waits for the answer.
    bool walksFile = false;
    // When set, used instead of `decode`: what the file shows depends on
    // the size it is shown at (an icon holds several images).
    SizedDecoder decodeSized = nullptr;
};

// The formats read, in registration order.
const std::vector<PictureFormat>& PictureFormats();

// The text after the last "." of a name, if that "." stands after the last
// "/"; else empty. In the name's own case.
QByteArray extensionOf(const QByteArray& name);

// The row for an extension, searched from the last row to the first, or null.
const PictureFormat* findPictureFormat(const QByteArray& extension);

} // namespace duovak
