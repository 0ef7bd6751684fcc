#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace duovak {

using Decoder = std::unique_ptr<Picture> (*)(const QByteArray& bytes);

struct PictureFormat {
    QByteArray extension; // lower case
    QString description;
    Decoder decode;
};

// The formats read, in registration order.
const std::vector<PictureFormat>& PictureFormats();

// The text after the last "." of a name, if that "." stands after the last
// "/"; else empty. In the name's own case.
QByteArray extensionOf(const QByteArray& name);

// The row for an extension, searched from the last row to the first, or null.
const PictureFormat* findPictureFormat(const QByteArray& extension);

} // namespace duovak
