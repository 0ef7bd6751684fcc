/*
 * Stores a visibility flag and announces a change only when it differs.
 */
#include "controls/control.h"

namespace duovak {

void Control::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    changed();
}

} // namespace duovak
