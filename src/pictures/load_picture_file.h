#pragma once

#include "controls/picture_control.h"

#include <QByteArray>

namespace duovak {

// Loads the picture in the named file (bytes as the file system takes them)
// into the control, choosing the decoder by the name's extension. On failure
// raises an Error and leaves the control's picture as it was.
void LoadPictureFile(PictureControl& control, const QByteArray& name);

// All bytes of a file, or an Error "Cannot open file "%s". %s" with the
// name made absolute and the system's text for the error; "Stream read
// error" when the file opens but cannot be read to its end.
QByteArray readPictureFile(const QByteArray& name);

} // namespace duovak
