#pragma once

#include <QRect>

class QWidget;

namespace duovak {

// The stored outer frame where it fits into the screen's available area;
// where it does not (a dense or a small screen), made as large as the area
// allows and moved into it.
QRect fitOuterFrame(QRect stored, QRect available);

// Puts the outer frame of the top-level `window` (title and menu bars
// included) at `stored`, fitted to the window's screen. Call it before the
// window is first shown: the first guess, made before the window manager has
// framed the window, is corrected once when the frame is known, just after
// the first expose. Nothing is touched after that, so maximising, moving and
// resizing are left to the window manager.
void placeOuterFrameOnce(QWidget& window, QRect stored);

} // namespace duovak
