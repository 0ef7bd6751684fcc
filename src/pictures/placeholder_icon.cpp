// Temporary decoder through QImageReader until the real one lands.
#include "controls/error.h"
#include "pictures/decoders.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

// Decodes the bytes of a whole icon file through QImageReader and wraps the one image it reads in
// a RasterPicture of kind Icon.
static std::unique_ptr<Picture> viaQtIcon(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QImage image = reader.read();
    // Failure shows only as a null image, which becomes an Error for the caller.
    if (image.isNull())
        throw Error("Icon image is not valid");
    return std::make_unique<RasterPicture>(Picture::Kind::Icon, image);
}

std::unique_ptr<Picture> decodeIcon(const QByteArray& b) {
    return viaQtIcon(b);
}

} // namespace duovak
