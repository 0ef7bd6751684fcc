/*
 * Draws a one-line caption on a filled background, with a font fetched only when the style is
 * first needed.
 */
#include "controls/label_control.h"

#include <QPainter>

namespace duovak {

void LabelControl::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    changed();
}

const LabelControl::Style& LabelControl::style() const {
    // The source runs once: its font stays in style_ and the source is dropped.
    if (fontSource_) {
        style_.font = fontSource_();
        fontSource_ = nullptr;
    }
    return style_;
}

void LabelControl::paint(QPainter& painter) const {
    const QRect area(QPoint(0, 0), rect().size());
    const Style& style = this->style();
    // Filled even for an empty caption.
    painter.fillRect(area, style.background);
    if (caption_.isEmpty())
        return;
    painter.setFont(style.font);
    painter.setPen(style.text);
    painter.drawText(area, int(style.alignment) | Qt::TextSingleLine, caption_);
}

} // namespace duovak
