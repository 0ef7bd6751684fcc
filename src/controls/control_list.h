#pragma once

#include "controls/control.h"

#include <memory>
#include <vector>

namespace duovak {

// The board's controls in creation order: each lies above all before it.
class ControlList {
  public:
    template <class C, class... Args> C& add(Args&&... args) {
        auto control = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *control;
        controls_.push_back(std::move(control));
        return ref;
    }

    const std::vector<std::unique_ptr<Control>>& all() const { return controls_; }
    Control* find(const QString& name) const;

    // The topmost visible control whose rectangle holds the point, or null.
    Control* topmostAt(QPoint point) const;

    // Paints the visible controls bottom to top, each clipped to its
    // rectangle, skipping those that an opaque control above hides whole.
    void paint(QPainter& painter, QRect dirty) const;

  private:
    bool hiddenBelow(size_t index, QRect area) const;
    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace duovak
