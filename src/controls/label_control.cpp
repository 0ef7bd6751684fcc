#include "controls/label_control.h"

#include <QPainter>

namespace duovak {

void LabelControl::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    changed();
}

void LabelControl::paint(QPainter& painter) const {
    const QRect area(QPoint(0, 0), rect().size());
    painter.fillRect(area, style_.background);
    if (caption_.isEmpty())
        return;
    painter.setFont(style_.font);
    painter.setPen(style_.text);
    painter.drawText(area, int(style_.alignment) | Qt::TextSingleLine, caption_);
}

} // namespace duovak
