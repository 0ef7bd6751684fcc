#pragma once

#include "controls/control.h"

#include <QColor>
#include <QFont>

#include <functional>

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

    // Makes the label's font. Finding a family and measuring sizes loads
    // fonts, which start-up need not wait for: the font is made when the
    // label is first painted or its style is asked for.
    using FontSource = std::function<QFont()>;

    LabelControl(QString name, QRect rect, QString caption, Style style)
        : Control(std::move(name), rect), caption_(std::move(caption)), style_(std::move(style)) {}
    // The style's font is the one `font` makes, on first use.
    LabelControl(QString name, QRect rect, QString caption, Style style, FontSource font)
        : Control(std::move(name), rect), caption_(std::move(caption)), style_(std::move(style)),
          fontSource_(std::move(font)) {}

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    const Style& style() const;

    void paint(QPainter& painter) const override;
    bool opaque() const override { return true; }

  private:
    QString caption_;
    mutable Style style_;
    // Until the font is made.
    mutable FontSource fontSource_;
};

} // namespace duovak
