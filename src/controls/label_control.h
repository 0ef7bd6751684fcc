#pragma once

#include "controls/control.h"

#include <QColor>
#include <QFont>

namespace duovak {

// A fixed-size, one-line label with an opaque background; text is clipped at
// its edges.
class LabelControl : public Control {
  public:
    struct Style {
        QFont font;
        QColor text;
        QColor background;
        Qt::Alignment alignment;
    };

    LabelControl(QString name, const QRect& rect, QString caption, Style style)
        : Control(std::move(name), rect), caption_(std::move(caption)), style_(std::move(style)) {}

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    const Style& style() const { return style_; }

    void paint(QPainter& painter) const override;
    bool opaque() const override { return true; }

  private:
    QString caption_;
    Style style_;
};

} // namespace duovak
