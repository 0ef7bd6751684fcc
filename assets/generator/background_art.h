#pragma once

#include <QImage>

namespace duovak {

// The board background: pink, red and lime-green swirls with black halftone
// dots, 975 x 695. The same picture on every run.
QImage drawBackground();

} // namespace duovak
