#pragma once

#include <QSize>

namespace duovak {

// The size a picture of natural size `picture` is drawn at in a control of
// size `control`: unchanged when it fits, else shrunk proportionally with the
// ratio held as a double and the other side truncated.
QSize fitPicture(QSize picture, QSize control);

} // namespace duovak
