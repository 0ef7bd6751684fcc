#pragma once

#include "pictures/loading/picture_file.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <memory>

namespace duovak {

// Each decoder takes all bytes of a file and returns its picture, or raises
// an Error with the message for what is wrong ("Bitmap image is not valid",
// "Icon image is not valid", "Metafile is not valid", "JPEG error #%d",
// "Stream read error"). None trusts a header: no size is allocated before the
// bytes that back it are known to be there.
std::unique_ptr<Picture> decodeMetafile(const QByteArray& bytes); // WMF and EMF, by content
// The same from a file, which it reads but for the pixels of large bitmaps,
// read when the picture is first drawn.
std::unique_ptr<Picture> decodeMetafileFile(std::shared_ptr<const ByteSource> file);
// The icon's image that suits a control of `target` pixels best (see
// chooseIconImage); an empty target takes the smallest.
std::unique_ptr<Picture> decodeIcon(const QByteArray& bytes, QSize target);
std::unique_ptr<Picture> decodeBitmap(const QByteArray& bytes);
// The headers, and the pixels only where their check needs them; the
// picture keeps the file and decodes the rest later.
std::unique_ptr<Picture> decodeBitmapFile(std::shared_ptr<const ByteSource> file);
std::unique_ptr<Picture> decodeJpeg(const QByteArray& bytes);
// The header only; the picture keeps the file and decodes the rest later.
std::unique_ptr<Picture> decodeJpegFile(std::shared_ptr<const ByteSource> file);

} // namespace duovak
