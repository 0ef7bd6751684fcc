#pragma once

#include "drawing/drawing.h"

namespace duovak::clipart {

// The sample set's pictures, each in its own colours and design space.
drawing::Drawing sun();
drawing::Drawing house();
drawing::Drawing tree();
drawing::Drawing fish();
drawing::Drawing car();
drawing::Drawing star();
drawing::Drawing heart();
drawing::Drawing flower();
drawing::Drawing boat();
drawing::Drawing catFace();
drawing::Drawing ball();
drawing::Drawing moon();
drawing::Drawing umbrella();
drawing::Drawing cup();
drawing::Drawing key();
drawing::Drawing apple();
// The kite comes in two parts, so the photograph made of it can blur the
// scenery behind a sharp kite.
drawing::Drawing kiteScenery();
drawing::Drawing kiteSubject();

} // namespace duovak::clipart
