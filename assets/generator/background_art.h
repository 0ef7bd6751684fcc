#pragma once

#include <QImage>

namespace duovak {

// The board background: pink, red and lime-green swirls with black halftone
// dots, 975 x 695 times `scale` (2 for displays of twice the density). The
// same picture on every run.
QImage drawBackground(int scale = 1);

} // namespace duovak
