#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <memory>

namespace duovak {

// The picture in the named file (bytes as the file system takes them), with
// the decoder chosen by the name's extension; raises an Error on failure.
std::shared_ptr<Picture> loadPicture(const QByteArray& name);

// All bytes of a file, or an Error "Cannot open file "%s". %s" with the
// name made absolute and the system's text for the error; "Stream read
// error" when the file opens but cannot be read to its end.
QByteArray readPictureFile(const QByteArray& name);

} // namespace duovak
