#pragma once

#include "pictures/picture.h"

#include <QtGlobal>
#include <memory>

namespace duovak {

// The board background for a screen of the given device pixel ratio. From a
// ratio of 2 it is the picture drawn at twice the resolution, which keeps
// the natural size of the ordinary one (975 x 695), so it lies on the board
// exactly as that one does, only sharper; below 2, or when that file is
// missing, the ordinary picture. Raises an Error when none can be loaded.
std::shared_ptr<Picture> loadBackground(qreal devicePixelRatio);

} // namespace duovak
