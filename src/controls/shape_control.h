#pragma once

#include "controls/control.h"

#include <QColor>
#include <optional>

namespace duovak {

// A rectangle shape with a solid pen and a solid or clear brush.
class ShapeControl : public Control {
  public:
    struct Style {
        std::optional<QColor> fill; // empty: clear brush
        QColor pen = Qt::black;
        int penWidth = 1;
    };

    ShapeControl(QString name, QRect rect, const Style& style)
        : Control(std::move(name), rect), style_(style) {}

    const Style& style() const { return style_; }
    void paint(QPainter& painter) const override;
    bool opaque() const override;

  private:
    Style style_;
};

} // namespace duovak
