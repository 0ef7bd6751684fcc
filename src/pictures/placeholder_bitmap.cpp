// Temporary decoder through QImageReader until the real one lands.
#include "controls/error.h"
#include "pictures/decoders.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

// Decodes the bytes of a whole bitmap file through QImageReader and wraps the image in a
// RasterPicture of kind Bitmap.
static std::unique_ptr<Picture> viaQtBitmap(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    // A failed read gives a null image and does not throw, so it is turned into an Error here.
    if (image.isNull())
        throw Error("Bitmap image is not valid");
    return std::make_unique<RasterPicture>(Picture::Kind::Bitmap, image);
}

std::unique_ptr<Picture> decodeBitmap(const QByteArray& b) {
    return viaQtBitmap(b);
}

} // namespace duovak
