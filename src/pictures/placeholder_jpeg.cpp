// Temporary decoder through QImageReader until the real one lands.
#include "controls/error.h"
#include "pictures/decoders.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

// Decodes the bytes of a whole JPEG file through QImageReader and wraps the image in a
// RasterPicture of kind Jpeg.
static std::unique_ptr<Picture> viaQtJpeg(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    QImage image = reader.read();
    // The reader signals failure by a null image; callers get an Error instead.
    if (image.isNull())
        throw Error("JPEG error #1");
    return std::make_unique<RasterPicture>(Picture::Kind::Jpeg, image);
}

std::unique_ptr<Picture> decodeJpeg(const QByteArray& b) {
    return viaQtJpeg(b);
}

} // namespace duovak
