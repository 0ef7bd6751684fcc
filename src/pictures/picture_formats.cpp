#include "pictures/picture_formats.h"

#include "pictures/decoders.h"

namespace duovak {

const std::vector<PictureFormat>& PictureFormats() {
    static const std::vector<PictureFormat> formats = {
        {"wmf", QStringLiteral("Metafiles"), decodeMetafile},
        {"emf", QStringLiteral("Enhanced Metafiles"), decodeMetafile},
        {"ico", QStringLiteral("Icons"), decodeIcon},
        {"bmp", QStringLiteral("Bitmaps"), decodeBitmap},
        {"jpeg", QStringLiteral("JPEG Image File"), decodeJpeg},
        {"jpg", QStringLiteral("JPEG Image File"), decodeJpeg},
    };
    return formats;
}

QByteArray extensionOf(const QByteArray& name) {
    // A dot before the last folder separator or drive colon belongs to a
    // folder or drive, not to the file's own name.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || dot < name.lastIndexOf('/') || dot < name.lastIndexOf(':'))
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
