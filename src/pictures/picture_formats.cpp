#include "pictures/picture_formats.h"

#include "pictures/decoders.h"

namespace duovak {

const std::vector<PictureFormat>& PictureFormats() {
    static const std::vector<PictureFormat> formats = {
        // Loading a metafile plays all its records once, to check and
        // measure them.
        {.extension = "wmf",
         .description = QStringLiteral("Metafiles"),
         .decode = decodeMetafile,
         .decodeFile = decodeMetafileFile,
         .walksFile = true},
        {.extension = "emf",
         .description = QStringLiteral("Enhanced Metafiles"),
         .decode = decodeMetafile,
         .decodeFile = decodeMetafileFile,
         .walksFile = true},
        // An icon file holds at most 65535 images, each at most 256 x 256.
        {.extension = "ico",
         .description = QStringLiteral("Icons"),
         .maxStreamBytes = qint64(16) << 20,
         .decodeSized = decodeIcon},
        {.extension = "bmp",
         .description = QStringLiteral("Bitmaps"),
         .decode = decodeBitmap,
         .decodeFile = decodeBitmapFile},
        {.extension = "jpeg",
         .description = QStringLiteral("JPEG Image File"),
         .decode = decodeJpeg,
         .decodeFile = decodeJpegFile},
        {.extension = "jpg",
         .description = QStringLiteral("JPEG Image File"),
         .decode = decodeJpeg,
         .decodeFile = decodeJpegFile},
    };
    return formats;
}

QByteArray extensionOf(const QByteArray& name) {
    // A dot before the last folder separator belongs to a folder. A colon is
    // an ordinary character in names here: there are no drives.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || dot < name.lastIndexOf('/'))
        return {};
    return name.mid(dot + 1);
}

const PictureFormat* findPictureFormat(const QByteArray& extension) {
    // Lower case as in the Western code page; only ASCII can match a row.
    const QByteArray lower = extension.toLower();
    const auto& formats = PictureFormats();
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (it->extension == lower)
            return &*it;
    return nullptr;
}

} // namespace duovak
