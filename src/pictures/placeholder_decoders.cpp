// Temporary decoders through QImageReader until the real ones land.
#include "controls/error.h"
#include "pictures/decoders.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

namespace {
// Decodes whole files through QImageReader: viaQt does the work, and each decoder gives it the
// format, the kind of picture and the message for bytes that cannot be read. Metafiles are the
// exception: their decoder reads nothing and throws at once.
std::unique_ptr<Picture> viaQt(const QByteArray& bytes, const char* format, Picture::Kind kind,
                               const char* message) {
    // QBuffer wants a byte array that is not const, and this one must outlive the reader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(message);
    return std::make_unique<RasterPicture>(kind, image);
}
} // namespace

std::unique_ptr<Picture> decodeMetafile(const QByteArray&) {
    throw Error("Metafile is not valid");
}
std::unique_ptr<Picture> decodeIcon(const QByteArray& b) {
    return viaQt(b, "ico", Picture::Kind::Icon, "Icon image is not valid");
}
std::unique_ptr<Picture> decodeBitmap(const QByteArray& b) {
    return viaQt(b, "bmp", Picture::Kind::Bitmap, "Bitmap image is not valid");
}
std::unique_ptr<Picture> decodeJpeg(const QByteArray& b) {
    return viaQt(b, "jpeg", Picture::Kind::Jpeg, "JPEG error #1");
}

} // namespace duovak
