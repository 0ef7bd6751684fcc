#pragma once

#include "core/boxes.h"

namespace duovak {

// The boxes in use: the real Qt boxes unless a test has swapped them.
Boxes& boxes();
// Swaps in other boxes (null: back to the real ones); returns the previous.
Boxes* setBoxes(Boxes* boxes);

// The caption of the plain and error boxes.
const QString& programTitle();
void setProgramTitle(const QString& title);

} // namespace duovak
