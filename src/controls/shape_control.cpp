#include "controls/shape_control.h"

#include <QPainter>

namespace duovak {

// The outline rectangle starts p div 2 inside the control and measures
// (W - p + 1) x (H - p + 1), one less each way for p = 0. It is filled, then
// outlined with a p-pixel line centred on it: the line at column x covers
// columns x - p div 2 to x - p div 2 + p - 1.
void ShapeControl::paint(QPainter& painter) const {
    const int p = style_.penWidth;
    const int w = rect().width() - p + (p > 0 ? 1 : 0);
    const int h = rect().height() - p + (p > 0 ? 1 : 0);
    const int x0 = p / 2;
    const int y0 = p / 2;
    if (w <= 0 || h <= 0)
        return;
    if (style_.fill)
        painter.fillRect(QRect(x0, y0, w, h), *style_.fill);
    if (p <= 0)
        return;
    const int left = x0 - p / 2;
    const int top = y0 - p / 2;
    const int right = x0 + w - 1 - p / 2; // first column of the right line
    const int bottom = y0 + h - 1 - p / 2;
    const int outerW = right + p - left;
    const int outerH = bottom + p - top;
    painter.fillRect(QRect(left, top, outerW, p), style_.pen);
    painter.fillRect(QRect(left, bottom, outerW, p), style_.pen);
    painter.fillRect(QRect(left, top, p, outerH), style_.pen);
    painter.fillRect(QRect(right, top, p, outerH), style_.pen);
}

bool ShapeControl::opaque() const {
    // With a line the outline always reaches the control's edges, so a filled
    // shape covers it whole.
    return style_.fill.has_value() && style_.penWidth > 0;
}

} // namespace duovak
