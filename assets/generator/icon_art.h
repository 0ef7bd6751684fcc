#pragma once

#include "drawing/drawing.h"

#include <QImage>
#include <QRgb>

#include <array>

namespace duovak {

// The sixteen colours of the 32 x 32 program icon; the artwork uses only these.
extern const std::array<QRgb, 16> kIconPalette;

// The program icon: two overlapping cards, a face-down one behind a face-up
// one with a heart, in a design space of 32 x 32 units.
drawing::Drawing iconDrawing();

// The icon painted at `size` pixels square. Without smoothing every pixel
// keeps an exact palette colour, as the 16-colour icon needs.
QImage paintIcon(int size, bool smooth);

} // namespace duovak
