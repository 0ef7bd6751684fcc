// Temporary decoder through QImageReader until the real one lands.
#include "controls/error.h"
#include "pictures/decoders.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

std::unique_ptr<Picture> decodeMetafile(const QByteArray&) {
    throw Error("Metafile is not valid");
}

} // namespace duovak
