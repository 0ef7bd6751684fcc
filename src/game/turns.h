#pragma once

#include "controls/control.h"

namespace duovak {

// The press handler of cover Shape k (k = 1..34).
void ShapeMouseDown(int k, Control& sender, const Press& press);
// The press handler of the turn overlay Shape69.
void Shape69MouseDown(Control& sender, const Press& press);
// True when an odd number of the 34 covers is visible.
bool OddCoversShowing();
// The pair-found message.
void PraisePair();

} // namespace duovak
