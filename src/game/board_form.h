#pragma once

#include "controls/label_control.h"
#include "controls/picture_control.h"
#include "controls/shape_control.h"
#include "controls/timer.h"

namespace duovak {

// What the game sees of the board window: its controls by number, the time
// label and the clock timer. The window class implements it.
class BoardForm {
  public:
    virtual ~BoardForm() = default;
    // Image1..Image35
    virtual PictureControl& Image(int k) = 0;
    // Shape1..Shape69
    virtual ShapeControl& Shape(int k) = 0;
    virtual LabelControl& label1() = 0;
    virtual Timer& Timer1() = 0;
    // The workers that the game's pictures decode on, and where their
    // drawing errors go; none by default (pictures then decode when drawn).
    virtual PictureWorkers pictureWorkers() { return {}; }
};

// The one board window, set before its controls are created.
extern BoardForm* Form1;

} // namespace duovak
