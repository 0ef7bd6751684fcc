/*
 * Searches and paints the controls by their order in the list, where a later one lies on top. Hit
 * testing therefore runs backwards and painting forwards.
 */
#include "controls/control_list.h"

#include <QPainter>

namespace duovak {

Control* ControlList::find(const QString& name) const {
    for (const auto& control : controls_)
        if (control->name() == name)
            return control.get();
    return nullptr;
}

Control* ControlList::topmostAt(QPoint point) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->visible() && (*it)->rect().contains(point))
            return it->get();
    return nullptr;
}

bool ControlList::hiddenBelow(size_t index, QRect area) const {
    // One control must cover the whole area by itself; two that cover it only together do not
    // count.
    for (size_t above = index + 1; above < controls_.size(); ++above) {
        const Control& c = *controls_[above];
        if (c.visible() && c.opaque() && c.rect().contains(area))
            return true;
    }
    return false;
}

void ControlList::paint(QPainter& painter, QRect dirty) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = *controls_[i];
        if (!control.visible())
            continue;
        // Only the dirty part matters here, so a partly covered control is skipped when that part
        // is hidden.
        const QRect area = control.rect().intersected(dirty);
        if (area.isEmpty() || hiddenBelow(i, area))
            continue;
        painter.save();
        // The clip is in board coordinates, so it must be set before the translation.
        painter.setClipRect(area);
        painter.translate(control.rect().topLeft());
        control.paint(painter);
        painter.restore();
    }
}

} // namespace duovak
