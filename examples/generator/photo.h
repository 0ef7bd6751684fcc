#pragma once

#include <QImage>
#include <QSize>

namespace duovak {

// The kite as a photograph: a sky that pales towards the horizon, scenery out
// of focus behind a sharp kite, sunlight, a darker rim and film grain. The
// same picture on every run.
QImage kitePhoto(QSize size);

} // namespace duovak
